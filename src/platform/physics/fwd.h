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
class PhysicsSystem;
class BulletWorld;
struct RaycastHit;
} // namespace fen
