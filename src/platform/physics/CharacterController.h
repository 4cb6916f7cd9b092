#pragma once
// The capsule character controller component: moves its object by a displacement with
// move-and-slide (see CharacterMotor), and tells the object's components about every
// collider it touched through OnControllerHit, inside Move.
//
// Height and radius read back as set, even when the height is below twice the radius;
// the capsule simulated then is a sphere. The object's scale does not scale it.
#include "platform/physics/CharacterMotor.h"
#include "platform/physics/Collider.h"

#include <memory>

namespace fen {

class CharacterController : public Collider {
public:
    ~CharacterController() override;
    static void Reflect(TypeBuilder<CharacterController>& t);

    float height() const { return m_Height; }
    void height(float value);
    float radius() const { return m_Radius; }
    void radius(float value);
    glm::vec3 center() const { return m_Center; }
    void center(const glm::vec3& value);
    float stepOffset() const { return m_StepOffset; }
    void stepOffset(float value);
    float slopeLimit() const { return m_SlopeLimit; }
    void slopeLimit(float value);
    float skinWidth() const { return m_SkinWidth; }
    void skinWidth(float value);
    float minMoveDistance() const { return m_MinMoveDistance; }
    void minMoveDistance(float value);

    // Returns the ECollisionFlags of this move. Does nothing while disabled, or when called
    // again from one of its own hit callbacks.
    int Move(const glm::vec3& motion);
    bool isGrounded() const { return (m_Flags & CollisionBelow) != 0; }
    int collisionFlags() const { return m_Flags; }
    // Displacement of the last move over its frame time.
    glm::vec3 velocity() const { return m_Velocity; }

    bool Describe(ShapeDesc& outShape, glm::vec3& outCenter, glm::quat& outRotation) override;

protected:
    ColliderId CreateBackend(BulletWorld& world) override;
    void DestroyBackend(BulletWorld& world) override;
    void PlaceBackend(BulletWorld& world, const glm::vec3& position, const glm::quat& rotation) override;
    void RefreshBackend(BulletWorld& world) override;

private:
    CharacterMotorSettings Settings();
    template <class T> void Change(T& field, const T& value);
    void SettingsChanged();

    float m_Height = 2.0f;
    float m_Radius = 0.5f;
    glm::vec3 m_Center{0.0f};
    float m_StepOffset = 0.3f;
    float m_SlopeLimit = 45.0f;
    float m_SkinWidth = 0.08f;
    float m_MinMoveDistance = 0.001f;
    int m_Flags = CollisionNone;
    glm::vec3 m_Velocity{0.0f};
    std::unique_ptr<CharacterMotor> m_Motor;
    std::unique_ptr<CharacterMotor> m_Retired;
    bool m_Moving = false;
};

} // namespace fen
