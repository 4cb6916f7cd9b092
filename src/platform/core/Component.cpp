/*
 * Carries a component's requests to the engine that runs its object. Routine and delayed-call
 * methods look up the scheduler on each call and pass the component along where the scheduler
 * needs to know the owner. Without an engine they quietly do nothing and return an empty handle or
 * false. Changes of a Behaviour's switch take another path, through EnabledChanged, to the
 * engine's enable and disable steps.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/Scheduler.h"

namespace fen {

Component::~Component() = default;

// Needs an owning object: unlike isActiveAndEnabled, it does not check the pointer.
const std::string& Component::name() const { return m_GameObject->name(); }

bool Component::isActiveAndEnabled() const { return m_GameObject && m_GameObject->activeInHierarchy() && enabled(); }

Scheduler* Component::scheduler() const {
    Engine* engine = m_GameObject ? m_GameObject->engine() : nullptr;
    return engine ? &engine->scheduler() : nullptr;
}

void Component::EnabledChanged(bool enabled) {
    Engine* engine = m_GameObject ? m_GameObject->engine() : nullptr;
    // On an inactive object only the switch itself changes, and a component being destroyed is
    // left alone. Past this point m_EnabledInLoop shows what the loop already knows, so a
    // component it counts as enabled is not enabled twice, nor one it does not count disabled.
    if (!engine || !m_GameObject->activeInHierarchy() || m_Destroying)
        return;
    if (enabled && !m_EnabledInLoop)
        engine->EnableComponent(*this);
    else if (!enabled && m_EnabledInLoop)
        engine->DisableComponent(*this);
}

void Behaviour::enabled(bool value) {
    if (m_Enabled == value)
        return;
    // Stored before the notification so that code run by the engine during it sees the new value
    // from enabled().
    m_Enabled = value;
    EnabledChanged(value);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    Scheduler* s = scheduler();
    return s ? s->Start(*this, std::move(routine), {}) : RoutineHandle{};
}

RoutineHandle Component::StartRoutine(Routine routine, std::string_view name) {
    Scheduler* s = scheduler();
    return s ? s->Start(*this, std::move(routine), name) : RoutineHandle{};
}

RoutineHandle Component::StartRoutine(std::string_view method, const Value& arg) {
    Scheduler* s = scheduler();
    return s ? s->StartByName(*this, method, arg) : RoutineHandle{};
}

void Component::StopRoutine(RoutineHandle routine) {
    if (Scheduler* s = scheduler())
        s->Stop(routine);
}

void Component::StopRoutine(std::string_view method) {
    if (Scheduler* s = scheduler())
        s->StopByName(*this, method);
}

void Component::StopAllRoutines() {
    if (Scheduler* s = scheduler())
        s->StopAll(*this);
}

bool Component::IsRoutineRunning(RoutineHandle routine) const {
    Scheduler* s = scheduler();
    return s && s->IsRunning(routine);
}

void Component::Invoke(std::string_view method, float delay) {
    if (Scheduler* s = scheduler())
        s->InvokeByName(*this, method, delay);
}

InvokeHandle Component::InvokeAfter(float delay, std::function<void()> call) {
    Scheduler* s = scheduler();
    return s ? s->InvokeCallable(*this, delay, std::move(call)) : InvokeHandle{};
}

void Component::CancelInvoke() {
    // The empty name goes with the true flag, which asks for all of this component's calls; the
    // overload by method passes the name and false.
    if (Scheduler* s = scheduler())
        s->CancelInvokes(*this, {}, true);
}

void Component::CancelInvoke(std::string_view method) {
    if (Scheduler* s = scheduler())
        s->CancelInvokes(*this, method, false);
}

void Component::CancelInvoke(InvokeHandle call) {
    if (Scheduler* s = scheduler())
        s->CancelInvoke(call);
}

bool Component::IsInvoking(std::string_view method) const {
    Scheduler* s = scheduler();
    return s && s->IsInvoking(*this, method);
}

} // namespace fen
