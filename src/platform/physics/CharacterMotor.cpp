/*
 * Moves a capsule through the collision world by sweeping it and sliding along what it meets. Move
 * first pushes the capsule out of overlaps, then Pass raises it by the step height, slides it
 * sideways and lowers it again; a second Pass without the step may replace the result. The helpers
 * work on a local capsule centre, and the stored position and the world's collider change at the
 * end. That centre is the position plus the centre offset, so the two must not be mixed.
 */
#include "platform/physics/CharacterMotor.h"

#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsQuery.h"
#include "platform/physics/BulletWorld.h"

#include <btBulletCollisionCommon.h>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace fen {

namespace {

// Gap kept along the motion at every stop, so the next sweep never starts in contact.
constexpr float kContactOffset = 0.001f;
// Bounds the stops in one slide; motion still left after the last one is dropped.
constexpr int kSlideIterations = 4;

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// What a controller bumps into: solid colliders whose layer meets its own.
bool Blocks(const BulletWorld& world, int layer, ColliderId self, const btCollisionObject* o) {
    const int bits = o->getUserIndex();
    // Skipping body objects also matters for the ids: CreateBody stores a body id in user index 2,
    // while the code here reads that index as a collider id.
    if (bits & (BulletWorld::kBodyObjectBit | BulletWorld::kTriggerBit))
        return false;
    // The motor's own capsule sits inside the sweep shape and would block every move.
    if (static_cast<ColliderId>(o->getUserIndex2()) == self)
        return false;
    return world.layerMatrix().Collides(layer, bits & BulletWorld::kLayerBits);
}

// Keeps the nearest blocking hit of a sweep. The direction must have unit length for the angle
// test below.
struct MotorSweep : btCollisionWorld::ConvexResultCallback {
    const BulletWorld& world;
    int layer;
    ColliderId self;
    btVector3 dir;
    const btCollisionObject* object = nullptr;
    btVector3 normal, point;
    MotorSweep(const BulletWorld& s, int l, ColliderId me, const btVector3& d) : world(s), layer(l), self(me), dir(d) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Blocks(world, layer, self, static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        // Bullet may report the normal in the hit object's frame, so it is rotated into world
        // space when needed.
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Surfaces the motion leaves or slides along do not stop it.
        if (n.dot(dir) > -1e-3f)
            return m_closestHitFraction;
        // Shrinking the fraction makes Bullet ignore farther hits. A rejected surface leaves it
        // unchanged, so something behind it can still be found.
        m_closestHitFraction = r.m_hitFraction;
        object = r.m_hitCollisionObject;
        normal = n;
        // Despite its name, this point is in world space for convex sweeps.
        point = r.m_hitPointLocal;
        return r.m_hitFraction;
    }
};

// Finds the deepest overlap of the probe and the direction out of it. Starting at 0 means contacts
// that merely touch or have a gap do not count.
struct MotorOverlap : btCollisionWorld::ContactResultCallback {
    const BulletWorld& world;
    int layer;
    ColliderId self;
    const btCollisionObject* probe;
    float deepest = 0.0f;
    btVector3 push{0, 0, 0};
    MotorOverlap(const BulletWorld& s, int l, ColliderId me, const btCollisionObject* p)
        : world(s), layer(l), self(me), probe(p) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Blocks(world, layer, self, static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (cp.getDistance() < deepest) {
            deepest = cp.getDistance();
            // The normal on B points toward A.
            push = a->getCollisionObject() == probe ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        }
        return 0;
    }
};

} // namespace

CharacterMotor::CharacterMotor(BulletWorld& world, const glm::vec3& position, const CharacterMotorSettings& settings,
                               const std::string& name, void* user)
    : m_World(world), m_Settings(settings), m_Position(Finite(position) ? position : glm::vec3(0.0f)) {
    ColliderDesc desc;
    desc.shape.type = EShapeType::Capsule;
    desc.controller = true;
    desc.name = name;
    desc.user = user;
    desc.position = m_Position;
    // The collider must exist before RebuildShapes, which gives it its real size, offset and
    // layer.
    m_Collider = m_World.CreateCollider(desc);
    RebuildShapes();
}

CharacterMotor::~CharacterMotor() { m_World.DestroyCollider(m_Collider); }

void CharacterMotor::SetSettings(const CharacterMotorSettings& settings) {
    m_Settings = settings;
    RebuildShapes();
}

