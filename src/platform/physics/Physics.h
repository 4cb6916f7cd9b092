#pragma once
// The game's physics queries and settings, on the running engine's physics world.
// Every query first pushes transforms moved by code into the world.
//
// Queries report trigger colliders unless told otherwise (or queriesHitTriggers is
// off). A ray starting inside a convex collider does not hit it; mesh back faces are
// never hit; a sphere cast skips what it overlaps where it starts; a zero direction
// finds nothing. Of hits at the same distance, a solid collider comes before a trigger,
// then the one created first; overlaps come in creation order. See PhysicsQuery.h.
#include "platform/core/Handle.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"

#include <vector>

namespace fen {

class Transform;

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    // Non-convex mesh colliders only, else -1.
    int triangleIndex = -1;
    Handle<Collider> collider;
    Handle<Rigidbody> rigidbody;
    // The attached body's transform when there is one, else the collider's.
    Handle<Transform> transform;
};

namespace Physics {

inline constexpr std::uint32_t IgnoreRaycastLayer = 1u << kIgnoreRaycastLayer;
inline constexpr std::uint32_t DefaultRaycastLayers = kDefaultQueryMask;
inline constexpr std::uint32_t AllLayers = kAllLayers;
using EQTI = EQueryTriggerInteraction;

bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hitInfo, float maxDistance = kUnlimited,
             std::uint32_t layerMask = DefaultRaycastLayers, EQTI triggers = EQTI::UseGlobal);
bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kUnlimited,
             std::uint32_t layerMask = DefaultRaycastLayers, EQTI triggers = EQTI::UseGlobal);
// One hit per collider, nearest first.
std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kUnlimited,
                                   std::uint32_t layerMask = DefaultRaycastLayers, EQTI triggers = EQTI::UseGlobal);
bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hitInfo,
                float maxDistance = kUnlimited, std::uint32_t layerMask = DefaultRaycastLayers,
                EQTI triggers = EQTI::UseGlobal);
// Colliders touching the box (centre, half extents, orientation).
std::vector<Collider*> OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                  const glm::quat& orientation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                  std::uint32_t layerMask = AllLayers, EQTI triggers = EQTI::UseGlobal);
bool CheckBox(const glm::vec3& center, const glm::vec3& halfExtents,
              const glm::quat& orientation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
              std::uint32_t layerMask = DefaultRaycastLayers, EQTI triggers = EQTI::UseGlobal);
std::vector<Collider*> OverlapSphere(const glm::vec3& position, float radius, std::uint32_t layerMask = AllLayers,
                                     EQTI triggers = EQTI::UseGlobal);

// Default (0, -9.81, 0).
glm::vec3 gravity();
void gravity(const glm::vec3& value);
bool queriesHitTriggers();
void queriesHitTriggers(bool value);
// The layer collision matrix (scene data; edits apply to pairs that meet afterwards).
void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
bool GetIgnoreLayerCollision(int layer1, int layer2);
void SyncTransforms();

} // namespace Physics
} // namespace fen
