#include "platform/core/Scheduler.h"

#include "platform/base/Log.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Types.h"

#include <algorithm>

namespace fen {

Scheduler::~Scheduler() {
    for (Entry& e : m_Routines)
        if (e.handle && !e.running)
            e.handle.destroy();
}

RoutineHandle Scheduler::Start(Component& owner, Routine routine, std::string name) {
    if (!routine.valid() || !owner.gameObject().activeInHierarchy() || owner.destroying())
        return {};
    Entry e;
    e.id = m_NextId++;
    e.owner = owner.id();
    e.name = std::move(name);
    e.handle = routine.Release();
    m_Routines.push_back(std::move(e));
    ++owner.m_Scheduled;
    RoutineHandle h{m_Routines.back().id};
    // The body runs synchronously up to its first wait.
    Resume(m_Routines.size() - 1);
    return h;
}

RoutineHandle Scheduler::StartByName(Component& owner, std::string_view method, const Value& arg) {
    const MethodInfo* m = Types::FindMethod(owner, method, true);
    if (!m || !m->routine) {
        Log::Error("Routine not found: " + std::string(method) + " on " + owner.name());
        return {};
    }
    if (!owner.gameObject().activeInHierarchy())
        return {};
    return Start(owner, m->routine(&owner, arg), std::string(method));
}

void Scheduler::Resume(size_t index) {
    Routine::Handle h = m_Routines[index].handle;
    std::uint64_t id = m_Routines[index].id;
    m_Routines[index].running = true;
    ++m_Depth;
    h.resume();
    --m_Depth;
    // Entries are only appended while routines run (removal waits for Compact), so the
    // index still holds this routine even if the vector grew.
    Entry* it = &m_Routines[index];
    if (it->id != id)
        return;
    it->running = false;
    if (h.done() || it->stopped) {
        h.destroy();
        it->handle = {};
        it->stopped = true;
    }
}

void Scheduler::Stop(RoutineHandle routine) {
    for (Entry& e : m_Routines)
        if (e.id == routine.id && !e.stopped) {
            e.stopped = true;
            if (!e.running && e.handle) {
                e.handle.destroy();
                e.handle = {};
            }
        }
}

void Scheduler::StopByName(const Component& owner, std::string_view name) {
    for (Entry& e : m_Routines)
        if (e.owner == owner.id() && !e.name.empty() && e.name == name)
            Stop({e.id});
}

void Scheduler::StopAll(const Component& owner) {
    if (owner.m_Scheduled == 0)
        return;
    for (Entry& e : m_Routines)
        if (e.owner == owner.id())
            Stop({e.id});
}

bool Scheduler::IsRunning(RoutineHandle routine) const {
    for (const Entry& e : m_Routines)
        if (e.id == routine.id)
            return !e.stopped;
    return false;
}

int Scheduler::RunningCount() const {
    return static_cast<int>(std::count_if(m_Routines.begin(), m_Routines.end(), [](const Entry& e) { return !e.stopped; }));
}

bool Scheduler::Due(const Entry& e, bool physics) const {
    const Routine::promise_type& p = e.handle.promise();
    switch (p.wait) {
    case EWait::PhysicsStep: return physics && m_Time.physicsStepCount > p.mark;
    case EWait::NextFrame: return !physics && m_Time.frameCount > p.mark;
    case EWait::GameSeconds: return !physics && m_Time.frameCount > p.mark && m_Time.time + 1e-9 >= p.until;
    case EWait::RealSeconds: return !physics && m_Time.frameCount > p.mark && m_Time.unscaledTime + 1e-9 >= p.until;
    case EWait::Routine: return !physics && !IsRunning({p.waitFor});
    case EWait::None: return !physics;
    }
    return false;
}

bool Scheduler::RunsWhileHeld(ObjectId owner) {
    auto* c = static_cast<Component*>(Object::Find(owner));
    return c && c->gameObject().runsWhileHeld();
}

void Scheduler::ResumeFrame(bool held) {
    size_t count = m_Routines.size();
    for (size_t i = 0; i < count && i < m_Routines.size(); ++i) {
        Entry& e = m_Routines[i];
        if (e.stopped || !e.handle || e.running)
            continue;
        if (held && !RunsWhileHeld(e.owner))
            continue;
        // Deactivation and destruction stop an owner's routines at once, so a routine
        // still here has a live, active owner.
        if (Due(e, false))
            Resume(i);
    }
    // Delayed calls whose time has come, in the order they were made.
    size_t calls = m_Calls.size();
    for (size_t i = 0; i < calls && i < m_Calls.size(); ++i) {
        if (m_Calls[i].cancelled || m_Time.time + 1e-9 < m_Calls[i].at)
            continue;
        if (held && !RunsWhileHeld(m_Calls[i].owner))
            continue;
        m_Calls[i].cancelled = true;
        auto* owner = static_cast<Component*>(Object::Find(m_Calls[i].owner));
        if (!owner)
            continue;
        std::function<void()> call = std::move(m_Calls[i].call);
        if (call)
            call();
    }
    Compact();
}

void Scheduler::ResumePhysicsStep() {
    size_t count = m_Routines.size();
    for (size_t i = 0; i < count && i < m_Routines.size(); ++i) {
        Entry& e = m_Routines[i];
        if (e.stopped || !e.handle || e.running)
            continue;
        if (e.handle.promise().wait == EWait::PhysicsStep && Due(e, true))
            Resume(i);
    }
}

void Scheduler::Compact() {
    if (m_Depth > 0)
        return;
    auto release = [](ObjectId owner) {
        if (auto* c = static_cast<Component*>(Object::Find(owner)))
            --c->m_Scheduled;
    };
    std::erase_if(m_Routines, [&](const Entry& e) {
        if (!(e.stopped && !e.running))
            return false;
        release(e.owner);
        return true;
    });
    std::erase_if(m_Calls, [&](const Call& c) {
        if (!c.cancelled)
            return false;
        release(c.owner);
        return true;
    });
}

InvokeHandle Scheduler::InvokeByName(Component& owner, std::string_view method, float delay) {
    const MethodInfo* m = Types::FindMethod(owner, method, true);
    if (!m || m->argCount != 0 || !m->call) {
        Log::Error("Method not found: " + std::string(method) + " on " + owner.name());
        return {};
    }
    Handle<Component> target(&owner);
    InvokeHandle h = InvokeCallable(owner, delay, [target, m]() {
        if (Component* t = target.Get())
            m->call(t, Value{});
    });
    // The name lets CancelInvoke(method) and IsInvoking(method) find it.
    m_Calls.back().method = std::string(method);
    return h;
}

InvokeHandle Scheduler::InvokeCallable(Component& owner, float delay, std::function<void()> call) {
    ++owner.m_Scheduled;
    Call c;
    c.id = m_NextId++;
    c.owner = owner.id();
    c.at = m_Time.time + std::max(0.0f, delay);
    c.call = std::move(call);
    m_Calls.push_back(std::move(c));
    return {m_Calls.back().id};
}

void Scheduler::CancelInvokes(const Component& owner, std::string_view method, bool all) {
    for (Call& c : m_Calls)
        if (c.owner == owner.id() && (all || c.method == method))
            c.cancelled = true;
}

void Scheduler::CancelInvoke(InvokeHandle call) {
    for (Call& c : m_Calls)
        if (c.id == call.id)
            c.cancelled = true;
}

bool Scheduler::IsInvoking(const Component& owner, std::string_view method) const {
    for (const Call& c : m_Calls)
        if (!c.cancelled && c.owner == owner.id() && (method.empty() || c.method == method))
            return true;
    return false;
}

void Scheduler::Forget(const Component& owner) {
    // Most components never schedule anything: skip the scans for them.
    if (owner.m_Scheduled == 0)
        return;
    StopAll(owner);
    CancelInvokes(owner, {}, true);
}

} // namespace fen
