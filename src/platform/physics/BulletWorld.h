#pragma once
// Wraps the Bullet world for the physics components: colliders, rigid bodies, the layer
// matrix, stepping and the trigger / contact events of each step. It knows nothing of
// scene objects; the components hand it poses and read poses back.
//
// Every enabled collider owns one collision object, used by queries and triggers. A
// collider with no body is static (it may still be moved by code). A body's solid
// colliders are also children of the body's compound shape, which is what the
// simulation moves; its colliders' own objects then follow the body.
#include "platform/physics/CollisionMatrix.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/ShapeFactory.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class btCollisionObject;
class btCollisionWorld;
class btDiscreteDynamicsWorld;
class btRigidBody;
class btCompoundShape;
class btTransform;

namespace fen {

// What code may change on a collider with ModifyCollider, and ReadCollider reports.
struct ColliderSettings {
    ShapeDesc shape;
    // Owner's world scale, baked into the shape.
    glm::vec3 scale{1.0f};
    // Shape frame in the owner's frame (a box's centre, say).
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    int layer = 0;
    bool isTrigger = false;
    bool enabled = true;
};

struct ColliderDesc : ColliderSettings {
    // Owner's world pose.
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    // A character controller's capsule: moved by its motor, pushes bodies away, sees triggers.
    bool controller = false;
    // For the caller: names the collider in logs and maps ids back to components.
    std::string name;
    void* user = nullptr;
};

struct ColliderState : ColliderSettings {
    // False when the shape data gave no geometry; such a collider is never hit.
    bool hasShape = false;
    bool controller = false;
    // The body it moves with, or none.
    BodyId body;
};

// A body's settings: given at creation, changed with ModifyBody.
struct BodySettings {
    float mass = 1.0f;
    bool isKinematic = false;
    bool useGravity = true;
    int constraints = RigidbodyConstraintsNone;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    float maxAngularVelocity = 7.0f;
    int layer = 0;
};

struct BodyDesc : BodySettings {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::string name;
    void* user = nullptr;
};

// A body's settings and motion, as ReadBody reports them and ModifyBody hands them over.
struct BodyState : BodySettings {
    // Kinematic bodies take no velocity from code.
    glm::vec3 velocity{0.0f};
    // Radians per second; capped by maxAngularVelocity.
    glm::vec3 angularVelocity{0.0f};
    // Principal axes of the inertia: found from the colliders until code turns them (a
    // random turn spreads debris spin); from then on they keep the turn given.
    glm::quat inertiaRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// Events of one step, in the order they were found.
struct StepEvents {
    std::vector<TriggerEvent> triggers;
    std::vector<ContactEvent> contacts;
};

class BulletWorld {
public:
    BulletWorld();
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    glm::vec3 gravity() const { return m_Gravity; }
    void gravity(const glm::vec3& g);
    // Whether queries asked with UseGlobal report triggers.
    bool queriesHitTriggers = true;
    CollisionMatrix& layerMatrix() { return m_Matrix; }
    const CollisionMatrix& layerMatrix() const { return m_Matrix; }

    // --- colliders
    ColliderId CreateCollider(const ColliderDesc& desc);
    void DestroyCollider(ColliderId id);
    bool IsValidCollider(ColliderId id) const;
    // Empty for an id that is not (or no longer) valid.
    std::optional<ColliderState> ReadCollider(ColliderId id) const;
    // Hands the collider's settings to edit and applies what it changed: sizes, scale and
    // local pose rebuild the shape (and the body it is on). False for an invalid id.
    bool ModifyCollider(ColliderId id, const std::function<void(ColliderSettings&)>& edit);
    // Owner's world pose, a call of its own as the sync sets one for every moved object; for
    // a collider on a body this moves the collider within the body.
    void SetColliderPose(ColliderId id, const glm::vec3& position, const glm::quat& rotation);
    // World-space bounds (min, max) of the collider's shape; zero when it has none.
    void ColliderBounds(ColliderId id, glm::vec3& outMin, glm::vec3& outMax) const;

    // --- bodies
    BodyId CreateBody(const BodyDesc& desc);
    void DestroyBody(BodyId id);
    bool IsValidBody(BodyId id) const;
    // Colliders attached to a body move with it; the pose given is the collider's owner
    // frame relative to the body's frame.
    void AttachCollider(ColliderId collider, BodyId body, const glm::vec3& localPosition,
                        const glm::quat& localRotation);
    void DetachCollider(ColliderId collider);
    std::optional<BodyState> ReadBody(BodyId id) const;
    // Hands the body's settings and motion to edit and applies what it changed; mass,
    // kinematic flag, gravity, constraints, layer and inertia axes rebuild the body.
    // False for an invalid id.
    bool ModifyBody(BodyId id, const std::function<void(BodyState&)>& edit);
    // The body's own (object) pose, not its centre of mass; set by the sync like a collider's.
    void SetBodyPose(BodyId id, const glm::vec3& position, const glm::quat& rotation);
    void BodyPose(BodyId id, glm::vec3& outPosition, glm::quat& outRotation) const;
    glm::vec3 BodyCenterOfMass(BodyId id) const;

