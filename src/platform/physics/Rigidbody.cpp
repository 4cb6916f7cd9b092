/*
 * Keeps a body's settings in its own fields and mirrors them into the physics world while the
 * component is registered there. Enabling registers the body, which builds the world's copy from
 * the fields; disabling or destroying removes it. Setters store the value first and then edit the
 * live body, so a change made while disabled takes effect at the next registration. Velocities
 * work differently: the live body holds them while it exists, and the pending fields hold them
 * otherwise.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsSystem.h"

#include <cmath>
#include <sstream>

namespace fen {

Rigidbody::~Rigidbody() {
    // Null after OnDisable has unregistered the body or the world has been destroyed, so the
    // removal runs at most once.
    if (m_Physics)
        m_Physics->Unregister(*this, false);
}

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& t) {
    t.Field("mass", &Rigidbody::m_Mass)
        .Field("drag", &Rigidbody::m_Drag)
        .Field("angularDrag", &Rigidbody::m_AngularDrag)
        .Field("useGravity", &Rigidbody::m_UseGravity)
        .Field("isKinematic", &Rigidbody::m_IsKinematic)
        .Field("constraints", &Rigidbody::m_Constraints)
        .Field("maxAngularVelocity", &Rigidbody::m_MaxAngularVelocity);
}

float Rigidbody::CheckedMass() {
    // The finite test also turns away infinity, which would pass the comparison alone. A mass of
    // -2 or NaN gives 0.001 while m_Mass keeps what was set.
    if (std::isfinite(m_Mass) && m_Mass > 0.0f)
        return m_Mass;
    // The flag is not reset here, so a second bad value on the same component is replaced
    // silently.
    if (!m_Reported) {
        m_Reported = true;
        std::ostringstream text;
        text << "Rigidbody on \"" << gameObject().name() << "\": mass " << m_Mass << " is not positive; using "
             << kMinPhysicsSize;
        Log::Warning(text.str());
    }
    return kMinPhysicsSize;
}

void Rigidbody::OnEnable() { PhysicsSystem::Get(engine()).Register(*this); }

void Rigidbody::OnDisable() {
    if (m_Physics)
        m_Physics->Unregister(*this);
}

void Rigidbody::ModifyBody(const std::function<void(BodyState&)>& edit) {
    if (m_Physics)
        m_Physics->bullet().ModifyBody(m_Id, edit);
}

void Rigidbody::mass(float value) {
    m_Mass = value;
    // The check runs inside the edit, so a bad mass set while disabled is reported only when
    // registration calls CheckedMass.
    ModifyBody([this](BodyState& s) { s.mass = CheckedMass(); });
}

void Rigidbody::drag(float value) {
    m_Drag = value;
    ModifyBody([value](BodyState& s) { s.drag = value; });
}

void Rigidbody::angularDrag(float value) {
    m_AngularDrag = value;
    ModifyBody([value](BodyState& s) { s.angularDrag = value; });
}

void Rigidbody::useGravity(bool value) {
    m_UseGravity = value;
    ModifyBody([value](BodyState& s) { s.useGravity = value; });
}

void Rigidbody::isKinematic(bool value) {
    // PhysicsSystem::WriteBack reads this field to decide whether the simulated pose goes to the
    // transform, so it must change together with the body's flag.
    m_IsKinematic = value;
    ModifyBody([value](BodyState& s) { s.isKinematic = value; });
}

void Rigidbody::constraints(int value) {
    m_Constraints = value;
    ModifyBody([value](BodyState& s) { s.constraints = value; });
}

void Rigidbody::maxAngularVelocity(float value) {
    m_MaxAngularVelocity = value;
    ModifyBody([value](BodyState& s) { s.maxAngularVelocity = value; });
}

std::optional<BodyState> Rigidbody::Read() const {
    return m_Physics ? m_Physics->bullet().ReadBody(m_Id) : std::nullopt;
}

glm::vec3 Rigidbody::velocity() const {
    const std::optional<BodyState> s = Read();
    return s ? s->velocity : m_PendingVelocity;
}

void Rigidbody::velocity(const glm::vec3& value) {
    // Unregistering copies the live velocities into the pending fields and registering applies
    // them, so a body disabled at 3 units per second resumes at 3 unless this setter replaces it
    // meanwhile.
    if (m_Physics)
        ModifyBody([&value](BodyState& s) { s.velocity = value; });
    else
        m_PendingVelocity = value;
}

glm::vec3 Rigidbody::angularVelocity() const {
    const std::optional<BodyState> s = Read();
    return s ? s->angularVelocity : m_PendingAngular;
}

void Rigidbody::angularVelocity(const glm::vec3& value) {
    if (m_Physics)
        ModifyBody([&value](BodyState& s) { s.angularVelocity = value; });
    else
        m_PendingAngular = value;
}

glm::quat Rigidbody::inertiaTensorRotation() const {
    const std::optional<BodyState> s = Read();
    return s ? s->inertiaRotation : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

void Rigidbody::inertiaTensorRotation(const glm::quat& value) {
    // No field keeps this value: outside a world the write is dropped and the getter returns
    // identity.
    ModifyBody([&value](BodyState& s) { s.inertiaRotation = value; });
}

glm::vec3 Rigidbody::worldCenterOfMass() const {
    if (!m_Physics)
        return transform().position();
    // Brings in transform moves made by code since the last look, which the body's pose would
    // otherwise lack.
    m_Physics->SyncTransforms();
    return m_Physics->bullet().BodyCenterOfMass(m_Id);
}

void Rigidbody::AddForce(const glm::vec3& force, EForceMode mode) {
    if (m_Physics)
        m_Physics->bullet().AddForce(m_Id, force, mode);
}

void Rigidbody::AddRelativeForce(const glm::vec3& force, EForceMode mode) {
    // The direction is turned to world axes at the time of the call; turning the object afterwards
    // does not redirect the force.
    AddForce(transform().TransformDirection(force), mode);
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, EForceMode mode) {
    if (!m_Physics)
        return;
    // The turning effect depends on where the body is relative to the point, so its pose must be
    // current first; AddForce takes no point and skips this.
    m_Physics->SyncTransforms();
    m_Physics->bullet().AddForceAtPosition(m_Id, force, position, mode);
}

void Rigidbody::AddTorque(const glm::vec3& torque, EForceMode mode) {
    if (m_Physics)
        m_Physics->bullet().AddTorque(m_Id, torque, mode);
}

void Rigidbody::AddRelativeTorque(const glm::vec3& torque, EForceMode mode) {
    AddTorque(transform().TransformDirection(torque), mode);
}

void Rigidbody::AddExplosionForce(float explosionForce, const glm::vec3& explosionPosition, float explosionRadius,
                                  float upwardsModifier, EForceMode mode) {
    if (!m_Physics)
        return;
    m_Physics->SyncTransforms();
    m_Physics->bullet().AddExplosionForce(m_Id, explosionForce, explosionPosition, explosionRadius, upwardsModifier,
                                          mode);
}

} // namespace fen
