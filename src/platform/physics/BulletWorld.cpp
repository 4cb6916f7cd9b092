/*
 * Runs a Bullet dynamics world in which callers hold ids and records own the collision objects. An
 * object's role (layer, trigger, attached, body) is packed into its user index and its id into the
 * second index, so the pair filter and the event code can work from Bullet pointers alone. Bits
 * and pose must therefore be set before an object enters the world. A step turns waiting forces
 * into velocities, simulates, applies drag, moves attached colliders after their bodies, and
 * compares the touching pairs with those of the step before to raise events.
 */
#include "platform/physics/BulletWorldRecords.h"

#include <algorithm>

namespace fen {

using namespace scene_detail;

class BulletWorld::PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(const BulletWorld& scene) : m_Scene(scene) {}
    // Once installed, this replaces Bullet's own group and mask test for new broadphase pairs. The
    // client object of a proxy is the collision object it was made for.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return m_Scene.PairAllowed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                   static_cast<const btCollisionObject*>(p1->m_clientObject));
    }

private:
    const BulletWorld& m_Scene;
};

// The filter just stores the reference here: m_Matrix is declared later and is not built until the
// constructor's body runs.
BulletWorld::BulletWorld() : m_Bullet(std::make_unique<BulletParts>()), m_Filter(std::make_unique<PairFilter>(*this)) {
    m_Bullet->world.getPairCache()->setOverlapFilterCallback(m_Filter.get());
    m_Bullet->world.setGravity(ToBt(m_Gravity));
    // Static colliders sleep; those moved by code refresh their own bounds.
    m_Bullet->world.setForceUpdateAllAabbs(false);
    // Colliders moved by code find their new pairs in the step, not on every move.
    m_Bullet->broadphase.m_deferedcollide = true;
}

BulletWorld::~BulletWorld() {
    // The records are declared after m_Bullet and so die before it. Objects left in the world
    // would be dangling pointers when Bullet's destructor walks its list.
    for (BodyRecord& b : m_Bodies)
        if (b.alive && b.body)
            m_Bullet->world.removeRigidBody(b.body.get());
    for (ColliderRecord& c : m_Colliders)
        if (c.alive && c.inWorld)
            m_Bullet->world.removeCollisionObject(c.object.get());
}

void BulletWorld::gravity(const glm::vec3& g) {
    m_Gravity = Finite(g) ? g : glm::vec3(0.0f);
    // Bullet passes this on to bodies already in the world, except those that ApplyBodyFlags
    // marked with BT_DISABLE_WORLD_GRAVITY.
    m_Bullet->world.setGravity(ToBt(m_Gravity));
}

btCollisionWorld* BulletWorld::collisionWorld() const { return &m_Bullet->world; }

BulletWorld::ColliderRecord* BulletWorld::Find(ColliderId id) { return Lookup(m_Colliders, id); }
const BulletWorld::ColliderRecord* BulletWorld::Find(ColliderId id) const {
    return Lookup(const_cast<std::vector<ColliderRecord>&>(m_Colliders), id);
}
BulletWorld::BodyRecord* BulletWorld::FindBody(BodyId id) { return Lookup(m_Bodies, id); }
const BulletWorld::BodyRecord* BulletWorld::FindBody(BodyId id) const {
    return Lookup(const_cast<std::vector<BodyRecord>&>(m_Bodies), id);
}

bool BulletWorld::IsValidCollider(ColliderId id) const { return Find(id) != nullptr; }
bool BulletWorld::IsValidBody(BodyId id) const { return FindBody(id) != nullptr; }

ColliderId BulletWorld::ColliderOf(const btCollisionObject* object) const {
    // A body object keeps a BodyId in the second index, which read as a ColliderId could name some
    // unrelated collider.
    if (!object || (object->getUserIndex() & kBodyObjectBit))
        return {};
    return ColliderId(static_cast<std::uint32_t>(object->getUserIndex2()));
}