void CharacterMotor::RebuildShapes() {
    const auto positive = [](float v) { return std::isfinite(v) && v > kMinPhysicsSize ? v : kMinPhysicsSize; };
    m_Radius = positive(m_Settings.radius);
    // A height below both caps is raised: height 1 with radius 0.6 becomes 1.2, a sphere.
    m_Height = std::max(positive(m_Settings.height), 2.0f * m_Radius);
    // Replaced in the stored settings, because Move adds and subtracts the same offset.
    if (!Finite(m_Settings.center))
        m_Settings.center = glm::vec3(0.0f);
    const float skin = std::isfinite(m_Settings.skinWidth) ? std::max(0.0f, m_Settings.skinWidth) : 0.0f;
    // Bullet takes the length between the cap centres. Radius 0.5, height 2 and skin 0.08 give
    // radius 0.58 and length 1, so the swept capsule is 2.16 tall. The world's collider keeps the
    // size without skin.
    m_SweepShape = std::make_unique<btCapsuleShape>(m_Radius + skin, m_Height - 2.0f * m_Radius);
    ShapeDesc shape;
    shape.type = EShapeType::Capsule;
    shape.radius = m_Radius;
    shape.height = m_Height;
    m_World.ModifyCollider(m_Collider, [this, &shape](ColliderSettings& s) {
        s.shape = shape;
        s.scale = glm::vec3(1.0f);
        s.localPosition = m_Settings.center;
        s.localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        s.layer = m_Settings.layer;
    });
    UpdateCollider();
}

