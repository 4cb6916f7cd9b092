#pragma once
// The physics engine system: owns the Bullet world, keeps it in step with the scene
// objects and runs it at the fixed step.
//
// Before every query and step, transforms moved by code since the last look are pushed
// into the world (ducks fly that way); after a step, bodies moved by physics write their
// pose back. Trigger and collision events of the step then go to the components of both
// objects (and of the attached bodies' objects), enabled ones only.
#include "platform/core/EngineSystem.h"
#include "platform/physics/BulletWorld.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace fen {

class Collider;
class Rigidbody;
class Transform;
class Engine;

class PhysicsSystem : public EngineSystem {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    // The engine's world, added on first use.
    static PhysicsSystem& Get(Engine& engine);
    // The same for the running engine, for callers with no object at hand; null without one.
    static PhysicsSystem* Get();

    BulletWorld& bullet() { return m_Bullet; }
    const BulletWorld& bullet() const { return m_Bullet; }

    void OnPhysicsSimulate(float fixedDeltaTime) override;
    // Pushes code-moved transforms into the world; cheap when nothing moved.
    void SyncTransforms();

    Collider* ColliderFor(ColliderId id) const;
    Rigidbody* BodyFor(BodyId id) const;

    // --- used by the components
    // Each registered collider and body watches its transform (Transform::Watch). A
    // component's destructor passes transformAlive false: an object destroyed as a whole may
    // have destroyed its transform first, and the watch goes with it.
    void Register(Collider& collider);
    void Unregister(Collider& collider, bool transformAlive = true);
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body, bool transformAlive = true);
    // Re-reads a collider's shape, trigger flag and layer.
    void Refresh(Collider& collider);
    // The collider moved or changed outside the sync (a controller's own move).
    void MarkSynced(Collider& collider);

private:
    void AttachToBody(Collider& collider);
    bool AnythingMoved();
    void WriteBack();
    void Deliver(const StepEvents& events);

    BulletWorld m_Bullet;
    std::vector<Collider*> m_Colliders;
    std::vector<Rigidbody*> m_Bodies;
    // The colliders under a body being registered, kept for the next one.
    std::vector<Collider*> m_Found;
    // The last step's events, kept so that a step allocates no new lists for them.
    StepEvents m_Events;
    // The newest watched transform version at the last look (Transform::Watch).
    std::uint64_t m_LastProbe = 0;
    std::uint64_t m_LastLayerChanges = 0;
    bool m_ForceSync = true;
};

} // namespace fen