btCollisionObject* BulletWorld::ColliderObject(ColliderId id) const {
    const ColliderRecord* c = Find(id);
    return c ? c->object.get() : nullptr;
}

std::uint64_t BulletWorld::CreationOrder(ColliderId id) const {
    const ColliderRecord* c = Find(id);
    return c ? c->creationOrder : 0;
}

float BulletWorld::ReachFrom(const glm::vec3& origin) const {
    btVector3 lo, hi;
    m_Bullet->broadphase.getBroadphaseAabb(lo, hi);
    // The larger distance on each axis leads to the farthest corner of the bounds. With bounds
    // from -10 to 10 on each axis and origin at zero that is (10, 10, 10), so the reach is 17.3 +
    // 1 = 18.3.
    glm::vec3 a = glm::abs(origin - ToGlm(lo)), b = glm::abs(origin - ToGlm(hi));
    float reach = glm::length(glm::max(a, b)) + 1.0f;
    return std::isfinite(reach) ? std::min(reach, 1.0e6f) : 1.0e6f;
}

// ---------------------------------------------------------------- pair rules

bool BulletWorld::PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const {
    // Works from the user index bits alone, since it runs for each candidate pair. Bullet keeps
    // the answer for as long as the pair lasts, so changed bits count only after the object is
    // added anew.
    const int fa = a->getUserIndex(), fb = b->getUserIndex();
    if (!m_Matrix.Collides(fa & kLayerBits, fb & kLayerBits))
        return false;
    const bool bodyA = fa & kBodyObjectBit, bodyB = fb & kBodyObjectBit;
    if (bodyA || bodyB) {
        // A body with no solid colliders carries just its placeholder sphere, which must not touch
        // anything.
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
    // A trigger against a plain static collider stops here; against a controller or a body's
    // collider it goes on.
    if (!((fa | fb) & (kAttachedBit | kControllerBit)))
        return false;
    // The third index holds the owning body's id, so a trigger does not report other colliders of
    // its own body.
    if ((fa & kAttachedBit) && (fb & kAttachedBit) && a->getUserIndex3() == b->getUserIndex3())
        return false;
    return true;
}

// ---------------------------------------------------------------- colliders

namespace {
void MakeSafe(ColliderSettings& s) {
    s.localPosition = SafePoint(s.localPosition);
    s.localRotation = SafeRotation(s.localRotation);
    s.layer = std::clamp(s.layer, 0, kPhysicsLayerCount - 1);
}
} // namespace

ColliderId BulletWorld::CreateCollider(const ColliderDesc& desc) {
    ColliderId id = Allocate<ColliderId>(m_Colliders, m_FreeColliders);
    ColliderRecord& c = *Find(id);
    c.creationOrder = ++m_Created;
    c.desc = desc;
    c.desc.position = SafePoint(desc.position);
    c.desc.rotation = SafeRotation(desc.rotation);
    MakeSafe(c.desc);
    std::string error;
    // When no shape comes out, the collider still gets a valid id but PlaceColliderInWorld keeps
    // it out of the world.
    c.built = ShapeFactory::Build(c.desc.shape, c.desc.scale, error);
    c.UpdateShapeLocal();
    c.object = std::make_unique<btCollisionObject>();
    c.object->setUserIndex2(static_cast<int>(id.raw()));
    RefreshColliderObject(c);
    return id;
}

void BulletWorld::DestroyCollider(ColliderId id) {
    ColliderRecord* c = Find(id);
    if (!c)
        return;
    // Detaching rebuilds the body, whose compound would otherwise keep a pointer to the shape
    // released below.
    if (c->body)
        DetachCollider(id);
    RemoveColliderFromWorld(*c);
    // Erasing keeps the rest in order, as the binary searches need, and no exit event will name
    // the destroyed collider.
    std::erase_if(m_TriggerPairs, [id](const auto& p) { return p.first == id || p.second == id; });
    Release(m_Colliders, m_FreeColliders, id);
}

void BulletWorld::RemoveColliderFromWorld(ColliderRecord& c) {
    if (c.inWorld)
        m_Bullet->world.removeCollisionObject(c.object.get());
    c.inWorld = false;
}

void BulletWorld::PlaceColliderInWorld(ColliderRecord& c) {
    if (c.inWorld || !c.desc.enabled || !c.built.shape)
        return;
    // Group 1 with mask -1 shuts nothing out; which pairs may form is left to PairAllowed.
    m_Bullet->world.addCollisionObject(c.object.get(), 1, -1);
    c.inWorld = true;
}

void BulletWorld::RefreshColliderObject(ColliderRecord& c) {
    // Taking the object out drops its cached pairs, so that adding it again at the end has them
    // judged by the new bits.
    RemoveColliderFromWorld(c);
    btCollisionObject& o = *c.object;
    o.setCollisionShape(c.built.shape.get());
    int flags = c.desc.controller ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    // An attached collider gives no push of its own, as the body's compound already does the solid
    // contact.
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
    o.setUserIndex3(static_cast<int>(c.body.raw()));
    // Triggers and controllers look for overlaps every step; plain colliders sleep.
    o.forceActivationState((c.desc.isTrigger || c.desc.controller) ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    // The pose comes before the adding, because Bullet computes the first bounds from it.
    UpdateColliderTransform(c);
    PlaceColliderInWorld(c);
}

void BulletWorld::UpdateColliderTransform(ColliderRecord& c) {
    btTransform owner;
    if (const BodyRecord* b = c.body ? FindBody(c.body) : nullptr) {
        btTransform bodyObject;
        ObjectPoseOfBody(*b, bodyObject);
        // Transforms chain from the body outwards: with no rotation, a body at x = 10, an
        // attachment at 2 and a shape offset of 1 put the object at 13.
        owner = bodyObject * ToBt(c.attachPosition, c.attachRotation);
    } else {
        owner = ToBt(c.desc.position, c.desc.rotation);
    }
    c.object->setWorldTransform(c.shapeLocalIdentity ? owner : owner * c.shapeLocal);
    if (c.inWorld)
        m_Bullet->world.updateSingleAabb(c.object.get());
}

void BulletWorld::SetColliderPose(ColliderId id, const glm::vec3& position, const glm::quat& rotation) {
    ColliderRecord* c = Find(id);
    if (!c)
        return;
    glm::vec3 p = SafePoint(position);
    glm::quat q = SafeRotation(rotation);
    if (BodyRecord* b = c->body ? FindBody(c->body) : nullptr) {
        btTransform bodyObject;
        ObjectPoseOfBody(*b, bodyObject);
        // The world pose becomes one relative to the body: body at x = 10 and collider asked for
        // at 12 gives 2. The body itself stays where it is.
        btTransform rel = bodyObject.inverse() * ToBt(p, q);
        glm::vec3 rp = ToGlm(rel.getOrigin());
        glm::quat rq = ToGlm(rel.getRotation());
        const float moved = glm::length(rp - c->attachPosition);
        // The absolute value makes q and -q, which are the same rotation, count as no turn.
        const float turned = 1.0f - std::abs(glm::dot(rq, c->attachRotation));
        // The round trip through the body's pose leaves rounding noise, and without these
        // tolerances a sync that repeats the same pose would rebuild the body each time. The turn
        // limit is about 0.0009 radians.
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

std::optional<ColliderState> BulletWorld::ReadCollider(ColliderId id) const {
    const ColliderRecord* c = Find(id);
    if (!c)
        return std::nullopt;
    ColliderState state;
    static_cast<ColliderSettings&>(state) = c->desc;
    state.hasShape = c->built.shape != nullptr;
    state.controller = c->desc.controller;
    state.body = c->body;
    return state;
}

bool BulletWorld::ModifyCollider(ColliderId id, const std::function<void(ColliderSettings&)>& edit) {
    ColliderRecord* c = Find(id);
    if (!c)
        return false;
    ColliderSettings s = c->desc;
    // The edit works on a copy, so its values are cleaned and compared before the record changes.
    edit(s);
    MakeSafe(s);
    ColliderSettings& now = c->desc;
    const bool reshaped = !(s.shape == now.shape) || s.scale != now.scale || s.localPosition != now.localPosition ||
                          s.localRotation != now.localRotation;
    // A layer lives on the collider's own object only; the rest changes what its body is made of.
    const bool bodyChanged = reshaped || s.isTrigger != now.isTrigger || s.enabled != now.enabled;
    // Nothing changed means no refresh, which would drop the object's pairs for no gain. A change
    // of layer alone goes on to the refresh but leaves the body as it is.
    if (!bodyChanged && s.layer == now.layer)
        return true;
    now = std::move(s);
    // The collision object and the body's compound point at the old shape until refreshed.
    BuiltShape old;
    if (reshaped) {
        old = std::move(c->built);
        std::string error;
        c->built = ShapeFactory::Build(now.shape, now.scale, error);
        c->UpdateShapeLocal();
    }
    RefreshColliderObject(*c);
    if (BodyRecord* b = (c->body && bodyChanged) ? FindBody(c->body) : nullptr)
        RebuildBody(*b);
    return true;
}

void* BulletWorld::UserOf(ColliderId id) const {
    const ColliderRecord* c = Find(id);
    return c ? c->desc.user : nullptr;
}

void BulletWorld::ColliderBounds(ColliderId id, glm::vec3& outMin, glm::vec3& outMax) const {
    outMin = outMax = glm::vec3(0.0f);
    const ColliderRecord* c = Find(id);
    if (!c || !c->built.shape)
        return;
    btVector3 lo, hi;
    // Asks the shape and not the broadphase, so a disabled collider has bounds too.
    c->built.shape->getAabb(c->object->getWorldTransform(), lo, hi);
    outMin = ToGlm(lo);
    outMax = ToGlm(hi);
}

StepEvents BulletWorld::Step(float dt) {
    StepEvents events;
    Step(dt, events);
    return events;
}

void BulletWorld::Step(float dt, StepEvents& events) {
    events.triggers.clear();
    events.contacts.clear();
    // An unusable dt leaves the lists empty but keeps the touching pairs and waiting forces for
    // the next real step.
    if (!std::isfinite(dt) || dt <= 0.0f)
        return;
    m_LastDt = dt;
    for (BodyRecord& b : m_Bodies)
        if (b.alive)
            ApplyPending(b, dt);
    // Zero substeps makes Bullet take one step of exactly dt, with no time carried over to the
    // next call.
    m_Bullet->world.stepSimulation(dt, 0, dt);
    btVector3 lo, hi;
    m_Bullet->broadphase.getBroadphaseAabb(lo, hi);
    // From any origin the farthest corner is at least half the diagonal away, so this never
    // exceeds what ReachFrom gives. Bounds that are not finite give 0, and then no query skips the
    // measuring.
    const float half = glm::length(ToGlm(hi - lo)) * 0.5f;
    m_ShortReach = std::isfinite(half) ? std::min(half + 1.0f, 1.0e6f) : 0.0f;
    for (BodyRecord& b : m_Bodies) {
        if (!b.alive || b.desc.isKinematic)
            continue;
        btRigidBody& body = *b.body;
        // Drag 0.5 at dt 0.02 keeps 0.99 of the speed. The floor at zero makes a huge drag stop
        // the body, where 100 * 0.02 would otherwise reverse it.
        body.setLinearVelocity(body.getLinearVelocity() * std::max(0.0f, 1.0f - b.desc.drag * dt));
        glm::vec3 w = ToGlm(body.getAngularVelocity()) * std::max(0.0f, 1.0f - b.desc.angularDrag * dt);
        float wl = glm::length(w);
        if (wl > b.desc.maxAngularVelocity && wl > 0.0f)
            w *= b.desc.maxAngularVelocity / wl;
        body.setAngularVelocity(ToBt(w));
        // Attached colliders move only now, so during the simulation triggers met them at the pose
        // they had before it.
        FollowBody(b);
    }
    CollectEvents(events);
}

bool BulletWorld::TriggerPairActive(ColliderId trigger, ColliderId other) const {
    // Two triggers are stored with the smaller id first, which need not be the caller's order, so
    // both orders are tried.
    return std::binary_search(m_TriggerPairs.begin(), m_TriggerPairs.end(), std::make_pair(trigger, other)) ||
           std::binary_search(m_TriggerPairs.begin(), m_TriggerPairs.end(), std::make_pair(other, trigger));
}

void BulletWorld::CollectEvents(StepEvents& out) {
    const auto Enabled = [this](ColliderId id) {
        const ColliderRecord* c = Find(id);
        return c && c->desc.enabled;
    };
    std::vector<std::pair<ColliderId, ColliderId>>& triggersNow = m_TriggersNow;
    std::vector<std::pair<std::uint64_t, std::uint64_t>>& contactsNow = m_ContactsNow;
    triggersNow.clear();
    contactsNow.clear();
    m_ContactsNew.clear();
    // Needs a sorted list; the kept pair lists are, while this step's lists are not until
    // SortUnique.
    const auto Has = [](const auto& sorted, const auto& pair) {
        return std::binary_search(sorted.begin(), sorted.end(), pair);
    };
    btDispatcher& dispatcher = *m_Bullet->world.getDispatcher();
    // Each pair and event below comes from one of Bullet's manifolds (the exits from the last
    // step's): room for twice the most seen, so a new touch among overlaps already known
    // grows nothing, and from the first step room for a hunt's worth (shells and carcasses
    // landing after a volley), which a few kilobytes buy.
    constexpr std::size_t kFirstRoom = 64;
    const auto most = std::max(kFirstRoom, static_cast<std::size_t>(std::max(0, dispatcher.getNumManifolds())));
    const auto room = [most](auto& list) {
        // With 10 manifolds most is 64 and an empty list gets room for 128; it next grows at 129
        // manifolds, to 258.
        if (list.capacity() < most)
            list.reserve(2 * most);
    };
    room(triggersNow);
    room(contactsNow);
    room(m_ContactsNew);
    room(out.contacts);
    room(out.triggers);
    const auto key = [](const btCollisionObject* o) {
        // Body and collider ids may share a number, so bit 32 tells them apart: collider 5 stays
        // 5, body 5 becomes 2^32 + 5.
        std::uint64_t k = static_cast<std::uint32_t>(o->getUserIndex2());
        return (o->getUserIndex() & kBodyObjectBit) ? (k | (1ull << 32)) : k;
    };
    // Collider hit on a body object: the compound child that carries the contact.
    const auto colliderAt = [this](const btCollisionObject* o, int child) -> ColliderId {
        if (!(o->getUserIndex() & kBodyObjectBit))
            return ColliderId(static_cast<std::uint32_t>(o->getUserIndex2()));
        const BodyRecord* b = FindBody(BodyId(static_cast<std::uint32_t>(o->getUserIndex2())));
        if (!b || b->children.empty())
            return {};
        // RebuildBody fills children in the order of the compound's child shapes, so Bullet's
        // child index fits both. An index out of range, such as -1, falls back to the first.
        return b
            ->children[child >= 0 && static_cast<size_t>(child) < b->children.size() ? static_cast<size_t>(child) : 0];
    };
    const auto velocityAt = [this](const btCollisionObject* o, const glm::vec3& p) {
        if (!(o->getUserIndex() & kBodyObjectBit))
            return glm::vec3(0.0f);
        const BodyRecord* b = FindBody(BodyId(static_cast<std::uint32_t>(o->getUserIndex2())));
        // Uses the motion stored by ApplyPending, as the solver has already changed the body's own
        // velocity by now. Spin (0, 0, 2) at an offset of (1, 0, 0) adds (0, 2, 0).
        return b ? b->preVelocity + glm::cross(b->preAngular, p - b->preCom) : glm::vec3(0.0f);
    };
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0)
            continue;
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        int deepest = 0;
        // Penetration is a negative distance, so of 0.01, -0.03 and -0.01 the second point is
        // taken.
        for (int p = 1; p < m->getNumContacts(); ++p)
            if (m->getContactPoint(p).getDistance() < m->getContactPoint(deepest).getDistance())
                deepest = p;
        const btManifoldPoint& pt = m->getContactPoint(deepest);
        const int fa = a->getUserIndex(), fb = b->getUserIndex();
        if (!((fa | fb) & kBodyObjectBit)) {
            // Bullet also keeps points that are close but still apart; those do not count as an
            // overlap.
            if (pt.getDistance() > 0.0f || !((fa | fb) & kTriggerBit))
                continue;
            ColliderId ca = ColliderOf(a), cb = ColliderOf(b);
            // One fixed order for two triggers: 7 and 3 are stored as (3, 7) whichever way round
            // Bullet has them.
            if ((fa & kTriggerBit) && (fb & kTriggerBit))
                triggersNow.emplace_back(std::min(ca, cb), std::max(ca, cb));
            else
                triggersNow.push_back((fa & kTriggerBit) ? std::make_pair(ca, cb) : std::make_pair(cb, ca));
            continue;
        }
        if (pt.getDistance() > kTouchDistance)
            continue;
        const std::uint64_t ka = key(a), kb = key(b);
        // Sorting the two keys lets the pair match last step's even if Bullet swaps its two
        // objects.
        const auto pair = std::make_pair(std::min(ka, kb), std::max(ka, kb));
        contactsNow.push_back(pair);
        // Only a pair that was not touching at the last step raises an event, once.
        if (Has(m_ContactPairs, pair) ||
            std::find(m_ContactsNew.begin(), m_ContactsNew.end(), pair) != m_ContactsNew.end())
            continue;
        m_ContactsNew.push_back(pair);
        ContactEvent e;
        e.a = colliderAt(a, pt.m_index0);
        e.b = colliderAt(b, pt.m_index1);
        e.point = ToGlm(pt.getPositionWorldOnB());
        e.normal = ToGlm(pt.m_normalWorldOnB);
        // Velocity of a as seen from b, while the normal points from b to a. A body falling at 5
        // onto a floor gives (0, -5, 0) against a normal of (0, 1, 0).
        e.relativeVelocity = velocityAt(a, ToGlm(pt.getPositionWorldOnA())) - velocityAt(b, e.point);
        e.relativeSpeed = glm::length(e.relativeVelocity);
        if (e.a && e.b)
            out.contacts.push_back(e);
    }
    const auto SortUnique = [](auto& pairs) {
        std::sort(pairs.begin(), pairs.end());
        pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    };
    SortUnique(contactsNow);
    // The swap hands last step's buffer over as scratch, keeping its capacity.
    m_ContactPairs.swap(contactsNow);
    SortUnique(triggersNow);
    // Exits first: leaving one volume and entering the next in one step ends inside the next.
    for (const auto& p : m_TriggerPairs)
        if (!Has(triggersNow, p) && Enabled(p.first) && Enabled(p.second))
            out.triggers.push_back({p.first, p.second, false});
    for (const auto& p : triggersNow)
        if (!Has(m_TriggerPairs, p))
            out.triggers.push_back({p.first, p.second, true});
    // Has to follow both loops, which compare the new list with the old one.
    m_TriggerPairs.swap(triggersNow);
}

} // namespace fen
