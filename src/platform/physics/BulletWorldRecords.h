#pragma once
// Records behind BulletWorld's ids, shared by its two source files (colliders and
// stepping in BulletWorld.cpp, bodies in BulletWorldBodies.cpp). Not for other users.
#include "platform/physics/BulletConvert.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/PassiveBroadphase.h"

#include <btBulletDynamicsCommon.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace fen {

struct BulletParts {
    // Colliders with no body that are neither triggers nor controllers never pair with one
    // another (BulletWorld::PairAllowed); the broadphase keeps them out of each other's way.
    static bool Passive(const btCollisionObject& o) {
        const int bits = o.getUserIndex();
        return bits >= 0 && !(bits & (BulletWorld::kTriggerBit | BulletWorld::kControllerBit |
                                      BulletWorld::kAttachedBit | BulletWorld::kBodyObjectBit));
    }
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    PassiveBroadphase broadphase{&Passive};
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
};

struct BulletWorld::ColliderRecord {
    std::uint32_t generation = 1;
    bool alive = false;
    std::uint64_t creationOrder = 0;
    ColliderDesc desc;
    BuiltShape built;
    std::unique_ptr<btCollisionObject> object;
    bool inWorld = false;
    BodyId body;
    glm::vec3 attachPosition{0.0f};
    glm::quat attachRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // The shape's frame in the owner's frame (local pose and the shape's own offset).
    btTransform shapeLocal = btTransform::getIdentity();
    bool shapeLocalIdentity = true;

    void UpdateShapeLocal() {
        shapeLocal =
            ToBt(desc.localPosition, desc.localRotation) * btTransform(btQuaternion::getIdentity(), ToBt(built.offset));
        shapeLocalIdentity = desc.localPosition == glm::vec3(0.0f) && built.offset == glm::vec3(0.0f) &&
                             desc.localRotation == glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
};

struct BulletWorld::BodyRecord {
    std::uint32_t generation = 1;
    bool alive = false;
    BodyDesc desc;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btSphereShape> placeholder;
    btTransform principal = btTransform::getIdentity();
    btVector3 inertia{0.1f, 0.1f, 0.1f};
    // Given by code; until then the principal axes are found from the colliders.
    std::optional<glm::quat> inertiaRotation;
    std::vector<ColliderId> colliders;
    std::vector<ColliderId> children; // compound child index -> collider
    // Added forces, waiting for the next step.
    glm::vec3 force{0.0f}, acceleration{0.0f}, deltaV{0.0f};
    glm::vec3 torque{0.0f}, angularAcceleration{0.0f}, angularImpulse{0.0f}, deltaW{0.0f};
    // Velocities going into the last step, for contact speeds.
    glm::vec3 preVelocity{0.0f}, preAngular{0.0f}, preCom{0.0f};
};

namespace scene_detail {

inline constexpr std::uint32_t kIndexMask = 0xFFFFFu;
// Contacts closer than this count as touching for collision events.
inline constexpr float kTouchDistance = 0.001f;

inline std::uint32_t MakeId(std::uint32_t index, std::uint32_t generation) { return (generation << 20) | (index + 1); }

inline float SafePositive(float v) { return std::isfinite(v) && v > kMinPhysicsSize ? v : kMinPhysicsSize; }
inline float SafeNonNegative(float v) { return std::isfinite(v) && v > 0.0f ? v : 0.0f; }
inline bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool Finite(const glm::quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
inline glm::quat SafeRotation(const glm::quat& q) {
    float len = glm::length(q);
    return Finite(q) && len > 1e-6f ? q / len : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}
inline glm::vec3 SafePoint(const glm::vec3& p) { return Finite(p) ? p : glm::vec3(0.0f); }

template <typename Record, typename Id> inline Record* Lookup(std::vector<Record>& v, Id id) {
    const std::uint32_t raw = id.raw();
    const std::uint32_t slot = raw & kIndexMask;
    if (slot == 0 || slot > v.size())
        return nullptr;
    Record& r = v[slot - 1];
    return (r.alive && r.generation == (raw >> 20)) ? &r : nullptr;
}

template <typename Id, typename Record>
inline Id Allocate(std::vector<Record>& v, std::vector<std::uint32_t>& freeList) {
    std::uint32_t index;
    if (!freeList.empty()) {
        index = freeList.back();
        freeList.pop_back();
    } else {
        index = static_cast<std::uint32_t>(v.size());
        v.emplace_back();
    }
    v[index].alive = true;
    return Id(MakeId(index, v[index].generation));
}

template <typename Record, typename Id>
inline void Release(std::vector<Record>& v, std::vector<std::uint32_t>& freeList, Id id) {
    std::uint32_t index = (id.raw() & kIndexMask) - 1;
    Record fresh;
    fresh.generation = (v[index].generation % 4095u) + 1u;
    if constexpr (requires(Record & r) {
                      r.colliders.clear();
                      r.children.clear();
                  }) {
        // The lists keep their storage: a pooled shell's body is made again at every shot.
        fresh.colliders = std::move(v[index].colliders);
        fresh.colliders.clear();
        fresh.children = std::move(v[index].children);
        fresh.children.clear();
    }
    v[index] = std::move(fresh);
    freeList.push_back(index);
}

inline glm::vec3 Mul(const btMatrix3x3& m, const glm::vec3& v) { return ToGlm(m * ToBt(v)); }

} // namespace scene_detail

} // namespace fen
