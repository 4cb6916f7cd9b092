#pragma once
// Ray, sphere-cast and overlap queries against the Bullet world.
//
// Rules the game depends on: triggers are hit unless the filter says otherwise; a ray
// that starts inside a convex collider does not hit it, and mesh back faces are never
// hit, so a ray from inside a closed mesh finds no exit either; a sphere cast skips
// what it overlaps where it starts; overlaps do report such colliders. A zero or
// non-finite direction, or a length at or below zero, finds nothing.
//
// Hits at exactly the same distance (twin colliders in one place) come in a fixed order:
// a solid collider before a trigger, then the collider created first (BulletWorld::
// CreationOrder). Overlaps list colliders in the order they were created. Neither order
// depends on how the broadphase happens to hold the colliders.
#include "platform/physics/PhysicsTypes.h"

#include <vector>

namespace fen {

class BulletWorld;

struct QueryFilter {
    std::uint32_t layerMask = kDefaultQueryMask;
    EQueryTriggerInteraction triggers = EQueryTriggerInteraction::UseGlobal;
    // Skipped collider (a caster's own capsule, say); none by default.
    ColliderId ignore;
};

class PhysicsQuery {
public:
    // maxDistance may be kUnlimited.
    static bool Raycast(const BulletWorld& world, const glm::vec3& origin, const glm::vec3& direction,
                        float maxDistance, QueryHit& outHit, const QueryFilter& filter = {});
    // At most one hit per collider (its nearest), sorted by distance, ties as above.
    static std::vector<QueryHit> RaycastAll(const BulletWorld& world, const glm::vec3& origin,
                                            const glm::vec3& direction, float maxDistance,
                                            const QueryFilter& filter = {});
    // distance is how far the sphere's centre travelled; point lies on the hit surface.
    static bool SphereCast(const BulletWorld& world, const glm::vec3& origin, float radius, const glm::vec3& direction,
                           float maxDistance, QueryHit& outHit, const QueryFilter& filter = {});
    static std::vector<ColliderId> OverlapBox(const BulletWorld& world, const glm::vec3& center,
                                              const glm::vec3& halfExtents, const glm::quat& orientation,
                                              const QueryFilter& filter = {});
    static bool CheckBox(const BulletWorld& world, const glm::vec3& center, const glm::vec3& halfExtents,
                         const glm::quat& orientation, const QueryFilter& filter = {});
    static std::vector<ColliderId> OverlapSphere(const BulletWorld& world, const glm::vec3& center, float radius,
                                                 const QueryFilter& filter = {});
};

} // namespace fen
