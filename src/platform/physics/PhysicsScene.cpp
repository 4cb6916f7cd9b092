/*
 * Runs rigid bodies and colliders on a Bullet world and reports contacts that began and trigger
 * overlaps that began or ended. Callers hold packed ids that resolve to reusable records. A
 * collider has its own Bullet object for queries and triggers, while a body collides through a
 * compound built from its attached, enabled, non-trigger shapes; changes to shape or mass rebuild
 * that compound. Forces wait on the body record until Step, which applies them, runs Bullet, adds
 * drag, moves attached colliders along and compares touching pairs with those of the step before.
 */
#include "platform/physics/PhysicsScene.h"

#include "platform/physics/BulletConvert.h"

#include <btBulletDynamicsCommon.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace fen {

// The order of the members matters: the world takes pointers to the four above it, so it has to be
// built last and destroyed first.
struct BulletParts {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
};

// The wanted state (desc) beside the Bullet objects made from it. While body is 0 the pose in desc
// applies; once attached, the attach pose in the body's object frame takes over and the one in
// desc goes stale until DetachCollider writes it back.
struct PhysicsScene::ColliderRecord {
    std::uint32_t generation = 1;
    bool alive = false;
    ColliderDesc desc;
    BuiltShape built;
    std::unique_ptr<btCollisionObject> object;
    bool inWorld = false;
    BodyId body = 0;
    glm::vec3 attachPosition{0.0f};
    glm::quat attachRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // The shape's frame in the owner's frame (local pose and the shape's own offset).
    btTransform shapeLocal = btTransform::getIdentity();
    bool shapeLocalIdentity = true;

    // Has to run after a change to the local pose or the built shape. The flag lets
    // UpdateColliderTransform skip a matrix product in the common case of a shape without offset.
    void UpdateShapeLocal() {
        shapeLocal = ToBt(desc.localPosition, desc.localRotation) * btTransform(btQuaternion::getIdentity(), ToBt(built.offset));
        shapeLocalIdentity = desc.localPosition == glm::vec3(0.0f) && built.offset == glm::vec3(0.0f) &&
                             desc.localRotation == glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
};

// The live pose and velocities are kept in the Bullet body; the pose in desc is only the starting
// one. The record owns the compound and the placeholder sphere, and the Bullet body points at one
// of them.
struct PhysicsScene::BodyRecord {
    std::uint32_t generation = 1;
    bool alive = false;
    BodyDesc desc;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btSphereShape> placeholder;
    // Centre of mass and principal axes in the object's frame. Bullet's body pose is the object
    // pose times this.
    btTransform principal = btTransform::getIdentity();
    btVector3 inertia{0.1f, 0.1f, 0.1f};
    bool hasInertiaRotation = false;
    glm::quat inertiaRotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::vector<ColliderId> colliders;
    std::vector<ColliderId> children; // compound child index -> collider
    // Added forces, waiting for the next step.
    glm::vec3 force{0.0f}, acceleration{0.0f}, deltaV{0.0f};
    glm::vec3 torque{0.0f}, angularAcceleration{0.0f}, angularImpulse{0.0f}, deltaW{0.0f};
    // Velocities going into the last step, for contact speeds.
    glm::vec3 preVelocity{0.0f}, preAngular{0.0f}, preCom{0.0f};
};

// Takes the place of Bullet's group and mask test. Bullet asks it when a pair is formed, not on
// every step, so an object whose bits change has to leave and re-enter the world to be judged
// again.
class PhysicsScene::PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(const PhysicsScene& scene) : m_Scene(scene) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return m_Scene.PairAllowed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                   static_cast<const btCollisionObject*>(p1->m_clientObject));
    }

private:
    const PhysicsScene& m_Scene;
};

namespace {

// The low 20 bits of an id hold the slot number plus one, the 12 bits above hold the generation.
// That leaves room for 1048575 slots.
constexpr std::uint32_t kIndexMask = 0xFFFFFu;
// Contacts closer than this count as touching for collision events.
constexpr float kTouchDistance = 0.001f;

// The first slot in its first generation gives (1 << 20) | 1 = 1048577. Because the slot is stored
// plus one, no id is ever 0, and 0 can stand for none.
std::uint32_t MakeId(std::uint32_t index, std::uint32_t generation) { return (generation << 20) | (index + 1); }

float SafePositive(float v) { return std::isfinite(v) && v > kMinPhysicsSize ? v : kMinPhysicsSize; }
float SafeNonNegative(float v) { return std::isfinite(v) && v > 0.0f ? v : 0.0f; }
bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const glm::quat& q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }
glm::quat SafeRotation(const glm::quat& q) {
    float len = glm::length(q);
    return Finite(q) && len > 1e-6f ? q / len : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}
// One bad component discards the whole vector. It is used for velocities too, where the result
// means standing still.
glm::vec3 SafePoint(const glm::vec3& p) { return Finite(p) ? p : glm::vec3(0.0f); }

// Returns null for 0, for a slot that was never made and for an id whose slot has since been
// released. The pointer holds only until the next Allocate on the same vector, which may move the
// records.
template <typename Record>
Record* Lookup(std::vector<Record>& v, std::uint32_t id) {
    std::uint32_t slot = id & kIndexMask;
    if (slot == 0 || slot > v.size())
        return nullptr;
    Record& r = v[slot - 1];
    return (r.alive && r.generation == (id >> 20)) ? &r : nullptr;
}

template <typename Record>
std::uint32_t Allocate(std::vector<Record>& v, std::vector<std::uint32_t>& freeList) {
    std::uint32_t index;
    // Reuses the slot released last before growing the vector; Release has already given it a new
    // generation.
    if (!freeList.empty()) {
        index = freeList.back();
        freeList.pop_back();
    } else {
        index = static_cast<std::uint32_t>(v.size());
        v.emplace_back();
    }
    v[index].alive = true;
    return MakeId(index, v[index].generation);
}

