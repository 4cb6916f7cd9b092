#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/Scheduler.h"

namespace fen {

Component::~Component() = default;

const std::string& Component::name() const { return m_GameObject->name(); }

bool Component::isActiveAndEnabled() const { return m_GameObject && m_GameObject->activeInHierarchy() && enabled(); }

void Component::EnabledChanged(bool enabled) {
    Engine* engine = Engine::Current();
    if (!engine || !m_GameObject || !m_GameObject->activeInHierarchy() || m_Destroying)
        return;
    if (enabled && !m_Live)
        engine->EnableComponent(*this);
    else if (!enabled && m_Live)
        engine->DisableComponent(*this);
}

void Behaviour::enabled(bool value) {
    if (m_Enabled == value)
        return;
    m_Enabled = value;
    EnabledChanged(value);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    Engine* engine = Engine::Current();
    if (!engine)
        return {};
    return engine->scheduler().Start(*this, std::move(routine), {});
}

RoutineHandle Component::StartRoutine(std::string_view method, const Value& arg) {
    Engine* engine = Engine::Current();
    if (!engine)
        return {};
    return engine->scheduler().StartByName(*this, method, arg);
}

void Component::StopRoutine(RoutineHandle routine) {
    if (Engine* engine = Engine::Current())
        engine->scheduler().Stop(routine);
}

void Component::StopRoutine(std::string_view method) {
    if (Engine* engine = Engine::Current())
        engine->scheduler().StopByName(*this, method);
}

void Component::StopAllRoutines() {
    if (Engine* engine = Engine::Current())
        engine->scheduler().StopAll(*this);
}

bool Component::IsRoutineRunning(RoutineHandle routine) const {
    Engine* engine = Engine::Current();
    return engine && engine->scheduler().IsRunning(routine);
}

void Component::Invoke(std::string_view method, float delay) {
    if (Engine* engine = Engine::Current())
        engine->scheduler().InvokeByName(*this, method, delay);
}

InvokeHandle Component::InvokeAfter(float delay, std::function<void()> call) {
    Engine* engine = Engine::Current();
    if (!engine)
        return {};
    return engine->scheduler().InvokeCallable(*this, delay, std::move(call));
}

void Component::CancelInvoke() {
    if (Engine* engine = Engine::Current())
        engine->scheduler().CancelInvokes(*this, {}, true);
}

void Component::CancelInvoke(std::string_view method) {
    if (Engine* engine = Engine::Current())
        engine->scheduler().CancelInvokes(*this, method, false);
}

void Component::CancelInvoke(InvokeHandle call) {
    if (Engine* engine = Engine::Current())
        engine->scheduler().CancelInvoke(call);
}

bool Component::IsInvoking(std::string_view method) const {
    Engine* engine = Engine::Current();
    return engine && engine->scheduler().IsInvoking(*this, method);
}

} // namespace fen
