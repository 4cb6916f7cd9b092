#include "platform/physics/Rigidbody.h"

#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"

#include <cmath>
#include <sstream>

namespace fen {

Rigidbody::~Rigidbody() {
    if (m_World)
        m_World->Unregister(*this);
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
    if (std::isfinite(m_Mass) && m_Mass > 0.0f)
        return m_Mass;
    if (!m_Reported) {
        m_Reported = true;
        std::ostringstream text;
        text << "Rigidbody on \"" << gameObject().name() << "\": mass " << m_Mass << " is not positive; using " << kMinPhysicsSize;
        Log::Warning(text.str());
    }
    return kMinPhysicsSize;
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Get(engine()).Register(*this);
}

void Rigidbody::OnDisable() {
    if (m_World)
        m_World->Unregister(*this);
}

#define FEN_SCENE (m_World ? &m_World->scene() : nullptr)

void Rigidbody::mass(float value) {
    m_Mass = value;
    if (auto* s = FEN_SCENE)
        s->SetBodyMass(m_Id, CheckedMass());
}

void Rigidbody::drag(float value) {
    m_Drag = value;
    if (auto* s = FEN_SCENE)
        s->SetBodyDrag(m_Id, m_Drag, m_AngularDrag);
}

void Rigidbody::angularDrag(float value) {
    m_AngularDrag = value;
    if (auto* s = FEN_SCENE)
        s->SetBodyDrag(m_Id, m_Drag, m_AngularDrag);
}

void Rigidbody::useGravity(bool value) {
    m_UseGravity = value;
    if (auto* s = FEN_SCENE)
        s->SetBodyUseGravity(m_Id, value);
}

void Rigidbody::isKinematic(bool value) {
    m_IsKinematic = value;
    if (auto* s = FEN_SCENE)
        s->SetBodyKinematic(m_Id, value);
}

void Rigidbody::constraints(int value) {
    m_Constraints = value;
    if (auto* s = FEN_SCENE)
        s->SetBodyConstraints(m_Id, value);
}

void Rigidbody::maxAngularVelocity(float value) {
    m_MaxAngularVelocity = value;
    if (auto* s = FEN_SCENE)
        s->SetBodyMaxAngularVelocity(m_Id, value);
}

glm::vec3 Rigidbody::velocity() const { return m_World ? m_World->scene().BodyVelocity(m_Id) : m_PendingVelocity; }

void Rigidbody::velocity(const glm::vec3& value) {
    if (auto* s = FEN_SCENE)
        s->SetBodyVelocity(m_Id, value);
    else
        m_PendingVelocity = value;
}

glm::vec3 Rigidbody::angularVelocity() const { return m_World ? m_World->scene().BodyAngularVelocity(m_Id) : m_PendingAngular; }

void Rigidbody::angularVelocity(const glm::vec3& value) {
    if (auto* s = FEN_SCENE)
        s->SetBodyAngularVelocity(m_Id, value);
    else
        m_PendingAngular = value;
}

glm::quat Rigidbody::inertiaTensorRotation() const {
    return m_World ? m_World->scene().BodyInertiaRotation(m_Id) : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

void Rigidbody::inertiaTensorRotation(const glm::quat& value) {
    if (auto* s = FEN_SCENE)
        s->SetBodyInertiaRotation(m_Id, value);
}

glm::vec3 Rigidbody::worldCenterOfMass() const {
    if (!m_World)
        return transform().position();
    m_World->SyncTransforms();
    return m_World->scene().BodyCenterOfMass(m_Id);
}

void Rigidbody::AddForce(const glm::vec3& force, EForceMode mode) {
    if (auto* s = FEN_SCENE)
        s->AddForce(m_Id, force, mode);
}

void Rigidbody::AddRelativeForce(const glm::vec3& force, EForceMode mode) { AddForce(transform().TransformDirection(force), mode); }

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, EForceMode mode) {
    if (!m_World)
        return;
    m_World->SyncTransforms();
    m_World->scene().AddForceAtPosition(m_Id, force, position, mode);
}

void Rigidbody::AddTorque(const glm::vec3& torque, EForceMode mode) {
    if (auto* s = FEN_SCENE)
        s->AddTorque(m_Id, torque, mode);
}

void Rigidbody::AddRelativeTorque(const glm::vec3& torque, EForceMode mode) { AddTorque(transform().TransformDirection(torque), mode); }

void Rigidbody::AddExplosionForce(float explosionForce, const glm::vec3& explosionPosition, float explosionRadius,
                                  float upwardsModifier, EForceMode mode) {
    if (!m_World)
        return;
    m_World->SyncTransforms();
    m_World->scene().AddExplosionForce(m_Id, explosionForce, explosionPosition, explosionRadius, upwardsModifier, mode);
}

#undef FEN_SCENE

} // namespace fen
