#pragma once
// Base of every component. Hooks are virtual and empty; a component that overrides
// none of the frame hooks is never visited by the frame loop.
#include "platform/core/Handle.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Value.h"

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

namespace fen {

class Engine;
class GameObject;
class Scheduler;
class Transform;
class Collider;
struct Collision;
struct ControllerHit;

enum EPhase : unsigned { PhasePhysicsStep = 0, PhaseFrame = 1, PhaseAfterFrame = 2, PhaseCount = 3 };

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *m_GameObject; }
    // The engine running this component. Every hook runs on a live object, so a hook may use it
    // directly; only code reached from outside the loop on a staged prototype must not.
    Engine& engine() const;
    Transform& transform() const;
    const std::string& name() const;
    // True for plain components; Behaviour adds the switch.
    virtual bool enabled() const { return true; }
    // Enabled and on an object active in the hierarchy.
    bool isActiveAndEnabled() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // Lifecycle, in the order the engine calls them.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnPhysicsStep() {}
    virtual void OnFrame() {}
    virtual void OnAfterFrame() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnControllerHit(const ControllerHit&) {}
    // A pooled copy is being taken again (platform/core/InstancePools.h): its serialized fields
    // were just restored from the template's own component, `prototype`, of the same type, and
    // its creation hooks follow. Put back what a new component holds besides those fields
    // (runtime state, instances made on demand), keeping buffers worth reusing.
    virtual void OnRenew(const Component& prototype) { (void)prototype; }
    // A pooled copy was built ahead of need (InstancePools::Reserve), with no hook run: make
    // room now for what its first life would otherwise allocate (a particle store).
    virtual void OnReserve() {}

    // Routines run synchronously up to their first wait. Starting on a component
    // whose object is inactive does nothing and returns an empty handle.
    RoutineHandle StartRoutine(Routine routine);
    // Starts a routine under a name, so StopRoutine(name) and a restart can find it.
    RoutineHandle StartRoutine(Routine routine, std::string_view name);
    // Starts a routine method registered under this name on the component's own class.
    RoutineHandle StartRoutine(std::string_view method, const Value& arg = {});
    void StopRoutine(RoutineHandle routine);
    // Stops every running routine of that name started by name (or under a name) on this component.
    void StopRoutine(std::string_view method);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle routine) const;

    // Delayed calls in game time: a registered method by name, or any callable.
    void Invoke(std::string_view method, float delay);
    InvokeHandle InvokeAfter(float delay, std::function<void()> call);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    void CancelInvoke(InvokeHandle call);
    bool IsInvoking(std::string_view method) const;

    // Engine bookkeeping (read-only to game code).
    unsigned phaseMask() const { return m_PhaseMask; }
    bool created() const { return m_Created; }
    bool started() const { return m_Started; }
    bool destroying() const { return m_Destroying; }

protected:
    // Called by Behaviour when its switch changes.
    void EnabledChanged(bool enabled);

private:
    // The running engine's scheduler; none on a staged or prototype object.
    Scheduler* scheduler() const;

    friend class GameObject;
    friend class Engine;
    friend class SceneBuilder;
    friend class Scheduler;
    friend class InstancePool;
    GameObject* m_GameObject = nullptr;
    int m_Scheduled = 0; // routines and delayed calls the scheduler holds for this component
    unsigned m_PhaseMask = 0;
    int m_PhaseSlot[PhaseCount] = {-1, -1, -1};
    bool m_Created = false;
    bool m_Started = false;
    bool m_EnabledInLoop = false; // the loop counts it enabled: its enable hook ran, its frame hooks are registered
    bool m_Destroying = false;
};

class Behaviour : public Component {
public:
    bool enabled() const override { return m_Enabled; }
    void enabled(bool value);

private:
    bool m_Enabled = true;
};

// Which frame hooks a class overrides, found at compile time.
template <class T> constexpr unsigned PhasesOf() {
    unsigned mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>)
        mask |= 1u << PhasePhysicsStep;
    if constexpr (!std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>)
        mask |= 1u << PhaseFrame;
    if constexpr (!std::is_same_v<decltype(&T::OnAfterFrame), void (Component::*)()>)
        mask |= 1u << PhaseAfterFrame;
    return mask;
}

} // namespace fen

#include "platform/core/GameObject.h"

namespace fen {
inline Engine& Component::engine() const { return *m_GameObject->engine(); }
inline Transform& Component::transform() const { return m_GameObject->transform(); }
template <class T> T* Component::GetComponent() const { return m_GameObject->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_GameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return m_GameObject->GetComponentInParent<T>(); }
} // namespace fen
