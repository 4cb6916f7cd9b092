/*
 * Connects a game object to a CharacterMotor that does the collision work. The motor exists
 * between CreateBackend and DestroyBackend; setting changes are pushed to it, and Move copies its
 * resulting position, flags and velocity back to the component and transform. Hit callbacks run in
 * the middle of Move and may destroy the backend, so m_Moving and m_Retired keep the motor alive
 * until Move has finished with it.
 */
#include "platform/physics/CharacterController.h"

#include "platform/core/GameObject.h"
#include "platform/core/PhysicsEvents.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsEventsDelivery.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

namespace fen {

CharacterController::~CharacterController() = default;

void CharacterController::Reflect(TypeBuilder<CharacterController>& t) {
    t.Field("height", &CharacterController::m_Height)
        .Field("radius", &CharacterController::m_Radius)
        .Field("center", &CharacterController::m_Center)
        .Field("stepOffset", &CharacterController::m_StepOffset)
        .Field("slopeLimit", &CharacterController::m_SlopeLimit)
        .Field("skinWidth", &CharacterController::m_SkinWidth)
        .Field("minMoveDistance", &CharacterController::m_MinMoveDistance);
}

// Setting the value it already has rebuilds nothing (code may set a size every frame).
template <class T> void CharacterController::Change(T& field, const T& value) {
    if (field == value)
        return;
    field = value;
    SettingsChanged();
}

void CharacterController::height(float value) { Change(m_Height, value); }
void CharacterController::radius(float value) { Change(m_Radius, value); }
void CharacterController::center(const glm::vec3& value) { Change(m_Center, value); }
void CharacterController::stepOffset(float value) { Change(m_StepOffset, value); }
void CharacterController::slopeLimit(float value) { Change(m_SlopeLimit, value); }
void CharacterController::skinWidth(float value) { Change(m_SkinWidth, value); }
void CharacterController::minMoveDistance(float value) { Change(m_MinMoveDistance, value); }

// Without a motor there is nothing to update; CreateBackend reads the current fields when it makes
// one.
void CharacterController::SettingsChanged() {
    if (m_Motor)
        m_Motor->SetSettings(Settings());
}

CharacterMotorSettings CharacterController::Settings() {
    CharacterMotorSettings s;
    s.height = Positive(m_Height, "height");
    s.radius = Positive(m_Radius, "radius");
    s.center = m_Center;
    s.stepOffset = m_StepOffset;
    s.slopeLimit = m_SlopeLimit;
    s.skinWidth = m_SkinWidth;
    s.minMoveDistance = m_MinMoveDistance;
    s.layer = gameObject().layer();
    return s;
}

// Describes the capsule without the skin, which the motor adds to its sweep shape alone.
bool CharacterController::Describe(ShapeDesc& outShape, glm::vec3& outCenter, glm::quat& outRotation) {
    outShape.type = EShapeType::Capsule;
    outShape.radius = Positive(m_Radius, "radius");
    outShape.height = Positive(m_Height, "height");
    outCenter = m_Center;
    outRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return true;
}

// The motor creates its own collider in the world, and its destructor removes it, so the returned
// id is valid as long as the motor lives.
ColliderId CharacterController::CreateBackend(BulletWorld& world) {
    m_Motor = std::make_unique<CharacterMotor>(world, transform().position(), Settings(), gameObject().name(), this);
    return m_Motor->collider();
}

void CharacterController::DestroyBackend(BulletWorld&) {
    // Switched off from one of its own hit callbacks: the motor finishes the move first.
    if (m_Moving)
        m_Retired = std::move(m_Motor);
    // After the move above m_Motor is already empty. Otherwise this destroys the motor and its
    // collider at once.
    m_Motor.reset();
}

void CharacterController::PlaceBackend(BulletWorld&, const glm::vec3& position, const glm::quat&) {
    if (m_Motor)
        m_Motor->SetPosition(position);
}

void CharacterController::RefreshBackend(BulletWorld&) { SettingsChanged(); }

int CharacterController::Move(const glm::vec3& motion) {
    PhysicsSystem* w = physics();
    if (!m_Motor || !w || m_Moving)
        return CollisionNone;
    // Brings pending transform changes into the physics world before the sweep, so the move starts
    // from current places.
    w->SyncTransforms();
    // Kept as a raw pointer because a callback may empty m_Motor; m_Retired then owns the same
    // object.
    CharacterMotor* motor = m_Motor.get();
    m_Moving = true;
    const int flags = motor->Move(motion, Time::deltaTime(), [this, w](const ControllerContact& c) {
        // A contact whose collider has no component is not reported.
        Collider* other = w->ColliderFor(c.collider);
        if (!other)
            return;
        ControllerHit hit;
        hit.controller = this;
        hit.collider = other;
        hit.gameObject = &other->gameObject();
        hit.rigidbody = other->attachedRigidbody();
        hit.point = c.point;
        hit.normal = c.normal;
        hit.moveDirection = c.moveDirection;
        hit.moveLength = c.moveLength;
        PhysicsEventsDelivery::ToObject(gameObject(), [&hit](Component& target) { target.OnControllerHit(hit); });
    });
    m_Moving = false;
    // Set after the callbacks, so inside OnControllerHit isGrounded and velocity still describe
    // the previous move.
    m_Flags = flags;
    m_Velocity = motor->velocity();
    transform().position(motor->position());
    // Frees a motor retired during the move, so it must come after the last use of the pointer.
    m_Retired.reset();
    // Checked again because a callback may have changed which physics system this component
    // belongs to.
    if (physics() == w)
        w->MarkSynced(*this);
    return flags;
}

} // namespace fen
