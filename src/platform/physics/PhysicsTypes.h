#pragma once
// Value types shared by the Bullet world, its queries, the character motor and the
// components: ids, layers, flags, shape descriptions, hit and event records.
#include "platform/assets/Mesh.h"
#include "platform/assets/TerrainData.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <compare>
#include <cstdint>
#include <functional>
#include <limits>

namespace fen {

// A generation-checked id into the Bullet world; the default (raw 0) is "none". Each kind
// of id is its own type, so a body id cannot be handed over where a collider id is meant,
// and a plain number becomes an id only when written out.
template <class Kind> class PhysicsId {
public:
    constexpr PhysicsId() = default;
    constexpr explicit PhysicsId(std::uint32_t raw) : m_Raw(raw) {}
    constexpr std::uint32_t raw() const { return m_Raw; }
    constexpr explicit operator bool() const { return m_Raw != 0; }
    constexpr auto operator<=>(const PhysicsId&) const = default;

private:
    std::uint32_t m_Raw = 0;
};

using ColliderId = PhysicsId<struct ColliderIdKind>;
using BodyId = PhysicsId<struct BodyIdKind>;

inline constexpr int kPhysicsLayerCount = 32;
// Objects on this layer are skipped by queries that use the default mask.
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
inline constexpr std::uint32_t kDefaultQueryMask = kAllLayers & ~(1u << kIgnoreRaycastLayer);
inline constexpr float kUnlimited = std::numeric_limits<float>::infinity();
// Sizes, radii and masses at or below zero are replaced by this.
inline constexpr float kMinPhysicsSize = 0.001f;

// Whether a query reports trigger colliders. UseGlobal follows the scene setting
// (on by default: the game relies on rays stopping at trigger volumes).
enum class EQueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

// Where the character controller touched something during its last move (bits).
enum ECollisionFlags : int { CollisionNone = 0, CollisionSides = 1, CollisionAbove = 2, CollisionBelow = 4 };

enum class EForceMode { Force = 0, Acceleration = 5, Impulse = 1, VelocityChange = 2 };

// Bits freeze world axes of a body's motion.
enum ERigidbodyConstraints : int {
    RigidbodyConstraintsNone = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};

enum class EShapeType { Box, Sphere, Capsule, ConvexMesh, TriangleMesh, Terrain };

// A collider's geometry in its own frame, before the owner's scale. The capsule runs
// along Y; its height includes both caps (a height below 2 x radius simulates a sphere).
struct ShapeDesc {
    EShapeType type = EShapeType::Box;
    glm::vec3 halfExtents{0.5f};
    float radius = 0.5f;
    float height = 2.0f;
    MeshPtr mesh;
    TerrainDataPtr terrain;

    // Mesh and terrain data compare by object: their contents are not looked at.
    bool operator==(const ShapeDesc&) const = default;
};

// One query hit. For non-convex mesh colliders triangleIndex counts the mesh's triangles
// over all sub-meshes in sub-mesh order; it is -1 for every other shape.
struct QueryHit {
    ColliderId collider;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    int triangleIndex = -1;
};

// A trigger collider and another collider started or stopped overlapping.
struct TriggerEvent {
    ColliderId trigger;
    ColliderId other;
    bool enter = true;
};

// Two solid colliders touched for the first time; relativeSpeed is the length of the
// relative velocity at the first contact point just before the solver separated them.
struct ContactEvent {
    ColliderId a;
    ColliderId b;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f}; // on b, pointing toward a
    glm::vec3 relativeVelocity{0.0f};
    float relativeSpeed = 0.0f;
};

// One collider touched by a character-controller move.
struct ControllerContact {
    ColliderId collider;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    glm::vec3 moveDirection{0.0f};
    float moveLength = 0.0f;
};

} // namespace fen

template <class Kind> struct std::hash<fen::PhysicsId<Kind>> {
    std::size_t operator()(const fen::PhysicsId<Kind>& id) const noexcept {
        return std::hash<std::uint32_t>{}(id.raw());
    }
};
