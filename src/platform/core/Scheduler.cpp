/*
 * Drives coroutines and delayed calls from the shared time state: ResumeFrame serves frame, time
 * and routine waits and then the calls, ResumePhysicsStep serves waits for a physics step. Start
 * runs a body up to its first suspension, TakeWait copies the requested wait into the routine's
 * entry, and later scans compare it with the current counters. Stopped or cancelled items are only
 * marked and stay in their vectors until Compact erases them, which it does only while no routine
 * is executing. Each owner's m_Scheduled counts its entries in both vectors, marked ones included.
 */
#include "platform/core/Scheduler.h"

#include "platform/base/Log.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Types.h"

#include <algorithm>

namespace fen {

namespace {
constexpr size_t kPrefetchAhead = 8;
}

Scheduler::~Scheduler() {
    // A coroutine may be destroyed only while suspended, so one that is executing is passed over.
    for (Entry& e : m_Routines)
        if (e.handle && !e.running)
            e.handle.destroy();
}

RoutineHandle Scheduler::Start(Component& owner, Routine routine, std::string_view name) {
    if (!routine.valid() || !owner.gameObject().activeInHierarchy() || owner.destroying())
        return {};
    Entry e;
    e.id = m_NextId++;
    e.owner = owner.id();
    if (!name.empty()) {
        auto it = m_Names.find(name);
        // Numbers start at 1 because 0 means unnamed: with two names stored, a third new one gets
        // 3. Names are not removed, so a number stays valid for later lookups.
        if (it == m_Names.end())
            it = m_Names.emplace(std::string(name), static_cast<std::uint32_t>(m_Names.size() + 1)).first;
        e.name = it->second;
    }
    e.handle = routine.Release();
    m_Routines.push_back(e);
    ++owner.m_Scheduled;
    RoutineHandle h{e.id};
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
    // Tested before m->routine is called, so no coroutine is created for an inactive owner.
    if (!owner.gameObject().activeInHierarchy())
        return {};
    return Start(owner, m->routine(&owner, arg), method);
}

inline void Scheduler::TakeWait(Entry& e) {
    Routine::promise_type& p = e.handle.promise();
    // A wait from outside the engine's own leaves the last one in force.
    if (!p.waitAsked)
        return;
    // Cleared so that the next suspension can tell a fresh request from this one.
    p.waitAsked = false;
    e.wait = p.wait;
    if (p.wait == EWait::NextFrame) {
        e.mark = m_Time.frameCount;
        return;
    }
    switch (p.wait) {
    case EWait::PhysicsStep:
        e.mark = m_Time.physicsStepCount;
        ++m_PhysicsWaits;
        break;
    case EWait::GameSeconds:
        // The mark makes even a wait of 0 seconds last until a later frame. Asking for 0.5 seconds
        // at time 2.0 in frame 100 stores mark 100 and until 2.5.
        e.mark = m_Time.frameCount;
        e.until = m_Time.time + static_cast<double>(p.seconds);
        break;
    case EWait::RealSeconds:
        e.mark = m_Time.frameCount;
        e.until = m_Time.unscaledTime + static_cast<double>(p.seconds);
        break;
    case EWait::Routine:
        e.mark = m_Time.frameCount;
        e.waitFor = p.waitFor;
        break;
    case EWait::NextFrame:
    case EWait::None: e.mark = m_Time.frameCount; break;
    }
}

inline void Scheduler::Resume(size_t index) {
    // Handle and id are copied out because the body may start other routines, which can reallocate
    // m_Routines and leave references into it dangling.
    Routine::Handle h = m_Routines[index].handle;
    const std::uint64_t id = m_Routines[index].id;
    m_Routines[index].running = true;
    // A depth rather than a flag, since a body that starts another routine nests Resume calls.
    // While it is above 0, Compact leaves the vectors alone.
    ++m_Depth;
    h.resume();
    --m_Depth;
    // Entries are only appended while routines run (removal waits for Compact), so the
    // index still holds this routine even if the vector grew.
    Entry& e = m_Routines[index];
    if (e.id != id)
        return;
    e.running = false;
    // A routine stopped during its own execution was only marked by StopEntry; now that it is
    // suspended again, its frame can be destroyed here.
    if (h.done() || e.stopped) {
        h.destroy();
        e.handle = {};
        e.stopped = true;
        m_Finished = true;
        return;
    }
    TakeWait(e);
}

Scheduler::Entry* Scheduler::FindRoutine(std::uint64_t id) {
    auto it = std::lower_bound(m_Routines.begin(), m_Routines.end(), id,
                               [](const Entry& e, std::uint64_t value) { return e.id < value; });
    // The search yields the first id not below the wanted one, so an id that Compact has erased
    // lands on a later entry or the end.
    return it != m_Routines.end() && it->id == id ? &*it : nullptr;
}

const Scheduler::Entry* Scheduler::FindRoutine(std::uint64_t id) const {
    return const_cast<Scheduler*>(this)->FindRoutine(id);
}

void Scheduler::StopEntry(Entry& e) {
    if (e.stopped)
        return;
    e.stopped = true;
    m_Finished = true;
    // Destroying a coroutine that is executing is undefined behaviour, so for that one Resume does
    // it once control returns.
    if (!e.running && e.handle) {
        e.handle.destroy();
        e.handle = {};
    }
}

void Scheduler::Stop(RoutineHandle routine) {
    if (Entry* e = FindRoutine(routine.id))
        StopEntry(*e);
}

void Scheduler::StopByName(const Component& owner, std::string_view name) {
    auto it = m_Names.find(name);
    if (it == m_Names.end())
        return;
    for (Entry& e : m_Routines)
        if (e.name == it->second && e.owner == owner.id())
            StopEntry(e);
}

void Scheduler::StopAll(const Component& owner) {
    if (owner.m_Scheduled == 0)
        return;
    for (Entry& e : m_Routines)
        if (e.owner == owner.id())
            StopEntry(e);
}

bool Scheduler::IsRunning(RoutineHandle routine) const {
    const Entry* e = FindRoutine(routine.id);
    // A stopped entry stays findable until Compact, so finding it is not enough.
    return e && !e->stopped;
}

int Scheduler::RunningCount() const {
    return static_cast<int>(
        std::count_if(m_Routines.begin(), m_Routines.end(), [](const Entry& e) { return !e.stopped; }));
}

bool Scheduler::Due(const Entry& e, bool physics) const {
    switch (e.wait) {
    case EWait::PhysicsStep: return physics && m_Time.physicsStepCount > e.mark;
    case EWait::NextFrame: return !physics && m_Time.frameCount > e.mark;
    // The 1e-9 slack lets a sum of frame times that falls a hair short of the target still count
    // as having reached it.
    case EWait::GameSeconds: return !physics && m_Time.frameCount > e.mark && m_Time.time + 1e-9 >= e.until;
    case EWait::RealSeconds: return !physics && m_Time.frameCount > e.mark && m_Time.unscaledTime + 1e-9 >= e.until;
    // There is no frame test here: if the awaited routine ends earlier in the same scan, its
    // waiter can resume in that scan, otherwise in a later one. An id that is no longer found
    // counts as finished.
    case EWait::Routine: return !physics && !IsRunning({e.waitFor});
    case EWait::None: return !physics;
    }
    return false;
}

bool Scheduler::RunsWhileHeld(ObjectId owner) {
    auto* c = static_cast<Component*>(Object::Find(owner));
    return c && c->gameObject().runsWhileHeld();
}

void Scheduler::ResumeFrame(bool held) {
    // Entries are only appended while routines run (removal waits for Compact), so the first
    // count entries stay in place; the ones appended now wait for the next frame.
    const size_t count = m_Routines.size();
    const std::uint64_t frame = m_Time.frameCount;
    for (size_t i = 0; i < count; ++i) {
        // Fetched anew on each pass, because a resumed routine may have grown the vector and moved
        // its storage.
        const Entry* routines = m_Routines.data();
        // Coroutine frames lie apart from this array: fetch one a few entries ahead, so a
        // resume rarely waits on memory.
        if (i + kPrefetchAhead < count)
            __builtin_prefetch(routines[i + kPrefetchAhead].handle.address());
        const Entry& e = routines[i];
        if (e.stopped || e.running || !e.handle)
            continue;
        if (held && !RunsWhileHeld(e.owner))
            continue;
        // Deactivation and destruction stop an owner's routines at once, so a routine
        // still here has a live, active owner.
        if (e.wait == EWait::NextFrame ? frame > e.mark : Due(e, false))
            Resume(i);
    }
    // Delayed calls whose time has come, in the order they were made.
    size_t calls = m_Calls.size();
    // The count is fixed beforehand, so a call scheduled by one of these callbacks waits for the
    // next ResumeFrame, even with a delay of 0.
    for (size_t i = 0; i < calls && i < m_Calls.size(); ++i) {
        if (m_Calls[i].cancelled || m_Time.time + 1e-9 < m_Calls[i].at)
            continue;
        if (held && !RunsWhileHeld(m_Calls[i].owner))
            continue;
        // Marked as used before it runs, so IsInvoking no longer reports it from inside its own
        // callback. If the owner is gone, the call is dropped.
        m_Calls[i].cancelled = true;
        m_Finished = true;
        auto* owner = static_cast<Component*>(Object::Find(m_Calls[i].owner));
        if (!owner)
            continue;
        // Moved out of the vector first: the callback may schedule more calls, and a reallocation
        // would otherwise move the function while it executes.
        std::function<void()> call = std::move(m_Calls[i].call);
        if (call)
            call();
    }
    // Routines that ended during physics steps are also erased here, as ResumePhysicsStep does not
    // compact.
    Compact();
}

void Scheduler::ResumePhysicsStep() {
    if (m_PhysicsWaits == 0)
        return;
    // Recounted here: those resumed now count again if they wait for the next step.
    m_PhysicsWaits = 0;
    // Routines started during this scan lie beyond the count; if they wait for a step, TakeWait
    // has already counted them.
    size_t count = m_Routines.size();
    for (size_t i = 0; i < count && i < m_Routines.size(); ++i) {
        const Entry& e = m_Routines[i];
        if (e.stopped || !e.handle || e.wait != EWait::PhysicsStep)
            continue;
        // A wait begun at step 40 has mark 40 and is due once the counter reads 41.
        if (!e.running && Due(e, true))
            Resume(i);
        else
            ++m_PhysicsWaits;
    }
}

void Scheduler::Compact() {
    // Resume and the scans hold indices into m_Routines while a body executes, and erasing would
    // shift the entries under them.
    if (m_Depth > 0 || !m_Finished)
        return;
    m_Finished = false;
    auto release = [](ObjectId owner) {
        // An owner that no longer exists has no count left to lower.
        if (auto* c = static_cast<Component*>(Object::Find(owner)))
            --c->m_Scheduled;
    };
    // The predicate is applied exactly once per element, so each erased entry lowers the count
    // once. Erasing also keeps the order of ids that FindRoutine's binary search relies on.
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
    // The callback keeps a handle instead of a reference and looks the component up when it fires,
    // since the owner may be gone by then.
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
    // A negative delay is taken as 0. A delay of 1.5 at time 10 gives 11.5, and the first
    // ResumeFrame at or past that runs the call.
    c.at = m_Time.time + std::max(0.0f, delay);
    c.call = std::move(call);
    m_Calls.push_back(std::move(c));
    return {m_Calls.back().id};
}

// With all set, method is ignored. Otherwise an empty method matches just the calls without a
// name, unlike in IsInvoking, where it matches whatever the owner has pending.
void Scheduler::CancelInvokes(const Component& owner, std::string_view method, bool all) {
    for (Call& c : m_Calls)
        if (c.owner == owner.id() && (all || c.method == method)) {
            c.cancelled = true;
            m_Finished = true;
        }
}

void Scheduler::CancelInvoke(InvokeHandle call) {
    for (Call& c : m_Calls)
        if (c.id == call.id) {
            c.cancelled = true;
            m_Finished = true;
        }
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
    // This only marks the entries; m_Scheduled stays above 0 until Compact erases them.
    StopAll(owner);
    CancelInvokes(owner, {}, true);
}

} // namespace fen
