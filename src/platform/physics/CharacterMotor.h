#pragma once
// A capsule character controller on the Bullet world: kinematic move-and-slide with
// convex sweeps (step up, slide sideways, step down), slope limit, skin width and
// collision flags. The capsule stands upright whatever the owner's rotation.
//
// The swept capsule is the controller's capsule grown by the skin width, so the capsule
// rests one skin width (plus a millimetre) from what it touches, the same height every
// time. Ground steeper than the slope limit is not ground: the controller slides down it.
#include "platform/physics/PhysicsTypes.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class btCapsuleShape;

namespace fen {

class BulletWorld;

struct CharacterMotorSettings {
    float height = 2.0f;
    float radius = 0.5f;
    glm::vec3 center{0.0f};
    float stepOffset = 0.3f;
    float slopeLimit = 45.0f; // degrees
    float skinWidth = 0.08f;
    float minMoveDistance = 0.0f;
    int layer = 0;
};

class CharacterMotor {
public:
    using HitCallback = std::function<void(const ControllerContact&)>;

    CharacterMotor(BulletWorld& world, const glm::vec3& position, const CharacterMotorSettings& settings = {},
                   const std::string& name = {}, void* user = nullptr);
    ~CharacterMotor();
    CharacterMotor(const CharacterMotor&) = delete;
    CharacterMotor& operator=(const CharacterMotor&) = delete;

    // Values read back as set; the simulated capsule uses positive sizes and caps a
    // height below 2 x radius to a sphere.
    const CharacterMotorSettings& settings() const { return m_Settings; }
    void SetSettings(const CharacterMotorSettings& settings);

    // The owner's position (the capsule's centre is position + center).
    glm::vec3 position() const { return m_Position; }
    void SetPosition(const glm::vec3& position);
    void SetEnabled(bool enabled);

    // Moves by displacement; dt only scales the reported velocity. onHit runs for each
    // collider touched (once per collider), before Move returns and before the flags,
    // grounded state and velocity change.
    int Move(const glm::vec3& displacement, float dt, const HitCallback& onHit = {});

    int collisionFlags() const { return m_Flags; }
    bool isGrounded() const { return (m_Flags & CollisionBelow) != 0; }
    glm::vec3 velocity() const { return m_Velocity; }
    ColliderId collider() const { return m_Collider; }

private:
    struct Sweep {
        bool hit = false;
        float distance = 0.0f;
        glm::vec3 point{0.0f};
        glm::vec3 normal{0.0f};
        ColliderId collider;
    };

    Sweep Cast(const glm::vec3& from, const glm::vec3& delta) const;
    void Recover(glm::vec3& center) const;
    bool OnWalkableEdge(const Sweep& s, float cosLimit, float maxEdgeHeight) const;
    void SlideSide(glm::vec3& center, const glm::vec3& move, int& flags,
                   std::vector<ControllerContact>& contacts) const;
    // True when it slid on ground too steep to stand on.
    bool SlideDown(glm::vec3& center, float distance, float maxEdgeHeight, int& flags,
                   std::vector<ControllerContact>& contacts) const;
    // One up, side and down sequence; false when a step-up ended on steep ground.
    bool Pass(glm::vec3& center, const glm::vec3& disp, float step, int& flags,
              std::vector<ControllerContact>& contacts) const;
    void RebuildShapes();
    void UpdateCollider();

    BulletWorld& m_World;
    CharacterMotorSettings m_Settings;
    ColliderId m_Collider;
    std::unique_ptr<btCapsuleShape> m_SweepShape;
    glm::vec3 m_Position{0.0f};
    glm::vec3 m_Velocity{0.0f};
    int m_Flags = CollisionNone;
    // The contacts of the move in progress and of its flat alternative, kept between moves
    // so that a move allocates nothing once they have grown.
    std::vector<ControllerContact> m_Contacts;
    std::vector<ControllerContact> m_FlatContacts;
    float m_Radius = 0.5f;
    float m_Height = 2.0f;
};

} // namespace fen
