// BulletWorld's rigid bodies: creation, the compound of their colliders, mass
// properties, pose, velocities and the forces waiting for the next step.
#include "platform/physics/BulletWorldRecords.h"

namespace fen {

using namespace scene_detail;

// ---------------------------------------------------------------- bodies

namespace {
void MakeSafe(BodySettings& s) {
    // Impulses and forces are later divided by the mass, so it must not be zero.
    s.mass = SafePositive(s.mass);
    s.drag = SafeNonNegative(s.drag);
    s.angularDrag = SafeNonNegative(s.angularDrag);
    s.maxAngularVelocity = SafeNonNegative(s.maxAngularVelocity);
    s.layer = std::clamp(s.layer, 0, kPhysicsLayerCount - 1);
}

// The settings that change what the simulation holds, not only how a step treats the body.
bool NeedsRebuild(const BodySettings& a, const BodySettings& b) {
    // Drag and the spin limit are missing here because Step reads them from the record each time.
    return a.mass != b.mass || a.isKinematic != b.isKinematic || a.useGravity != b.useGravity ||
           a.constraints != b.constraints || a.layer != b.layer;
}
} // namespace

BodyId BulletWorld::CreateBody(const BodyDesc& desc) {
    BodyId id = Allocate<BodyId>(m_Bodies, m_FreeBodies);
    BodyRecord& b = *FindBody(id);
    b.desc = desc;
    b.desc.position = SafePoint(desc.position);
    b.desc.rotation = SafeRotation(desc.rotation);
    MakeSafe(b.desc);
    // Bullet needs a shape to compute bounds, even while the body has no colliders. The filter
    // keeps this sphere from touching anything.
    b.placeholder = std::make_unique<btSphereShape>(0.5f);
    btRigidBody::btRigidBodyConstructionInfo info(b.desc.mass, nullptr, b.placeholder.get());
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserIndex2(static_cast<int>(id.raw()));
    // Must come before RebuildBody, which takes the pose from the Bullet body and not from desc.
    b.body->setCenterOfMassTransform(ToBt(b.desc.position, b.desc.rotation));
    RebuildBody(b);
    return id;
}

// The body's colliders survive it: each is left in place as a collider without a body.
void BulletWorld::DestroyBody(BodyId id) {
    BodyRecord* b = FindBody(id);
    if (!b)
        return;
    // Each detach takes its collider off the list (and the records stay where they are).
    while (!b->colliders.empty())
        DetachCollider(b->colliders.back());
    m_Bullet->world.removeRigidBody(b->body.get());
    Release(m_Bodies, m_FreeBodies, id);
}

void BulletWorld::ObjectPoseOfBody(const BodyRecord& b, btTransform& out) const {
    // Bullet's transform sits at the centre of mass along the principal axes, that is object pose
    // * principal. Undoing it gives the object pose: Bullet's x = 3.5 with a centre of mass at 0.5
    // is an object at 3.
    out = b.body->getWorldTransform() * b.principal.inverse();
}

void BulletWorld::AttachCollider(ColliderId collider, BodyId body, const glm::vec3& localPosition,
                                 const glm::quat& localRotation) {
    ColliderRecord* c = Find(collider);
    BodyRecord* b = FindBody(body);
    if (!c || !b)
        return;
    // Also covers attaching to the same body again, which would otherwise list the collider twice.
    if (c->body)
        DetachCollider(collider);
    // Set before the refresh, which derives the attached bit, the owner id and the pose from it.
    c->body = body;
    c->attachPosition = SafePoint(localPosition);
    c->attachRotation = SafeRotation(localRotation);
    b->colliders.push_back(collider);
    RefreshColliderObject(*c);
    RebuildBody(*b);
}

void BulletWorld::DetachCollider(ColliderId collider) {
    ColliderRecord* c = Find(collider);
    if (!c || !c->body)
        return;
    BodyRecord* b = FindBody(c->body);
    if (b) {
        btTransform bodyObject;
        ObjectPoseOfBody(*b, bodyObject);
        // The collider stays where it is in the world: body at x = 10 and attachment at 2 leave it
        // at 12. This must be read before the rebuild below moves the centre of mass.
        btTransform owner = bodyObject * ToBt(c->attachPosition, c->attachRotation);
        c->desc.position = ToGlm(owner.getOrigin());
        c->desc.rotation = ToGlm(owner.getRotation());
        b->colliders.erase(std::remove(b->colliders.begin(), b->colliders.end(), collider), b->colliders.end());
    }
    // With the body cleared, the refresh places the object by the pose just written to desc.
    c->body = {};
    RefreshColliderObject(*c);
    if (b)
        RebuildBody(*b);
}

// Makes the compound, mass properties and flags afresh from the record and the attached colliders,
// keeping the object's pose and a dynamic body's velocity. Callers change the record first and
// then call this.
void BulletWorld::RebuildBody(BodyRecord& b) {
    btRigidBody& body = *b.body;
    btTransform objectPose;
    // Has to be read while principal still belongs to the old compound.
    ObjectPoseOfBody(b, objectPose);
    const btVector3 linear = body.getLinearVelocity(), angular = body.getAngularVelocity();
    if (body.isInWorld())
        m_Bullet->world.removeRigidBody(&body);

    btCompoundShape frame(false);
    std::vector<btScalar>& masses = m_Masses;
    masses.clear();
    b.children.clear();
    for (ColliderId id : b.colliders) {
        const ColliderRecord* c = Find(id);
        // Triggers, disabled colliders and those without a shape add neither mass nor solid
        // contact, though they still follow the body.
        if (!c || !c->desc.enabled || c->desc.isTrigger || !c->built.shape)
            continue;
        btTransform t = ToBt(c->attachPosition, c->attachRotation) * c->shapeLocal;
        frame.addChildShape(t, c->built.shape.get());
        masses.push_back(c->built.volume);
        b.children.push_back(id);
    }
    float volume = 0.0f;
    for (btScalar m : masses)
        volume += m;
    const float mass = b.desc.mass;
    if (volume > 0.0f) {
        // Mass is shared by volume: volumes 1 and 3 with a mass of 8 get 2 and 6.
        for (btScalar& m : masses)
            m = m / volume * mass;
        frame.calculatePrincipalAxisTransform(masses.data(), b.principal, b.inertia);
    } else {
        // Without volume there is nothing to share the mass by and Bullet's calculation would
        // divide by zero, so the centre of mass is put at the object's origin.
        b.principal.setIdentity();
        b.inertia = btVector3(0.1f, 0.1f, 0.1f) * mass;
    }
    // Replaces only the axes; the centre of mass found above stays.
    if (b.inertiaRotation)
        b.principal.setRotation(ToBt(*b.inertiaRotation));
    for (int i = 0; i < 3; ++i)
        b.inertia[i] = std::isfinite(b.inertia[i]) && b.inertia[i] > 1e-6f ? b.inertia[i] : 1e-6f;

    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.children.size()));
    const btTransform toBody = b.principal.inverse();
    // Children move into the centre of mass frame: one at x = 2 with the centre at 0.5 ends at
    // 1.5. Their order must stay that of b.children.
    for (int i = 0; i < frame.getNumChildShapes(); ++i)
        compound->addChildShape(toBody * frame.getChildTransform(i), frame.getChildShape(i));
    body.setCollisionShape(b.children.empty() ? static_cast<btCollisionShape*>(b.placeholder.get()) : compound.get());
    // The old compound dies here, so the body has to point at its new shape already.
    b.compound = std::move(compound);

    // Uses the new principal on the old object pose, so the object stays put while its centre of
    // mass may shift.
    body.setCenterOfMassTransform(objectPose * b.principal);
    // Comes before the adding, since the pair filter reads the user index set in it.
    ApplyBodyFlags(b);
    m_Bullet->world.addRigidBody(&body, 1, -1);
    // Gravity is set by the world on adding; bodies without it keep none.
    if (!b.desc.useGravity || b.desc.isKinematic)
        body.setGravity(btVector3(0, 0, 0));
    body.forceActivationState(DISABLE_DEACTIVATION);
    if (!b.desc.isKinematic) {
        body.setLinearVelocity(linear);
        body.setAngularVelocity(angular);
    }
    // Brings attached colliders to their current attach pose; SetColliderPose counts on this.
    FollowBody(b);
}

