#pragma once
// What the physics layer hands to components' contact hooks. The physics module
// defines Collider and Rigidbody; the core only passes these records along.
#include <glm/vec3.hpp>

namespace fen {

class Collider;
class Rigidbody;
class Transform;
class GameObject;
class CharacterController;

struct ContactPoint {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
};

struct Collision {
    Collider* collider = nullptr;   // the other collider
    Rigidbody* rigidbody = nullptr; // the other body, if any
    GameObject* gameObject = nullptr;
    glm::vec3 relativeVelocity{0.0f};
    ContactPoint contact;
    float relativeSpeed() const;
};

struct ControllerHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Rigidbody* rigidbody = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    glm::vec3 moveDirection{0.0f};
    float moveLength = 0.0f;
};

} // namespace fen