// The id must be valid, and the record's Bullet object must be out of the world, because
// overwriting the record destroys it.
template <typename Record>
void Release(std::vector<Record>& v, std::vector<std::uint32_t>& freeList, std::uint32_t id) {
    std::uint32_t index = (id & kIndexMask) - 1;
    Record fresh;
    // Runs from 1 to 4095 and back to 1, which fits the 12 bits of the id: 1 becomes 2, and 4095 %
    // 4095 + 1 is 1. Ids handed out for the old generation stop resolving.
    fresh.generation = (v[index].generation % 4095u) + 1u;
    v[index] = std::move(fresh);
    freeList.push_back(index);
}

glm::vec3 Mul(const btMatrix3x3& m, const glm::vec3& v) { return ToGlm(m * ToBt(v)); }

} // namespace

PhysicsScene::PhysicsScene() : m_Bullet(std::make_unique<BulletParts>()), m_Filter(std::make_unique<PairFilter>(*this)) {
    m_Bullet->world.getPairCache()->setOverlapFilterCallback(m_Filter.get());
    m_Bullet->world.setGravity(ToBt(m_Gravity));
    // Static colliders sleep; those moved by code refresh their own bounds.
    m_Bullet->world.setForceUpdateAllAabbs(false);
    // Colliders moved by code find their new pairs in the step, not on every move.
    m_Bullet->broadphase.m_deferedcollide = true;
}

// The world holds plain pointers to objects owned by the records, so they are taken out before
// either is destroyed.
PhysicsScene::~PhysicsScene() {
    for (BodyRecord& b : m_Bodies)
        if (b.alive && b.body)
            m_Bullet->world.removeRigidBody(b.body.get());
    for (ColliderRecord& c : m_Colliders)
        if (c.alive && c.inWorld)
            m_Bullet->world.removeCollisionObject(c.object.get());
}

void PhysicsScene::gravity(const glm::vec3& g) {
    // Kept here as well because ApplyPending needs it to predict the speed a body has going into
    // the step.
    m_Gravity = Finite(g) ? g : glm::vec3(0.0f);
    m_Bullet->world.setGravity(ToBt(m_Gravity));
}

btCollisionWorld* PhysicsScene::collisionWorld() const { return &m_Bullet->world; }

PhysicsScene::ColliderRecord* PhysicsScene::Find(ColliderId id) { return Lookup(m_Colliders, id); }
const PhysicsScene::ColliderRecord* PhysicsScene::Find(ColliderId id) const {
    return Lookup(const_cast<std::vector<ColliderRecord>&>(m_Colliders), id);
}
PhysicsScene::BodyRecord* PhysicsScene::FindBody(BodyId id) { return Lookup(m_Bodies, id); }
const PhysicsScene::BodyRecord* PhysicsScene::FindBody(BodyId id) const {
    return Lookup(const_cast<std::vector<BodyRecord>&>(m_Bodies), id);
}

bool PhysicsScene::IsValidCollider(ColliderId id) const { return Find(id) != nullptr; }
bool PhysicsScene::IsValidBody(BodyId id) const { return FindBody(id) != nullptr; }

ColliderId PhysicsScene::ColliderOf(const btCollisionObject* object) const {
    if (!object || (object->getUserIndex() & kBodyObjectBit))
        return 0;
    return static_cast<ColliderId>(object->getUserIndex2());
}

btCollisionObject* PhysicsScene::ColliderObject(ColliderId id) const {
    const ColliderRecord* c = Find(id);
    return c ? c->object.get() : nullptr;
}

// Distance from origin to the farthest corner of the world's bounds, plus a margin of 1. With
// bounds from -10 to 10 on each axis and origin (20, 0, 0) the largest offsets are 30, 10 and 10,
// which gives about 33.2 + 1 = 34.2. The cap of a million also covers a non-finite origin.
float PhysicsScene::ReachFrom(const glm::vec3& origin) const {
    btVector3 lo, hi;
    m_Bullet->broadphase.getBroadphaseAabb(lo, hi);
    glm::vec3 a = glm::abs(origin - ToGlm(lo)), b = glm::abs(origin - ToGlm(hi));
    float reach = glm::length(glm::max(a, b)) + 1.0f;
    return std::isfinite(reach) ? std::min(reach, 1.0e6f) : 1.0e6f;
}

// ---------------------------------------------------------------- pair rules

bool PhysicsScene::PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const {
    // Works only from the bits stored on the objects. A body object answers with the body's layer,
    // a collider object with the collider's own.
    const int fa = a->getUserIndex(), fb = b->getUserIndex();
    if (!m_Matrix.Collides(fa & kLayerBits, fb & kLayerBits))
        return false;
    const bool bodyA = fa & kBodyObjectBit, bodyB = fb & kBodyObjectBit;
    if (bodyA || bodyB) {
        // A body with no solid shape wears a placeholder sphere that must not push anything.
        if ((fa | fb) & kEmptyBodyBit)
            return false;
        if (bodyA && bodyB)
            return !((fa & kKinematicBit) && (fb & kKinematicBit));
        const int body = bodyA ? fa : fb, other = bodyA ? fb : fa;
        // A body's own colliders, and triggers, only serve queries and trigger events.
        if (other & (kTriggerBit | kAttachedBit))
            return false;
        // Kinematic bodies push dynamic ones only.
        return !(body & kKinematicBit);
    }
    // Two colliders meet only for trigger events, and only when one of them can move.
    if (!((fa | fb) & kTriggerBit))
        return false;
    // A trigger fixed in the scene reports attached colliders and controllers, but not another
    // unattached collider, since neither would be moved by the simulation.
    if (!((fa | fb) & (kAttachedBit | kControllerBit)))
        return false;
    // The third user index holds the body id, so a trigger does not report the other colliders of
    // its own body.
    if ((fa & kAttachedBit) && (fb & kAttachedBit) && a->getUserIndex3() == b->getUserIndex3())
        return false;
    return true;
}

// ---------------------------------------------------------------- colliders

