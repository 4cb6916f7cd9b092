#pragma once
// Forward declarations of the engine core, so headers include little.
namespace fen {
class Object;
class GameObject;
class Component;
class Behaviour;
class Transform;
class Engine;
class EngineSystem;
class Collider;
struct Collision;
struct ControllerHit;
class Routine;
class TypeInfo;
template <class T> class Handle;
} // namespace fen