    // The caller's pointer given at creation; null for an invalid id.
    void* UserOf(ColliderId id) const;
    void* UserOf(BodyId id) const;

    // Forces and impulses act at the next step, after velocities written before it.
    void AddForce(BodyId id, const glm::vec3& force, EForceMode mode);
    void AddForceAtPosition(BodyId id, const glm::vec3& force, const glm::vec3& position, EForceMode mode);
    void AddTorque(BodyId id, const glm::vec3& torque, EForceMode mode);
    // Strength falls off linearly to zero at the radius (no fall-off for radius 0); the push
    // points from the centre, moved down by upwardsModifier, to the centre of mass.
    void AddExplosionForce(BodyId id, float force, const glm::vec3& center, float radius, float upwardsModifier,
                           EForceMode mode);

    // --- stepping
    StepEvents Step(float dt);
    // The same into `out`, cleared first: a caller that keeps `out` from step to step
    // allocates nothing once its lists have met the busiest step.
    void Step(float dt, StepEvents& out);
    // Pairs overlapping after the last step (trigger, other).
    bool TriggerPairActive(ColliderId trigger, ColliderId other) const;

    // --- for the queries and the character motor
    btCollisionWorld* collisionWorld() const;
    // Collider behind a Bullet object, or none for body objects and foreign objects.
    ColliderId ColliderOf(const btCollisionObject* object) const;
    btCollisionObject* ColliderObject(ColliderId id) const;
    // Length that reaches past every collider from origin (for "unlimited" queries).
    float ReachFrom(const glm::vec3& origin) const;
    // A length that ReachFrom would not cut from any origin, as the world's bounds were at the
    // last step (half their diagonal): queries no longer than it skip measuring the reach.
    float ShortReach() const { return m_ShortReach; }
    // Grows with each collider created, never reused; 0 for an invalid id. Queries order
    // hits at the same distance by it, so the order does not hang on the broadphase.
    std::uint64_t CreationOrder(ColliderId id) const;

    // Bits kept in each collision object's user index for fast query filtering.
    static constexpr int kLayerBits = 0x1F;
    static constexpr int kTriggerBit = 1 << 5;
    static constexpr int kBodyObjectBit = 1 << 6;
    static constexpr int kControllerBit = 1 << 7;
    static constexpr int kAttachedBit = 1 << 8;
    static constexpr int kEmptyBodyBit = 1 << 9;
    static constexpr int kKinematicBit = 1 << 10;

private:
    struct ColliderRecord;
    struct BodyRecord;
    class PairFilter;
    friend class PairFilter;

    ColliderRecord* Find(ColliderId id);
    const ColliderRecord* Find(ColliderId id) const;
    BodyRecord* FindBody(BodyId id);
    const BodyRecord* FindBody(BodyId id) const;
    bool PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const;
    void RefreshColliderObject(ColliderRecord& c);
    void UpdateColliderTransform(ColliderRecord& c);
    void PlaceColliderInWorld(ColliderRecord& c);
    void RemoveColliderFromWorld(ColliderRecord& c);
    void RebuildBody(BodyRecord& b);
    void ObjectPoseOfBody(const BodyRecord& b, btTransform& out) const;
    void ApplyBodyFlags(BodyRecord& b);
    void FollowBody(BodyRecord& b);
    void ApplyPending(BodyRecord& b, float dt);
    void CollectEvents(StepEvents& out);

    std::unique_ptr<struct BulletParts> m_Bullet;
    std::unique_ptr<PairFilter> m_Filter;
    std::vector<ColliderRecord> m_Colliders;
    std::vector<std::uint32_t> m_FreeColliders;
    std::vector<BodyRecord> m_Bodies;
    std::vector<std::uint32_t> m_FreeBodies;
    glm::vec3 m_Gravity{0.0f, -9.81f, 0.0f};
    CollisionMatrix m_Matrix;
    float m_LastDt = 0.02f;
    std::uint64_t m_Created = 0;
    float m_ShortReach = 0.0f;
    // Pairs touching as of the last step, sorted; the scratch lists are kept so that a step
    // with the same contacts as the last allocates nothing.
    std::vector<std::pair<ColliderId, ColliderId>> m_TriggerPairs, m_TriggersNow;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> m_ContactPairs, m_ContactsNow, m_ContactsNew;
    // The colliders' shares of a body's mass while it is rebuilt, kept for the next one.
    std::vector<float> m_Masses;
};

} // namespace fen
