#pragma once
// Forward declarations of the physics components and services.
namespace fen {
class Collider;
class BoxCollider;
class SphereCollider;
class CapsuleCollider;
class MeshCollider;
class TerrainCollider;
class Terrain;
class Rigidbody;
class CharacterController;
class PhysicsWorld;
class PhysicsScene;
struct RaycastHit;
} // namespace fen