ColliderId PhysicsScene::CreateCollider(const ColliderDesc& desc) {
    // Allocate may move the records, so pointers found before this call are no longer good.
    ColliderId id = Allocate(m_Colliders, m_FreeColliders);
    ColliderRecord& c = *Find(id);
    c.desc = desc;
    c.desc.position = SafePoint(desc.position);
    c.desc.rotation = SafeRotation(desc.rotation);
    c.desc.localPosition = SafePoint(desc.localPosition);
    c.desc.localRotation = SafeRotation(desc.localRotation);
    c.desc.layer = std::clamp(desc.layer, 0, kPhysicsLayerCount - 1);
    std::string error;
    // When no shape comes back the collider still exists and can be given one later;
    // PlaceColliderInWorld keeps it out of the world until then.
    c.built = ShapeFactory::Build(c.desc.shape, c.desc.scale, error);
    c.UpdateShapeLocal();
    c.object = std::make_unique<btCollisionObject>();
    c.object->setUserIndex2(static_cast<int>(id));
    RefreshColliderObject(c);
    return id;
}

void PhysicsScene::DestroyCollider(ColliderId id) {
    ColliderRecord* c = Find(id);
    if (!c)
        return;
    // Detaching rebuilds the body, so its compound no longer points at the shape that is about to
    // be freed. It also puts the collider back in the world, which is why the removal comes after
    // it.
    if (c->body)
        DetachCollider(id);
    RemoveColliderFromWorld(*c);
    // Forgetting the pairs here means a destroyed collider gives no exit event on the next step.
    for (auto it = m_TriggerPairs.begin(); it != m_TriggerPairs.end();)
        it = (it->first == id || it->second == id) ? m_TriggerPairs.erase(it) : std::next(it);
    Release(m_Colliders, m_FreeColliders, id);
}

void PhysicsScene::RemoveColliderFromWorld(ColliderRecord& c) {
    if (c.inWorld)
        m_Bullet->world.removeCollisionObject(c.object.get());
    c.inWorld = false;
}

void PhysicsScene::PlaceColliderInWorld(ColliderRecord& c) {
    if (c.inWorld || !c.desc.enabled || !c.built.shape)
        return;
    // Group 1 and mask -1 let everything through on Bullet's side; PairFilter makes the real
    // choice.
    m_Bullet->world.addCollisionObject(c.object.get(), 1, -1);
    c.inWorld = true;
}