void BulletWorld::ApplyBodyFlags(BodyRecord& b) {
    btRigidBody& body = *b.body;
    int flags =
        body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    int bits = kBodyObjectBit | (b.desc.layer & kLayerBits);
    if (b.desc.isKinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        bits |= kKinematicBit;
        // A kinematic body gets zero mass, so no contact can push it; desc.mass keeps the value
        // for when it turns dynamic.
        body.setMassProps(0.0f, btVector3(0, 0, 0));
    } else {
        body.setMassProps(b.desc.mass, b.inertia);
    }
    if (b.children.empty())
        bits |= kEmptyBodyBit;
    // Must follow setMassProps, which marks a body of zero mass as static; writing the flags
    // gathered earlier takes that mark off again.
    body.setCollisionFlags(flags);
    body.setUserIndex(bits);
    body.setFlags(b.desc.useGravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
    const int k = b.desc.constraints;
    body.setLinearFactor(
        btVector3((k & FreezePositionX) ? 0 : 1, (k & FreezePositionY) ? 0 : 1, (k & FreezePositionZ) ? 0 : 1));
    body.setAngularFactor(
        btVector3((k & FreezeRotationX) ? 0 : 1, (k & FreezeRotationY) ? 0 : 1, (k & FreezeRotationZ) ? 0 : 1));
    // Bullet's own damping is off because Step applies drag itself.
    body.setDamping(0.0f, 0.0f);
    // setMassProps changes the local inertia only; this renews the world tensor that ApplyPending
    // multiplies by.
    body.updateInertiaTensor();
}

void BulletWorld::FollowBody(BodyRecord& b) {
    for (ColliderId id : b.colliders)
        if (ColliderRecord* c = Find(id))
            UpdateColliderTransform(*c);
}

void BulletWorld::SetBodyPose(BodyId id, const glm::vec3& position, const glm::quat& rotation) {
    BodyRecord* b = FindBody(id);
    if (!b)
        return;
    // The caller gives the object pose, Bullet wants the centre of mass one. A dynamic body jumps
    // there with its velocity unchanged.
    btTransform t = ToBt(SafePoint(position), SafeRotation(rotation)) * b->principal;
    if (b->desc.isKinematic)
        b->body->setWorldTransform(t); // keeps the last pose, so Bullet sees the kinematic's speed
    else
        b->body->setCenterOfMassTransform(t);
    // Refreshed at once, so queries made before the next step find the body at its new place.
    m_Bullet->world.updateSingleAabb(b->body.get());
    FollowBody(*b);
}

void BulletWorld::BodyPose(BodyId id, glm::vec3& outPosition, glm::quat& outRotation) const {
    const BodyRecord* b = FindBody(id);
    if (!b) {
        outPosition = glm::vec3(0.0f);
        outRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        return;
    }
    btTransform t;
    ObjectPoseOfBody(*b, t);
    outPosition = ToGlm(t.getOrigin());
    outRotation = glm::normalize(ToGlm(t.getRotation()));
}

glm::vec3 BulletWorld::BodyCenterOfMass(BodyId id) const {
    const BodyRecord* b = FindBody(id);
    return b ? ToGlm(b->body->getCenterOfMassPosition()) : glm::vec3(0.0f);
}

std::optional<BodyState> BulletWorld::ReadBody(BodyId id) const {
    const BodyRecord* b = FindBody(id);
    if (!b)
        return std::nullopt;
    BodyState state;
    static_cast<BodySettings&>(state) = b->desc;
    // Read from Bullet, so pushes still waiting for the next step are not in it.
    state.velocity = ToGlm(b->body->getLinearVelocity());
    state.angularVelocity = ToGlm(b->body->getAngularVelocity());
    state.inertiaRotation = glm::normalize(ToGlm(b->principal.getRotation()));
    return state;
}

bool BulletWorld::ModifyBody(BodyId id, const std::function<void(BodyState&)>& edit) {
    BodyRecord* b = FindBody(id);
    if (!b)
        return false;
    const BodyState before = *ReadBody(id);
    // Motion is written back only where it differs from before, so an edit of other settings
    // leaves it alone.
    BodyState s = before;
    edit(s);
    MakeSafe(s);
    BodySettings& now = b->desc;
    bool rebuild = NeedsRebuild(s, now);
    now = s;
    if (s.inertiaRotation != before.inertiaRotation) {
        // From here on each rebuild uses this turn in place of the axes found from the colliders.
        b->inertiaRotation = SafeRotation(s.inertiaRotation);
        rebuild = true;
    }
    // Comes before the velocity writes, as the rebuild puts the old velocities back.
    if (rebuild)
        RebuildBody(*b);
    // Kinematic bodies move by their pose only.
    if (b->desc.isKinematic)
        return true;
    if (s.velocity != before.velocity)
        b->body->setLinearVelocity(ToBt(SafePoint(s.velocity)));
    if (s.angularVelocity != before.angularVelocity) {
        glm::vec3 w = SafePoint(s.angularVelocity);
        const float len = glm::length(w);
        // With a limit of 7, a spin of 14 is halved and keeps its axis.
        if (len > b->desc.maxAngularVelocity && len > 0.0f)
            w *= b->desc.maxAngularVelocity / len;
        b->body->setAngularVelocity(ToBt(w));
    }
    return true;
}

void* BulletWorld::UserOf(BodyId id) const {
    const BodyRecord* b = FindBody(id);
    return b ? b->desc.user : nullptr;
}

void BulletWorld::AddForce(BodyId id, const glm::vec3& force, EForceMode mode) {
    BodyRecord* b = FindBody(id);
    if (!b || b->desc.isKinematic || !Finite(force))
        return;
    // Sums the push until ApplyPending. For mass 2 and dt 0.02, a Force of 10 adds 0.1 to the
    // speed, an Impulse of 10 adds 5.
    switch (mode) {
    case EForceMode::Force: b->force += force; break;
    case EForceMode::Acceleration: b->acceleration += force; break;
    case EForceMode::Impulse: b->deltaV += force / b->desc.mass; break;
    case EForceMode::VelocityChange: b->deltaV += force; break;
    }
}

void BulletWorld::AddTorque(BodyId id, const glm::vec3& torque, EForceMode mode) {
    BodyRecord* b = FindBody(id);
    if (!b || b->desc.isKinematic || !Finite(torque))
        return;
    switch (mode) {
    case EForceMode::Force: b->torque += torque; break;
    case EForceMode::Acceleration: b->angularAcceleration += torque; break;
    // Kept apart from deltaW because it has yet to go through the inverse inertia, which depends
    // on how the body is turned at the step.
    case EForceMode::Impulse: b->angularImpulse += torque; break;
    case EForceMode::VelocityChange: b->deltaW += torque; break;
    }
}

void BulletWorld::AddForceAtPosition(BodyId id, const glm::vec3& force, const glm::vec3& position, EForceMode mode) {
    // Both vectors are checked first, so a bad position cannot leave the push without its torque.
    BodyRecord* b = FindBody(id);
    if (!b || b->desc.isKinematic || !Finite(force) || !Finite(position))
        return;
    AddForce(id, force, mode);
    // A force of (0, 10, 0) applied 1 along x from the centre of mass gives a torque of (0, 0,
    // 10).
    AddTorque(id, glm::cross(position - BodyCenterOfMass(id), force), mode);
}

void BulletWorld::AddExplosionForce(BodyId id, float force, const glm::vec3& center, float radius,
                                    float upwardsModifier, EForceMode mode) {
    BodyRecord* b = FindBody(id);
    if (!b || b->desc.isKinematic || !std::isfinite(force) || !Finite(center) || !std::isfinite(radius) ||
        !std::isfinite(upwardsModifier))
        return;
    const glm::vec3 com = BodyCenterOfMass(id);
    const float distance = glm::length(com - center);
    if (radius > 0.0f && distance > radius)
        return;
    // Force 100 with radius 10 at distance 4 gives 60. The upwards modifier changes the direction
    // below but not this strength.
    const float strength = radius > 0.0f ? force * (1.0f - distance / radius) : force;
    glm::vec3 dir = com - (center - glm::vec3(0.0f, upwardsModifier, 0.0f));
    float len = glm::length(dir);
    // At the centre itself there is no direction to normalise, so the push goes straight up.
    dir = len > 1e-6f ? dir / len : glm::vec3(0.0f, 1.0f, 0.0f);
    AddForce(id, dir * strength, mode);
}

// ---------------------------------------------------------------- stepping

void BulletWorld::ApplyPending(BodyRecord& b, float dt) {
    btRigidBody& body = *b.body;
    if (!b.desc.isKinematic) {
        const glm::vec3 linFactor = ToGlm(body.getLinearFactor()), angFactor = ToGlm(body.getAngularFactor());
        glm::vec3 v = ToGlm(body.getLinearVelocity());
        // The factors are 0 on frozen axes, so pushes add no speed there.
        v += (b.deltaV + (b.force / b.desc.mass + b.acceleration) * dt) * linFactor;
        glm::vec3 w = ToGlm(body.getAngularVelocity());
        const btMatrix3x3& invI = body.getInvInertiaTensorWorld();
        // Torque and angular impulse go through the inertia; the other two are changes of spin
        // already.
        w += (Mul(invI, b.angularImpulse + b.torque * dt) + b.deltaW + b.angularAcceleration * dt) * angFactor;
        float wl = glm::length(w);
        if (wl > b.desc.maxAngularVelocity && wl > 0.0f)
            w *= b.desc.maxAngularVelocity / wl;
        body.setLinearVelocity(ToBt(v));
        body.setAngularVelocity(ToBt(w));
        // Bullet adds gravity inside the step, so it is counted in here for the contact events: a
        // body at rest has -0.196 on y for dt 0.02 at 9.81.
        b.preVelocity = v + (b.desc.useGravity ? m_Gravity * dt * linFactor : glm::vec3(0.0f));
        b.preAngular = w;
    } else {
        b.preVelocity = ToGlm(body.getLinearVelocity());
        b.preAngular = ToGlm(body.getAngularVelocity());
    }
    b.preCom = ToGlm(body.getCenterOfMassPosition());
    // Cleared for kinematic bodies too, so a push acts in one step and does not wait for a later
    // change to dynamic.
    b.force = b.acceleration = b.deltaV = glm::vec3(0.0f);
    b.torque = b.angularAcceleration = b.angularImpulse = b.deltaW = glm::vec3(0.0f);
}

} // namespace fen