void CharacterMotor::UpdateCollider() {
    // The centre offset is in the collider's local position, so the plain position goes here. The
    // capsule stays upright.
    m_World.SetColliderPose(m_Collider, m_Position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

// Places the capsule directly, without a sweep; overlaps are resolved by Recover in the next Move.
void CharacterMotor::SetPosition(const glm::vec3& position) {
    if (!Finite(position))
        return;
    m_Position = position;
    UpdateCollider();
}

void CharacterMotor::SetEnabled(bool enabled) {
    m_World.ModifyCollider(m_Collider, [enabled](ColliderSettings& s) { s.enabled = enabled; });
}

CharacterMotor::Sweep CharacterMotor::Cast(const glm::vec3& from, const glm::vec3& delta) const {
    Sweep s;
    const float len = glm::length(delta);
    // Written as a negation so that a NaN length also returns no hit.
    if (!(len > 1e-7f))
        return s;
    const btVector3 dir = ToBt(delta / len);
    MotorSweep cb(m_World, m_Settings.layer, m_Collider, dir);
    const btTransform a(btQuaternion::getIdentity(), ToBt(from));
    const btTransform b(btQuaternion::getIdentity(), ToBt(from + delta));
    m_World.collisionWorld()->convexSweepTest(m_SweepShape.get(), a, b, cb, 0.0f);
    if (!cb.object)
        return s;
    s.hit = true;
    // The fraction covers the whole delta, so 0.25 of a 2 unit move is 0.5.
    s.distance = cb.m_closestHitFraction * len;
    s.point = ToGlm(cb.point);
    const float nl = cb.normal.length();
    // A normal too short to normalise is replaced by the direction against the motion.
    s.normal = nl > 1e-6f ? ToGlm(cb.normal / nl) : -delta / len;
    s.collider = static_cast<ColliderId>(cb.object->getUserIndex2());
    return s;
}

// Pushes the centre out along the deepest overlap and tests again, up to four times, as leaving
// one collider may press into another.
void CharacterMotor::Recover(glm::vec3& center) const {
    btCollisionObject probe;
    probe.setCollisionShape(m_SweepShape.get());
    for (int i = 0; i < 4; ++i) {
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
        // A new callback each round, since the deepest value would otherwise carry over.
        MotorOverlap cb(m_World, m_Settings.layer, m_Collider, &probe);
        m_World.collisionWorld()->contactTest(&probe, cb);
        if (cb.deepest >= 0.0f)
            return;
        // The extra offset leaves a gap: an overlap of 0.05 moves the centre by 0.051.
        center += ToGlm(cb.push) * (-cb.deepest + kContactOffset);
    }
}

namespace {
void AddContact(std::vector<ControllerContact>& contacts, ColliderId id, const glm::vec3& point,
                const glm::vec3& normal, const glm::vec3& dir, float length) {
    // One contact per collider and pass; the first touch is kept, so a later slide along the same
    // wall adds none.
    for (const ControllerContact& c : contacts)
        if (c.collider == id)
            return;
    contacts.push_back({id, point, normal, dir, length});
}
} // namespace

void CharacterMotor::SlideSide(glm::vec3& center, const glm::vec3& move, int& flags,
                               std::vector<ControllerContact>& contacts) const {
    const glm::vec3 wanted = move;
    glm::vec3 remaining = move;
    for (int i = 0; i < kSlideIterations; ++i) {
        const float len = glm::length(remaining);
        if (len < 1e-6f)
            return;
        const glm::vec3 dir = remaining / len;
        const Sweep s = Cast(center, remaining);
        if (!s.hit) {
            center += remaining;
            return;
        }
        // Stops short of the surface; a hit nearer than the offset gives no travel rather than a
        // step back.
        const float travel = std::max(0.0f, s.distance - kContactOffset);
        center += dir * travel;
        AddContact(contacts, s.collider, s.point, s.normal, dir, len);
        flags |= CollisionSides;
        // Whatever is met sideways acts as an upright wall: slopes are climbed by stepping.
        glm::vec3 n(s.normal.x, 0.0f, s.normal.z);
        const float nl = glm::length(n);
        // A purely vertical normal gives no wall direction to slide along, so the sideways move
        // ends here.
        if (nl < 1e-4f)
            return;
        n /= nl;
        const glm::vec3 left = dir * (len - travel);
        // Removes the part going into the wall: (1, 0, 1) left against normal (-1, 0, 0) leaves
        // (0, 0, 1).
        remaining = left - n * glm::dot(left, n);
        remaining.y = 0.0f;
        // In a corner the second wall can turn the slide back against the wanted direction;
        // stopping avoids jitter there.
        if (glm::dot(remaining, wanted) <= 0.0f)
            return;
    }
}

bool CharacterMotor::OnWalkableEdge(const Sweep& s, float cosLimit, float maxEdgeHeight) const {
    // A steep contact may be the rounded cap resting on the corner of level ground (a step's
    // edge, no higher than a step): look straight down just past the corner.
    if (s.point.y > maxEdgeHeight)
        return false;
    // Points horizontally from the capsule into the surface, the opposite of the contact normal.
    glm::vec3 in(-s.normal.x, 0.0f, -s.normal.z);
    const float len = glm::length(in);
    if (len < 1e-4f)
        return false;
    // The ray starts 0.01 inside the edge and 0.05 above the contact, and with length 0.1 ends
    // 0.05 below it. It ignores triggers and the motor's own collider.
    const glm::vec3 probe = s.point + in / len * 0.01f + glm::vec3(0.0f, 0.05f, 0.0f);
    QueryHit hit;
    QueryFilter filter{kAllLayers, EQueryTriggerInteraction::Ignore, m_Collider};
    return PhysicsQuery::Raycast(m_World, probe, glm::vec3(0.0f, -1.0f, 0.0f), 0.1f, hit, filter) &&
           hit.normal.y >= cosLimit - 1e-4f;
}

// Lowers the capsule until it stands or the distance is used up. Returns true if it met anything
// too steep on the way, even when it then came to rest on good ground.
bool CharacterMotor::SlideDown(glm::vec3& center, float distance, float maxEdgeHeight, int& flags,
                               std::vector<ControllerContact>& contacts) const {
    bool steep = false;
    // A surface is walkable when its normal's Y reaches this cosine: a 45 degree limit gives about
    // 0.707. The small tolerance below admits slopes exactly at the limit.
    const float cosLimit = std::cos(glm::radians(std::clamp(m_Settings.slopeLimit, 0.0f, 180.0f)));
    glm::vec3 remaining(0.0f, -distance, 0.0f);
    for (int i = 0; i < kSlideIterations; ++i) {
        const float len = glm::length(remaining);
        if (len < 1e-6f)
            return steep;
        const glm::vec3 dir = remaining / len;
        const Sweep s = Cast(center, remaining);
        if (!s.hit) {
            center += remaining;
            return steep;
        }
        const float travel = std::max(0.0f, s.distance - kContactOffset);
        center += dir * travel;
        AddContact(contacts, s.collider, s.point, s.normal, dir, len);
        if (s.normal.y >= cosLimit - 1e-4f || OnWalkableEdge(s, cosLimit, maxEdgeHeight)) {
            flags |= CollisionBelow;
            return steep;
        }
        // Too steep to stand on: slide down along it.
        flags |= CollisionSides;
        steep = true;
        const glm::vec3 left = dir * (len - travel);
        // With 1 unit of fall left and normal (0.8, 0.6, 0), about 53 degrees, the slide becomes
        // (0.48, -0.64, 0).
        remaining = left - s.normal * glm::dot(left, s.normal);
        // Going down must not lift the capsule.
        if (remaining.y > 0.0f)
            remaining.y = 0.0f;
    }
    return steep;
}

// Returns false when the step height was used and the way down met something too steep; Move then
// discards this result.
bool CharacterMotor::Pass(glm::vec3& center, const glm::vec3& disp, float step, int& flags,
                          std::vector<ControllerContact>& contacts) const {
    const float rise = std::max(disp.y, 0.0f), fall = std::max(-disp.y, 0.0f);
    const glm::vec3 side(disp.x, 0.0f, disp.z);
    const float skin = std::isfinite(m_Settings.skinWidth) ? std::max(0.0f, m_Settings.skinWidth) : 0.0f;
    // Lowest point of the swept capsule, skin included, before the step; SlideDown measures the
    // highest allowed edge from it.
    const float startFeet = center.y - 0.5f * m_Height - skin;
    float stepped = 0.0f;
    if (rise + step > 0.0f) {
        const Sweep s = Cast(center, glm::vec3(0.0f, rise + step, 0.0f));
        const float moved = s.hit ? std::max(0.0f, s.distance - kContactOffset) : rise + step;
        center.y += moved;
        // A ceiling that cuts just the step part is not reported. With rise 0.1, step 0.3 and 0.25
        // moved, there is no flag and 0.15 counts as stepped.
        if (s.hit && rise > 0.0f && moved < rise) {
            flags |= CollisionAbove;
            AddContact(contacts, s.collider, s.point, s.normal, glm::vec3(0.0f, 1.0f, 0.0f), rise);
        }
        stepped = std::max(0.0f, moved - rise);
    }
    if (glm::length(side) > 1e-7f)
        SlideSide(center, side, flags, contacts);
    bool steep = false;
    // The stepped height is always given back along with any fall, so a step onto nothing ends at
    // the original level.
    if (stepped + fall > 0.0f)
        steep = SlideDown(center, stepped + fall, startFeet + step + 1e-3f, flags, contacts);
    return !(steep && stepped > 0.0f);
}

int CharacterMotor::Move(const glm::vec3& displacement, float dt, const HitCallback& onHit) {
    const glm::vec3 start = m_Position;
    glm::vec3 center = start + m_Settings.center;
    int flags = CollisionNone;
    std::vector<ControllerContact>& contacts = m_Contacts;
    contacts.clear();
    const glm::vec3 disp = Finite(displacement) ? displacement : glm::vec3(0.0f);
    // Runs even for a zero displacement, so a standing capsule is still pushed out of something
    // that moved into it.
    Recover(center);
    const float length = glm::length(disp);
    // A shorter move skips the sweeps, so it ends with no flags and no contacts.
    if (length >= m_Settings.minMoveDistance && length > 0.0f) {
        const bool sideways = glm::length(glm::vec2(disp.x, disp.z)) > 1e-7f;
        const float stepOffset =
            std::isfinite(m_Settings.stepOffset) ? std::clamp(m_Settings.stepOffset, 0.0f, m_Height) : 0.0f;
        // Stepping up only from the ground: in the air a ledge is a wall.
        const float step = (sideways && isGrounded()) ? stepOffset : 0.0f;
        const glm::vec3 from = center;
        const bool stepOk = Pass(center, disp, step, flags, contacts);
        // Stepping up only led onto something too steep (an obstacle above the step offset),
        // or the raised capsule met a wall that the capsule on the ground passes under (a low
        // ceiling in front): move again as if there were no step offset, and keep that move
        // when it got further.
        if (!stepOk || (step > 0.0f && (flags & CollisionSides) != 0)) {
            // The second try starts from the same recovered centre, with its own flags and
            // contacts, so nothing from the first leaks into it.
            glm::vec3 flat = from;
            int flatFlags = CollisionNone;
            m_FlatContacts.clear();
            Pass(flat, disp, 0.0f, flatFlags, m_FlatContacts);
            const auto progress = [&](const glm::vec3& c) {
                return glm::length(glm::vec2(c.x - from.x, c.z - from.z));
            };
            // The stepped move wins a tie; the margin keeps rounding noise from choosing the flat
            // one.
            if (!stepOk || progress(flat) > progress(center) + 1e-5f) {
                center = flat;
                flags = flatFlags;
                contacts.swap(m_FlatContacts);
            }
        }
    }
    const glm::vec3 end = center - m_Settings.center;
    // Callbacks run before the new position is stored, so a SetPosition made inside one is
    // overwritten below. They must not start another Move on this motor, which would clear the
    // list being walked; CharacterController prevents that with m_Moving.
    if (onHit)
        for (const ControllerContact& c : contacts)
            onHit(c);
    m_Flags = flags;
    // Measures the real displacement, including any push from Recover: 0.1 over 0.02 gives 5. A
    // zero or invalid dt gives zero velocity.
    m_Velocity = (std::isfinite(dt) && dt > 0.0f) ? (end - start) / dt : glm::vec3(0.0f);
    m_Position = end;
    UpdateCollider();
    return flags;
}

} // namespace fen
