#pragma once
// A rigid body: the colliders on its object and its children move with it. Dynamic
// bodies are moved by the simulation and write their pose back to the transform;
// kinematic ones follow their transform and push dynamic ones.
#include "platform/core/Component.h"
#include "platform/physics/PhysicsTypes.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace fen {

template <class T> class TypeBuilder;
class PhysicsSystem;
struct BodyState;

class Rigidbody : public Component {
public:
    ~Rigidbody() override;
    static void Reflect(TypeBuilder<Rigidbody>& t);

    // A mass at or below zero is reported once with the object's name and replaced by a
    // small positive one; the value reads back as set.
    float mass() const { return m_Mass; }
    void mass(float value);
    float drag() const { return m_Drag; }
    void drag(float value);
    float angularDrag() const { return m_AngularDrag; }
    void angularDrag(float value);
    bool useGravity() const { return m_UseGravity; }
    void useGravity(bool value);
    bool isKinematic() const { return m_IsKinematic; }
    void isKinematic(bool value);
    // ERigidbodyConstraints bits.
    int constraints() const { return m_Constraints; }
    void constraints(int value);
    float maxAngularVelocity() const { return m_MaxAngularVelocity; }
    void maxAngularVelocity(float value);

    glm::vec3 velocity() const;
    void velocity(const glm::vec3& value);
    // Radians per second; capped by maxAngularVelocity.
    glm::vec3 angularVelocity() const;
    void angularVelocity(const glm::vec3& value);
    glm::quat inertiaTensorRotation() const;
    void inertiaTensorRotation(const glm::quat& value);
    glm::vec3 worldCenterOfMass() const;

    // Forces act at the next physics step (after velocities written before it).
    void AddForce(const glm::vec3& force, EForceMode mode = EForceMode::Force);
    // In the body's own axes.
    void AddRelativeForce(const glm::vec3& force, EForceMode mode = EForceMode::Force);
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, EForceMode mode = EForceMode::Force);
    void AddTorque(const glm::vec3& torque, EForceMode mode = EForceMode::Force);
    void AddRelativeTorque(const glm::vec3& torque, EForceMode mode = EForceMode::Force);
    // Falls off linearly to zero at the radius (none for radius 0); pushes from the
    // centre, moved down by upwardsModifier, toward the centre of mass.
    void AddExplosionForce(float explosionForce, const glm::vec3& explosionPosition, float explosionRadius,
                           float upwardsModifier = 0.0f, EForceMode mode = EForceMode::Force);

    BodyId physicsId() const { return m_Id; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;
    float CheckedMass();
    // Edits the body in the world; nothing while the body is not in one.
    void ModifyBody(const std::function<void(BodyState&)>& edit);
    std::optional<BodyState> Read() const;

    float m_Mass = 1.0f;
    float m_Drag = 0.0f;
    float m_AngularDrag = 0.05f;
    bool m_UseGravity = true;
    bool m_IsKinematic = false;
    int m_Constraints = RigidbodyConstraintsNone;
    float m_MaxAngularVelocity = 7.0f;
    // Written before the body exists; handed over when it is created.
    glm::vec3 m_PendingVelocity{0.0f};
    glm::vec3 m_PendingAngular{0.0f};

    BodyId m_Id;
    PhysicsSystem* m_Physics = nullptr;
    std::uint64_t m_SyncedVersion = 0;
    int m_SyncedLayer = 0;
    bool m_Reported = false;
};

} // namespace fen