void PhysicsScene::RefreshColliderObject(ColliderRecord& c) {
    // Taking the object out drops the pairs Bullet has cached for it, and putting it back at the
    // end lets PairFilter judge it by the new bits.
    RemoveColliderFromWorld(c);
    btCollisionObject& o = *c.object;
    o.setCollisionShape(c.built.shape.get());
    int flags = c.desc.controller ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    // The body's compound does the pushing for an attached collider, so the collider's own object
    // must not push as well.
    if (c.desc.isTrigger || c.body)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    int bits = c.desc.layer & kLayerBits;
    if (c.desc.isTrigger)
        bits |= kTriggerBit;
    if (c.desc.controller)
        bits |= kControllerBit;
    if (c.body)
        bits |= kAttachedBit;
    o.setUserIndex(bits);
    o.setUserIndex3(static_cast<int>(c.body));
    // Triggers and controllers look for overlaps every step; plain colliders sleep.
    o.forceActivationState((c.desc.isTrigger || c.desc.controller) ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    UpdateColliderTransform(c);
    PlaceColliderInWorld(c);
}

// Works out the owner's pose, from the body when attached and from desc otherwise, then adds the
// shape's own offset. The bounds are refreshed by hand because the world is told not to do so for
// sleeping objects.
void PhysicsScene::UpdateColliderTransform(ColliderRecord& c) {
    btTransform owner;
    if (const BodyRecord* b = c.body ? FindBody(c.body) : nullptr) {
        btTransform bodyObject;
        ObjectPoseOfBody(*b, bodyObject);
        owner = bodyObject * ToBt(c.attachPosition, c.attachRotation);
    } else {
        owner = ToBt(c.desc.position, c.desc.rotation);
    }
    c.object->setWorldTransform(c.shapeLocalIdentity ? owner : owner * c.shapeLocal);
    if (c.inWorld)
        m_Bullet->world.updateSingleAabb(c.object.get());
}

void PhysicsScene::SetColliderPose(ColliderId id, const glm::vec3& position, const glm::quat& rotation) {
    ColliderRecord* c = Find(id);
    if (!c)
        return;
    glm::vec3 p = SafePoint(position);
    glm::quat q = SafeRotation(rotation);
    // For an attached collider the world pose is turned into one relative to the body. The body's
    // own pose has to be set first, or a move of the whole object reads as the collider shifting
    // on the body.
    if (BodyRecord* b = c->body ? FindBody(c->body) : nullptr) {
        btTransform bodyObject;
        ObjectPoseOfBody(*b, bodyObject);
        btTransform rel = bodyObject.inverse() * ToBt(p, q);
        glm::vec3 rp = ToGlm(rel.getOrigin());
        glm::quat rq = ToGlm(rel.getRotation());
        const float moved = glm::length(rp - c->attachPosition);
        // The absolute value is needed because q and -q are the same rotation.
        const float turned = 1.0f - std::abs(glm::dot(rq, c->attachRotation));
        // Rounding alone must not set off a rebuild on each sync. The limit for rotation is about
        // 0.0009 radians, as the dot product is the cosine of half the angle.
        if (moved > 1e-5f || turned > 1e-7f) {
            c->attachPosition = rp;
            c->attachRotation = rq;
            RebuildBody(*b);
        }
        return;
    }
    c->desc.position = p;
    c->desc.rotation = q;
    UpdateColliderTransform(*c);
}

void PhysicsScene::SetColliderShape(ColliderId id, const ShapeDesc& shape, const glm::vec3& scale,
                                    const glm::vec3& localPosition, const glm::quat& localRotation) {
    ColliderRecord* c = Find(id);
    if (!c)
        return;
    // Out of the world first, while its object still points at a living shape.
    RemoveColliderFromWorld(*c);
    // The body's compound still points at the old shape until it is rebuilt.
    BuiltShape old = std::move(c->built);
    c->desc.shape = shape;
    c->desc.scale = scale;
    c->desc.localPosition = SafePoint(localPosition);
    c->desc.localRotation = SafeRotation(localRotation);
    std::string error;
    c->built = ShapeFactory::Build(shape, scale, error);
    c->UpdateShapeLocal();
    RefreshColliderObject(*c);
    if (BodyRecord* b = c->body ? FindBody(c->body) : nullptr)
        RebuildBody(*b);
}

void PhysicsScene::SetColliderEnabled(ColliderId id, bool enabled) {
    ColliderRecord* c = Find(id);
    if (!c || c->desc.enabled == enabled)
        return;
    c->desc.enabled = enabled;
    if (enabled)
        RefreshColliderObject(*c);
    else
        RemoveColliderFromWorld(*c);
    // A disabled collider no longer counts towards the body's shape, mass distribution or centre
    // of mass, so the body is rebuilt both ways.
    if (BodyRecord* b = c->body ? FindBody(c->body) : nullptr)
        RebuildBody(*b);
}

void PhysicsScene::SetColliderTrigger(ColliderId id, bool isTrigger) {
    ColliderRecord* c = Find(id);
    if (!c || c->desc.isTrigger == isTrigger)
        return;
    c->desc.isTrigger = isTrigger;
    // The collider's object takes the trigger bit here, and the rebuild below adds its shape to
    // the body's compound or leaves it out.
    RefreshColliderObject(*c);
    if (BodyRecord* b = c->body ? FindBody(c->body) : nullptr)
        RebuildBody(*b);
}

void PhysicsScene::SetColliderLayer(ColliderId id, int layer) {
    ColliderRecord* c = Find(id);
    if (!c)
        return;
    layer = std::clamp(layer, 0, kPhysicsLayerCount - 1);
    if (c->desc.layer == layer)
        return;
    // No rebuild of the body follows: this layer decides queries and trigger pairs, while solid
    // contacts of an attached collider go by the body's layer.
    c->desc.layer = layer;
    RefreshColliderObject(*c);
}

bool PhysicsScene::ColliderEnabled(ColliderId id) const {
    const ColliderRecord* c = Find(id);
    return c && c->desc.enabled;
}
bool PhysicsScene::ColliderIsTrigger(ColliderId id) const {
    const ColliderRecord* c = Find(id);
    return c && c->desc.isTrigger;
}
int PhysicsScene::ColliderLayer(ColliderId id) const {
    const ColliderRecord* c = Find(id);
    return c ? c->desc.layer : 0;
}
bool PhysicsScene::ColliderHasShape(ColliderId id) const {
    const ColliderRecord* c = Find(id);
    return c && c->built.shape;
}
EShapeType PhysicsScene::ColliderShapeType(ColliderId id) const {
    const ColliderRecord* c = Find(id);
    return c ? c->desc.shape.type : EShapeType::Box;
}
void* PhysicsScene::ColliderUser(ColliderId id) const {
    const ColliderRecord* c = Find(id);
    return c ? c->desc.user : nullptr;
}
BodyId PhysicsScene::ColliderBody(ColliderId id) const {
    const ColliderRecord* c = Find(id);
    return c ? c->body : 0;
}

void PhysicsScene::ColliderBounds(ColliderId id, glm::vec3& outMin, glm::vec3& outMax) const {
    outMin = outMax = glm::vec3(0.0f);
    const ColliderRecord* c = Find(id);
    if (!c || !c->built.shape)
        return;
    btVector3 lo, hi;
    // Computed from the object's transform, not the broadphase, so it also works for a disabled
    // collider. An unknown id or missing shape gives a zero box at the origin.
    c->built.shape->getAabb(c->object->getWorldTransform(), lo, hi);
    outMin = ToGlm(lo);
    outMax = ToGlm(hi);
}

// ---------------------------------------------------------------- bodies

BodyId PhysicsScene::CreateBody(const BodyDesc& desc) {
    BodyId id = Allocate(m_Bodies, m_FreeBodies);
    BodyRecord& b = *FindBody(id);
    b.desc = desc;
    b.desc.position = SafePoint(desc.position);
    b.desc.rotation = SafeRotation(desc.rotation);
    b.desc.mass = SafePositive(desc.mass);
    b.desc.drag = SafeNonNegative(desc.drag);
    b.desc.angularDrag = SafeNonNegative(desc.angularDrag);
    b.desc.maxAngularVelocity = SafeNonNegative(desc.maxAngularVelocity);
    b.desc.layer = std::clamp(desc.layer, 0, kPhysicsLayerCount - 1);
    // Bullet needs a shape at all times, and this one stands in while the body has no solid
    // collider.
    b.placeholder = std::make_unique<btSphereShape>(0.5f);
    btRigidBody::btRigidBodyConstructionInfo info(b.desc.mass, nullptr, b.placeholder.get());
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserIndex2(static_cast<int>(id));
    // The principal frame is still the identity here, so RebuildBody reads this back as the
    // object's pose and keeps it.
    b.body->setCenterOfMassTransform(ToBt(b.desc.position, b.desc.rotation));
    RebuildBody(b);
    return id;
}

void PhysicsScene::DestroyBody(BodyId id) {
    BodyRecord* b = FindBody(id);
    if (!b)
        return;
    // A copy, because DetachCollider removes entries from the body's own list. The colliders
    // survive and stay where the body left them.
    std::vector<ColliderId> colliders = b->colliders;
    for (ColliderId c : colliders)
        DetachCollider(c);
    b = FindBody(id);
    m_Bullet->world.removeRigidBody(b->body.get());
    Release(m_Bodies, m_FreeBodies, id);
}

// Undoes the shift to the centre of mass. With the centre 1 above the object's origin and the
// Bullet body at height 6, the object is at height 5.
void PhysicsScene::ObjectPoseOfBody(const BodyRecord& b, btTransform& out) const {
    out = b.body->getWorldTransform() * b.principal.inverse();
}

void PhysicsScene::AttachCollider(ColliderId collider, BodyId body, const glm::vec3& localPosition, const glm::quat& localRotation) {
    ColliderRecord* c = Find(collider);
    BodyRecord* b = FindBody(body);
    if (!c || !b)
        return;
    // Leaving the old body first, even if it is the same one, keeps the id listed once and on one
    // body only.
    if (c->body)
        DetachCollider(collider);
    c->body = body;
    c->attachPosition = SafePoint(localPosition);
    c->attachRotation = SafeRotation(localRotation);
    b->colliders.push_back(collider);
    RefreshColliderObject(*c);
    RebuildBody(*b);
}

void PhysicsScene::DetachCollider(ColliderId collider) {
    ColliderRecord* c = Find(collider);
    if (!c || !c->body)
        return;
    BodyRecord* b = FindBody(c->body);
    if (b) {
        // Stores the present world pose in desc so that the collider stays in place when it is on
        // its own. The shape's offset is left out, since UpdateColliderTransform adds it again.
        btTransform bodyObject;
        ObjectPoseOfBody(*b, bodyObject);
        btTransform owner = bodyObject * ToBt(c->attachPosition, c->attachRotation);
        c->desc.position = ToGlm(owner.getOrigin());
        c->desc.rotation = ToGlm(owner.getRotation());
        b->colliders.erase(std::remove(b->colliders.begin(), b->colliders.end(), collider), b->colliders.end());
    }
    // Cleared before the refresh, which takes the attached bit, the contact response and the
    // source of the pose from it.
    c->body = 0;
    RefreshColliderObject(*c);
    if (b)
        RebuildBody(*b);
}

// Makes the compound, mass data and flags again from the records while the object keeps its pose.
// The old pose has to be read first, because it depends on the principal frame that is replaced
// further down.
void PhysicsScene::RebuildBody(BodyRecord& b) {
    btRigidBody& body = *b.body;
    btTransform objectPose;
    ObjectPoseOfBody(b, objectPose);
    const btVector3 linear = body.getLinearVelocity(), angular = body.getAngularVelocity();
    if (body.isInWorld())
        m_Bullet->world.removeRigidBody(&body);

    // A first compound in the object's frame, used to find the centre of mass and inertia. The one
    // the body keeps is built from it below, in the principal frame.
    btCompoundShape frame(false);
    std::vector<btScalar> masses;
    b.children.clear();
    for (ColliderId id : b.colliders) {
        const ColliderRecord* c = Find(id);
        if (!c || !c->desc.enabled || c->desc.isTrigger || !c->built.shape)
            continue;
        btTransform t = ToBt(c->attachPosition, c->attachRotation) * c->shapeLocal;
        frame.addChildShape(t, c->built.shape.get());
        masses.push_back(c->built.volume);
        // Pushed together with the shape and its volume, so a child index from a Bullet contact
        // leads back to the collider.
        b.children.push_back(id);
    }
    float volume = 0.0f;
    for (btScalar m : masses)
        volume += m;
    const float mass = b.desc.mass;
    if (volume > 0.0f) {
        // Mass is shared out by volume: volumes 1 and 3 with a body mass of 8 become 2 and 6.
        for (btScalar& m : masses)
            m = m / volume * mass;
        frame.calculatePrincipalAxisTransform(masses.data(), b.principal, b.inertia);
    } else {
        // With no solid volume the centre of mass is the object's origin and the inertia a plain
        // 0.1 per unit of mass.
        b.principal.setIdentity();
        b.inertia = btVector3(0.1f, 0.1f, 0.1f) * mass;
    }
    // Only the axes are replaced; the centre of mass stays as worked out above.
    if (b.hasInertiaRotation)
        b.principal.setRotation(ToBt(b.inertiaRotation));
    // Bullet takes an inertia of zero as an axis that can't turn, and NaN would spread into the
    // velocities, so each axis gets a small positive floor.
    for (int i = 0; i < 3; ++i)
        b.inertia[i] = std::isfinite(b.inertia[i]) && b.inertia[i] > 1e-6f ? b.inertia[i] : 1e-6f;

    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.children.size()));
    // Bullet expects shapes relative to the centre of mass, so each child is moved from the
    // object's frame into the principal one.
    const btTransform toBody = b.principal.inverse();
    for (int i = 0; i < frame.getNumChildShapes(); ++i)
        compound->addChildShape(toBody * frame.getChildTransform(i), frame.getChildShape(i));
    // The body is pointed at the new shape before the old compound is freed by the move on the
    // next line.
    body.setCollisionShape(b.children.empty() ? static_cast<btCollisionShape*>(b.placeholder.get()) : compound.get());
    b.compound = std::move(compound);

    body.setCenterOfMassTransform(objectPose * b.principal);
    // Before the body is added, because Bullet sorts it by these flags on entry and PairFilter
    // reads its bits.
    ApplyBodyFlags(b);
    m_Bullet->world.addRigidBody(&body, 1, -1);
    // Gravity is set by the world on adding; bodies without it keep none.
    if (!b.desc.useGravity || b.desc.isKinematic)
        body.setGravity(btVector3(0, 0, 0));
    // The body never falls asleep, so forces and velocities set from outside always act in the
    // next step.
    body.forceActivationState(DISABLE_DEACTIVATION);
    // Bullet derives a kinematic body's velocity from its change of pose, so only dynamic bodies
    // get theirs back.
    if (!b.desc.isKinematic) {
        body.setLinearVelocity(linear);
        body.setAngularVelocity(angular);
    }
    FollowBody(b);
}

void PhysicsScene::ApplyBodyFlags(BodyRecord& b) {
    btRigidBody& body = *b.body;
    // Taken from the old flags with both bits cleared, so a body can switch between kinematic and
    // dynamic.
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    int bits = kBodyObjectBit | (b.desc.layer & kLayerBits);
    if (b.desc.isKinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        bits |= kKinematicBit;
        body.setMassProps(0.0f, btVector3(0, 0, 0));
    } else {
        body.setMassProps(b.desc.mass, b.inertia);
    }
    if (b.children.empty())
        bits |= kEmptyBodyBit;
    // After setMassProps, which marks a body of mass zero as static; writing the flags now leaves
    // a kinematic body kinematic only.
    body.setCollisionFlags(flags);
    body.setUserIndex(bits);
    body.setFlags(b.desc.useGravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
    const int k = b.desc.constraints;
    // A factor of 0 stops the solver from changing motion along that axis, and ApplyPending
    // multiplies added forces by the same factors.
    body.setLinearFactor(btVector3((k & FreezePositionX) ? 0 : 1, (k & FreezePositionY) ? 0 : 1, (k & FreezePositionZ) ? 0 : 1));
    body.setAngularFactor(btVector3((k & FreezeRotationX) ? 0 : 1, (k & FreezeRotationY) ? 0 : 1, (k & FreezeRotationZ) ? 0 : 1));
    // Bullet's damping is off because Step applies drag itself.
    body.setDamping(0.0f, 0.0f);
    body.updateInertiaTensor();
}

// Attached colliders have objects of their own that Bullet does not move with the body. Without
// this, queries and triggers would see them at the old place.
void PhysicsScene::FollowBody(BodyRecord& b) {
    for (ColliderId id : b.colliders)
        if (ColliderRecord* c = Find(id))
            UpdateColliderTransform(*c);
}

void PhysicsScene::SetBodyPose(BodyId id, const glm::vec3& position, const glm::quat& rotation) {
    BodyRecord* b = FindBody(id);
    if (!b)
        return;
    btTransform t = ToBt(SafePoint(position), SafeRotation(rotation)) * b->principal;
    if (b->desc.isKinematic)
        b->body->setWorldTransform(t); // keeps the last pose, so Bullet sees the kinematic's speed
    else
        b->body->setCenterOfMassTransform(t);
    // Refreshed at once so that a query before the next step finds the body's bounds right.
    m_Bullet->world.updateSingleAabb(b->body.get());
    FollowBody(*b);
}

void PhysicsScene::BodyPose(BodyId id, glm::vec3& outPosition, glm::quat& outRotation) const {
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

glm::vec3 PhysicsScene::BodyCenterOfMass(BodyId id) const {
    const BodyRecord* b = FindBody(id);
    return b ? ToGlm(b->body->getCenterOfMassPosition()) : glm::vec3(0.0f);
}

// Stamps out one setter. Expr may use the parameter name value, and an unknown id is ignored.
#define FEN_BODY_SETTER(Name, Field, Expr, Rebuild)  \
    void PhysicsScene::Name(BodyId id, decltype(BodyDesc::Field) value) { \
        BodyRecord* b = FindBody(id);                 \
        if (!b)                                       \
            return;                                   \
        b->desc.Field = Expr;                         \
        if (Rebuild)                                  \
            RebuildBody(*b);                          \
    }

// Those marked true feed into Bullet's mass, flags or bits and rebuild on each call, also when the
// value is unchanged. The speed limit is read from desc whenever it is applied, so it needs no
// rebuild.
FEN_BODY_SETTER(SetBodyMass, mass, SafePositive(value), true)
FEN_BODY_SETTER(SetBodyKinematic, isKinematic, value, true)
FEN_BODY_SETTER(SetBodyUseGravity, useGravity, value, true)
FEN_BODY_SETTER(SetBodyConstraints, constraints, value, true)
FEN_BODY_SETTER(SetBodyMaxAngularVelocity, maxAngularVelocity, SafeNonNegative(value), false)
FEN_BODY_SETTER(SetBodyLayer, layer, std::clamp(value, 0, kPhysicsLayerCount - 1), true)
#undef FEN_BODY_SETTER

float PhysicsScene::BodyMass(BodyId id) const {
    const BodyRecord* b = FindBody(id);
    return b ? b->desc.mass : 0.0f;
}
bool PhysicsScene::BodyKinematic(BodyId id) const {
    const BodyRecord* b = FindBody(id);
    return b && b->desc.isKinematic;
}
bool PhysicsScene::BodyUseGravity(BodyId id) const {
    const BodyRecord* b = FindBody(id);
    return b && b->desc.useGravity;
}
int PhysicsScene::BodyConstraints(BodyId id) const {
    const BodyRecord* b = FindBody(id);
    return b ? b->desc.constraints : 0;
}
float PhysicsScene::BodyMaxAngularVelocity(BodyId id) const {
    const BodyRecord* b = FindBody(id);
    return b ? b->desc.maxAngularVelocity : 0.0f;
}
void PhysicsScene::SetBodyDrag(BodyId id, float drag, float angularDrag) {
    // Step reads both values directly, so Bullet is not told.
    if (BodyRecord* b = FindBody(id)) {
        b->desc.drag = SafeNonNegative(drag);
        b->desc.angularDrag = SafeNonNegative(angularDrag);
    }
}
void PhysicsScene::BodyDrag(BodyId id, float& outDrag, float& outAngularDrag) const {
    const BodyRecord* b = FindBody(id);
    outDrag = b ? b->desc.drag : 0.0f;
    outAngularDrag = b ? b->desc.angularDrag : 0.0f;
}
void PhysicsScene::SetBodyInertiaRotation(BodyId id, const glm::quat& rotation) {
    if (BodyRecord* b = FindBody(id)) {
        // Stays set, so later rebuilds use the given axes instead of the computed ones.
        b->hasInertiaRotation = true;
        b->inertiaRotation = SafeRotation(rotation);
        RebuildBody(*b);
    }
}
glm::quat PhysicsScene::BodyInertiaRotation(BodyId id) const {
    const BodyRecord* b = FindBody(id);
    return b ? glm::normalize(ToGlm(b->principal.getRotation())) : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}
void PhysicsScene::SetBodyVelocity(BodyId id, const glm::vec3& velocity) {
    // A non-finite velocity stops the body instead of being ignored.
    if (BodyRecord* b = FindBody(id); b && !b->desc.isKinematic)
        b->body->setLinearVelocity(ToBt(SafePoint(velocity)));
}
glm::vec3 PhysicsScene::BodyVelocity(BodyId id) const {
    const BodyRecord* b = FindBody(id);
    return b ? ToGlm(b->body->getLinearVelocity()) : glm::vec3(0.0f);
}
void PhysicsScene::SetBodyAngularVelocity(BodyId id, const glm::vec3& angularVelocity) {
    BodyRecord* b = FindBody(id);
    if (!b || b->desc.isKinematic)
        return;
    glm::vec3 w = SafePoint(angularVelocity);
    float len = glm::length(w);
    // Scaled down, keeping the axis: a limit of 7 and a speed of 14 halve the vector. A limit of 0
    // stops the rotation.
    if (len > b->desc.maxAngularVelocity && len > 0.0f)
        w *= b->desc.maxAngularVelocity / len;
    b->body->setAngularVelocity(ToBt(w));
}
glm::vec3 PhysicsScene::BodyAngularVelocity(BodyId id) const {
    const BodyRecord* b = FindBody(id);
    return b ? ToGlm(b->body->getAngularVelocity()) : glm::vec3(0.0f);
}
void* PhysicsScene::BodyUser(BodyId id) const {
    const BodyRecord* b = FindBody(id);
    return b ? b->desc.user : nullptr;
}

// Only adds to the sums that ApplyPending uses up, so BodyVelocity shows no change until the next
// step. Non-finite input and kinematic bodies are ignored.
void PhysicsScene::AddForce(BodyId id, const glm::vec3& force, EForceMode mode) {
    BodyRecord* b = FindBody(id);
    if (!b || b->desc.isKinematic || !Finite(force))
        return;
    switch (mode) {
    case EForceMode::Force: b->force += force; break;
    case EForceMode::Acceleration: b->acceleration += force; break;
    // An impulse is divided by the mass now, a force when the step length is known. For mass 2 an
    // impulse of 10 adds 5 to the speed; a force of 10 over 0.02 seconds adds 0.1.
    case EForceMode::Impulse: b->deltaV += force / b->desc.mass; break;
    case EForceMode::VelocityChange: b->deltaV += force; break;
    }
}

void PhysicsScene::AddTorque(BodyId id, const glm::vec3& torque, EForceMode mode) {
    BodyRecord* b = FindBody(id);
    if (!b || b->desc.isKinematic || !Finite(torque))
        return;
    switch (mode) {
    case EForceMode::Force: b->torque += torque; break;
    case EForceMode::Acceleration: b->angularAcceleration += torque; break;
    // Kept unconverted, because the change in spin depends on the inertia in world axes at the
    // time of the step.
    case EForceMode::Impulse: b->angularImpulse += torque; break;
    case EForceMode::VelocityChange: b->deltaW += torque; break;
    }
}

void PhysicsScene::AddForceAtPosition(BodyId id, const glm::vec3& force, const glm::vec3& position, EForceMode mode) {
    BodyRecord* b = FindBody(id);
    if (!b || b->desc.isKinematic || !Finite(force) || !Finite(position))
        return;
    AddForce(id, force, mode);
    // The lever arm runs from the centre of mass as it is now. A force of (0, 0, 10) applied 1
    // along x from it gives a torque of (0, -10, 0).
    AddTorque(id, glm::cross(position - BodyCenterOfMass(id), force), mode);
}

void PhysicsScene::AddExplosionForce(BodyId id, float force, const glm::vec3& center, float radius, float upwardsModifier, EForceMode mode) {
    BodyRecord* b = FindBody(id);
    if (!b || b->desc.isKinematic || !std::isfinite(force) || !Finite(center) || !std::isfinite(radius) || !std::isfinite(upwardsModifier))
        return;
    const glm::vec3 com = BodyCenterOfMass(id);
    const float distance = glm::length(com - center);
    // A radius of zero or less means no limit and no falloff.
    if (radius > 0.0f && distance > radius)
        return;
    // Fades in a straight line to zero at the edge: force 100, radius 10 and distance 4 give 60.
    const float strength = radius > 0.0f ? force * (1.0f - distance / radius) : force;
    // Lowering the centre tilts the push upwards. It affects the direction only; the falloff above
    // uses the real centre.
    glm::vec3 dir = com - (center - glm::vec3(0.0f, upwardsModifier, 0.0f));
    float len = glm::length(dir);
    // A body sitting exactly on the lowered centre has no direction of its own and is pushed
    // straight up.
    dir = len > 1e-6f ? dir / len : glm::vec3(0.0f, 1.0f, 0.0f);
    AddForce(id, dir * strength, mode);
}

// ---------------------------------------------------------------- stepping

void PhysicsScene::ApplyPending(BodyRecord& b, float dt) {
    // Turns the waiting sums into velocities just before Bullet steps. Forces and accelerations
    // are scaled by dt; impulses and velocity changes are not.
    btRigidBody& body = *b.body;
    if (!b.desc.isKinematic) {
        const glm::vec3 linFactor = ToGlm(body.getLinearFactor()), angFactor = ToGlm(body.getAngularFactor());
        glm::vec3 v = ToGlm(body.getLinearVelocity());
        v += (b.deltaV + (b.force / b.desc.mass + b.acceleration) * dt) * linFactor;
        glm::vec3 w = ToGlm(body.getAngularVelocity());
        const btMatrix3x3& invI = body.getInvInertiaTensorWorld();
        w += (Mul(invI, b.angularImpulse + b.torque * dt) + b.deltaW + b.angularAcceleration * dt) * angFactor;
        float wl = glm::length(w);
        if (wl > b.desc.maxAngularVelocity && wl > 0.0f)
            w *= b.desc.maxAngularVelocity / wl;
        body.setLinearVelocity(ToBt(v));
        body.setAngularVelocity(ToBt(w));
        // Bullet adds gravity inside the step, so it is counted in here to get the speed at which
        // the body meets a contact.
        b.preVelocity = v + (b.desc.useGravity ? m_Gravity * dt * linFactor : glm::vec3(0.0f));
        b.preAngular = w;
    } else {
        b.preVelocity = ToGlm(body.getLinearVelocity());
        b.preAngular = ToGlm(body.getAngularVelocity());
    }
    b.preCom = ToGlm(body.getCenterOfMassPosition());
    // Cleared after use: a force lasts for one step and must be added again to go on.
    b.force = b.acceleration = b.deltaV = glm::vec3(0.0f);
    b.torque = b.angularAcceleration = b.angularImpulse = b.deltaW = glm::vec3(0.0f);
}

// Each phase needs the one before it: forces go in, Bullet moves the bodies, drag slows them,
// their colliders follow, and only then are the contacts read. A zero, negative or non-finite dt
// does nothing and leaves waiting forces in place.
StepEvents PhysicsScene::Step(float dt) {
    StepEvents events;
    if (!std::isfinite(dt) || dt <= 0.0f)
        return events;
    m_LastDt = dt;
    for (BodyRecord& b : m_Bodies)
        if (b.alive)
            ApplyPending(b, dt);
    // With zero substeps Bullet takes one step of exactly dt and does not save up time.
    m_Bullet->world.stepSimulation(dt, 0, dt);
    for (BodyRecord& b : m_Bodies) {
        // A kinematic body moves only through SetBodyPose, which has already taken its colliders
        // along.
        if (!b.alive || b.desc.isKinematic)
            continue;
        btRigidBody& body = *b.body;
        // Drag 2 at dt 0.02 keeps 0.96 of the speed. The floor at zero stops a large drag from
        // reversing the motion.
        body.setLinearVelocity(body.getLinearVelocity() * std::max(0.0f, 1.0f - b.desc.drag * dt));
        glm::vec3 w = ToGlm(body.getAngularVelocity()) * std::max(0.0f, 1.0f - b.desc.angularDrag * dt);
        float wl = glm::length(w);
        // Limited a second time, as contacts in the step may have added spin.
        if (wl > b.desc.maxAngularVelocity && wl > 0.0f)
            w *= b.desc.maxAngularVelocity / wl;
        body.setAngularVelocity(ToBt(w));
        FollowBody(b);
    }
    CollectEvents(events);
    return events;
}

bool PhysicsScene::TriggerPairActive(ColliderId trigger, ColliderId other) const {
    // Both orders are tried because the trigger is stored first, except that two triggers are
    // stored by id.
    return m_TriggerPairs.count({trigger, other}) || m_TriggerPairs.count({other, trigger});
}

// Reads Bullet's contact manifolds and compares them with the pairs of the last step. Solid
// contacts give an event only when they begin; trigger overlaps give one when they begin and one
// when they end.
void PhysicsScene::CollectEvents(StepEvents& out) {
    std::set<std::pair<ColliderId, ColliderId>> triggersNow;
    std::set<std::pair<std::uint64_t, std::uint64_t>> contactsNow;
    btDispatcher& dispatcher = *m_Bullet->world.getDispatcher();
    // Body and collider ids are numbered alike, and 1048577 can be both, so bit 32 marks a body
    // and keeps the two apart.
    const auto key = [](const btCollisionObject* o) {
        std::uint64_t k = static_cast<std::uint32_t>(o->getUserIndex2());
        return (o->getUserIndex() & kBodyObjectBit) ? (k | (1ull << 32)) : k;
    };
    // Collider hit on a body object: the compound child that carries the contact.
    const auto colliderAt = [this](const btCollisionObject* o, int child) -> ColliderId {
        if (!(o->getUserIndex() & kBodyObjectBit))
            return static_cast<ColliderId>(o->getUserIndex2());
        const BodyRecord* b = FindBody(static_cast<BodyId>(o->getUserIndex2()));
        if (!b || b->children.empty())
            return 0;
        // An index outside the list falls back to the first child, so the contact still names a
        // collider.
        return b->children[child >= 0 && static_cast<size_t>(child) < b->children.size() ? static_cast<size_t>(child) : 0];
    };
    const auto velocityAt = [this](const btCollisionObject* o, const glm::vec3& p) {
        if (!(o->getUserIndex() & kBodyObjectBit))
            return glm::vec3(0.0f);
        const BodyRecord* b = FindBody(static_cast<BodyId>(o->getUserIndex2()));
        // Speed of the point p on a turning body, from the values saved before the step, because
        // the solver has already taken away the approach speed. Anything that is not a body counts
        // as standing still.
        return b ? b->preVelocity + glm::cross(b->preAngular, p - b->preCom) : glm::vec3(0.0f);
    };
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        // A manifold can exist while only the bounds overlap, so an empty one means no touch.
        if (m->getNumContacts() == 0)
            continue;
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        // Negative distance is depth, so the smallest value is the deepest point. It decides
        // whether the pair touches and stands for it in the event.
        int deepest = 0;
        for (int p = 1; p < m->getNumContacts(); ++p)
            if (m->getContactPoint(p).getDistance() < m->getContactPoint(deepest).getDistance())
                deepest = p;
        const btManifoldPoint& pt = m->getContactPoint(deepest);
        const int fa = a->getUserIndex(), fb = b->getUserIndex();
        if (!((fa | fb) & kBodyObjectBit)) {
            if (pt.getDistance() > 0.0f || !((fa | fb) & kTriggerBit))
                continue;
            ColliderId ca = ColliderOf(a), cb = ColliderOf(b);
            // The order must not depend on how Bullet happened to arrange the pair, or the same
            // overlap would look new on a later step.
            if ((fa & kTriggerBit) && (fb & kTriggerBit))
                triggersNow.insert({std::min(ca, cb), std::max(ca, cb)});
            else
                triggersNow.insert((fa & kTriggerBit) ? std::make_pair(ca, cb) : std::make_pair(cb, ca));
            continue;
        }
        if (pt.getDistance() > kTouchDistance)
            continue;
        const std::uint64_t ka = key(a), kb = key(b);
        const auto pair = std::make_pair(std::min(ka, kb), std::max(ka, kb));
        // Inserted before the old set is asked, so a lasting touch stays recorded without a second
        // event. Pairs are kept per body: a second collider of the same body reaching the same
        // object raises nothing new.
        if (!contactsNow.insert(pair).second || m_ContactPairs.count(pair))
            continue;
        ContactEvent e;
        e.a = colliderAt(a, pt.m_index0);
        e.b = colliderAt(b, pt.m_index1);
        e.point = ToGlm(pt.getPositionWorldOnB());
        e.normal = ToGlm(pt.m_normalWorldOnB);
        // Velocity of a seen from b, each taken at its own contact point.
        e.relativeVelocity = velocityAt(a, ToGlm(pt.getPositionWorldOnA())) - velocityAt(b, e.point);
        e.relativeSpeed = glm::length(e.relativeVelocity);
        if (e.a && e.b)
            out.contacts.push_back(e);
    }
    // From here on this step's set is the one the next step compares with.
    m_ContactPairs = std::move(contactsNow);
    // Exits first: leaving one volume and entering the next in one step ends inside the next.
    for (const auto& p : m_TriggerPairs)
        if (!triggersNow.count(p) && ColliderEnabled(p.first) && ColliderEnabled(p.second))
            out.triggers.push_back({p.first, p.second, false});
    for (const auto& p : triggersNow)
        if (!m_TriggerPairs.count(p))
            out.triggers.push_back({p.first, p.second, true});
    // Replaced last, since both loops above still need the old set.
    m_TriggerPairs = std::move(triggersNow);
}

} // namespace fen
