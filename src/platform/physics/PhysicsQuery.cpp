/*
 * Answers ray, sphere-sweep and overlap questions by handing Bullet's collision world a callback
 * and turning what it collects into collider ids and QueryHit values. Casts first pass through
 * PrepareCast, which rejects unusable input and settles the length; then Bullet asks the
 * callback's Filter about each candidate and reports the accepted hits to addSingleResult. Bullet
 * measures a hit as a fraction of the segment from start to end, so distances are that fraction
 * times the prepared length. Overlaps, and the sphere cast's check of its starting place, share
 * Overlapping. Ties and list order rest on the world's CreationOrder, not on the order in which
 * Bullet visits objects.
 */
#include "platform/physics/PhysicsQuery.h"

#include "platform/physics/BulletConvert.h"
#include "platform/physics/BulletWorld.h"

#include <btBulletCollisionCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace fen {

namespace {

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Checked per broadphase candidate, so it reads only the bits kept on the object.
struct Filter {
    // One bit per layer: an object on layer 5 passes when bit 5 (value 32) is set.
    std::uint32_t mask;
    bool hitTriggers;
    ColliderId ignore;
    // Borrowed, not owned: the list must outlive every copy of this filter, since the callbacks
    // copy the pointer and not the ids. Null means nothing extra is skipped.
    const std::vector<ColliderId>* skip = nullptr;

    // The world's trigger switch is read once here, so one query applies the same answer to all
    // its candidates.
    Filter(const BulletWorld& world, const QueryFilter& f)
        : mask(f.layerMask),
          hitTriggers(f.triggers == EQueryTriggerInteraction::Collide ||
                      (f.triggers == EQueryTriggerInteraction::UseGlobal && world.queriesHitTriggers)),
          ignore(f.ignore) {}

    // The object's first user index packs its layer number with the body and trigger bits, and the
    // second holds the collider id. The cheap bit tests come first and the linear search through
    // the skip list last.
    bool Passes(const btBroadphaseProxy* proxy) const {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const int bits = o->getUserIndex();
        if (bits & BulletWorld::kBodyObjectBit)
            return false;
        if (!((mask >> (bits & BulletWorld::kLayerBits)) & 1u))
            return false;
        if ((bits & BulletWorld::kTriggerBit) && !hitTriggers)
            return false;
        const auto id = static_cast<ColliderId>(o->getUserIndex2());
        if (ignore && id == ignore)
            return false;
        return !skip || std::find(skip->begin(), skip->end(), id) == skip->end();
    }
};

// Bullet also fills in shape info for shapes other than triangle meshes; for a compound the index
// there is that of a child. The shape type is therefore checked first, so such a number is not
// reported as a triangle.
int TriangleOf(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info) {
    if (!info || o->getCollisionShape()->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE)
        return -1;
    return info->m_triangleIndex;
}

constexpr unsigned kRayFlags = btTriangleRaycastCallback::kF_FilterBackfaces;

// Bullet's default ray test is off by a millimetre or two on rounded hulls; the GJK test is
// exact but slower, so it re-measures only hits on capsules and hulls.
struct OneRay : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
};

// Casts the same segment again at this one object, and overwrites fraction and normal only if that
// second test hits. When it misses, the first measurement stands, so a hit already accepted is not
// lost here. Callers must work out point and distance afterwards, from the new fraction.
void Refine(const btCollisionObject* o, const btVector3& from, const btVector3& to, btScalar& fraction,
            btVector3& normal) {
    const int type = o->getCollisionShape()->getShapeType();
    if (type != CAPSULE_SHAPE_PROXYTYPE && type != CONVEX_HULL_SHAPE_PROXYTYPE)
        return;
    OneRay cb(from, to);
    cb.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    const btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), to);
    // Goes straight to the one object, without the broadphase or a filter; the object has already
    // passed the filter in the first test.
    btCollisionWorld::rayTestSingle(a, b, const_cast<btCollisionObject*>(o), o->getCollisionShape(),
                                    o->getWorldTransform(), cb);
    if (cb.hasHit()) {
        fraction = cb.m_closestHitFraction;
        normal = cb.m_hitNormalWorld;
    }
}

// Of two hits at the same distance: a solid collider before a trigger (a shot that passes
// through triggers must not pass through a wall standing in the same place), then the one
// created first. Bullet visits candidates in its broadphase's order, which this hides.
bool ComesFirst(const BulletWorld& world, const btCollisionObject* a, const btCollisionObject* b) {
    const bool triggerA = a->getUserIndex() & BulletWorld::kTriggerBit;
    const bool triggerB = b->getUserIndex() & BulletWorld::kTriggerBit;
    // When just one of the two is a trigger, a comes first exactly if b is the trigger. Two equal
    // objects give false both ways, which std::sort needs from its comparison.
    if (triggerA != triggerB)
        return triggerB;
    return world.CreationOrder(world.ColliderOf(a)) < world.CreationOrder(world.ColliderOf(b));
}

// Bullet takes a hit only when it is nearer than the nearest so far; the bar is kept one step
// above the nearest hit so one at the same distance is still offered, for ComesFirst to judge.
btScalar JustAbove(btScalar fraction) { return std::nextafter(fraction, btScalar(2)); }

// Keeps two numbers apart: fraction is the true nearest hit, while m_closestHitFraction is the
// limit Bullet prunes against. With a hit at 0.5 the limit is the next float above 0.5, so a twin
// at 0.5 still arrives and ComesFirst decides between them.
struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
    const BulletWorld& world;
    Filter filter;
    int triangle = -1;
    // The nearest hit's fraction (m_closestHitFraction is the bar just above it).
    btScalar fraction = 1;
    ClosestRay(const btVector3& from, const btVector3& to, const BulletWorld& w, const Filter& f)
        : ClosestRayResultCallback(from, to), world(w), filter(f) {
        m_flags = kRayFlags;
    }
    // Replaces Bullet's own group and mask test altogether, so the Filter alone decides which
    // candidates are tested.
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Passes(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const btScalar f = r.m_hitFraction;
        // The first hit is taken whatever its fraction, even at exactly 1, the segment's end,
        // where "f < fraction" would be false.
        const bool nearer = !m_collisionObject || f < fraction ||
                            (f == fraction && ComesFirst(world, r.m_collisionObject, m_collisionObject));
        if (!nearer)
            return m_closestHitFraction;
        ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
        triangle = TriangleOf(r.m_collisionObject, r.m_localShapeInfo);
        fraction = f;
        // Must follow the base call, which sets m_closestHitFraction to the hit's exact fraction
        // and would undo the raised limit.
        m_closestHitFraction = JustAbove(f);
        return m_closestHitFraction;
    }
};

struct AllRays : btCollisionWorld::AllHitsRayResultCallback {
    Filter filter;
    btAlignedObjectArray<int> triangles;
    AllRays(const btVector3& from, const btVector3& to, const Filter& f)
        : AllHitsRayResultCallback(from, to), filter(f) {
        m_flags = kRayFlags;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Passes(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // Pushed once for every hit the base class stores, so index i here matches index i in its
        // object, normal and fraction arrays.
        triangles.push_back(TriangleOf(r.m_collisionObject, r.m_localShapeInfo));
        // The base call leaves the limit as it was, so Bullet goes on to report farther hits,
        // including several on one mesh.
        return AllHitsRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

// The sweep's counterpart of ClosestRay, with the same split between the true fraction and the
// raised limit.
struct ClosestSweep : btCollisionWorld::ClosestConvexResultCallback {
    const BulletWorld& world;
    Filter filter;
    int triangle = -1;
    btScalar fraction = 1;
    ClosestSweep(const btVector3& from, const btVector3& to, const BulletWorld& w, const Filter& f)
        : ClosestConvexResultCallback(from, to), world(w), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Passes(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const btScalar f = r.m_hitFraction;
        const bool nearer = !m_hitCollisionObject || f < fraction ||
                            (f == fraction && ComesFirst(world, r.m_hitCollisionObject, m_hitCollisionObject));
        if (!nearer)
            return m_closestHitFraction;
        ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
        triangle = TriangleOf(r.m_hitCollisionObject, r.m_localShapeInfo);
        fraction = f;
        m_closestHitFraction = JustAbove(f);
        return m_closestHitFraction;
    }
};

struct Overlaps : btCollisionWorld::ContactResultCallback {
    Filter filter;
    const btCollisionObject* self;
    std::vector<ColliderId> found;
    Overlaps(const Filter& f, const btCollisionObject* query) : filter(f), self(query) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Passes(proxy); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        // Bullet may report contact points for shapes that are close but still apart; a positive
        // distance is such a gap. Zero, just touching, counts as an overlap.
        if (cp.getDistance() > 0.0f)
            return 0;
        // The probe can arrive as either of the two objects, so the collider found is whichever
        // one is not the probe.
        const btCollisionObject* other =
            a->getCollisionObject() == self ? b->getCollisionObject() : a->getCollisionObject();
        const auto id = static_cast<ColliderId>(other->getUserIndex2());
        // One pair can yield several contact points, for instance a box face lying on another, yet
        // its id is listed once.
        if (std::find(found.begin(), found.end(), id) == found.end())
            found.push_back(id);
        return 0;
    }
};

// Normalised direction and usable length, or false when the query can find nothing.
bool PrepareCast(const BulletWorld& world, const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 glm::vec3& outDir, float& outLength) {
    // An infinite maxDistance passes this test and is cut to the world's reach below; NaN, zero
    // and negative lengths end here. On false the outputs may be unset, so callers return at once.
    if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance) || maxDistance <= 0.0f)
        return false;
    const float len = glm::length(direction);
    // Written as a negated comparison so that NaN fails too. Finite components can still overflow
    // when squared: one of 1e20 gives an infinite length, and the query finds nothing.
    if (!(len > 1e-12f) || !std::isfinite(len))
        return false;
    outDir = direction / len;
    // The direction's own length does not scale the cast: direction (0, 0, 4) with maxDistance 10
    // looks at most 10 units along (0, 0, 1). ReachFrom is asked only beyond ShortReach, and can
    // shorten the cast but not lengthen it.
    outLength = maxDistance <= world.ShortReach() ? maxDistance : std::min(maxDistance, world.ReachFrom(origin));
    return true;
}

std::vector<ColliderId> Overlapping(const BulletWorld& world, btCollisionShape& shape, const glm::vec3& center,
                                    const glm::quat& orientation, const Filter& filter) {
    // The probe lives on the stack and is not added to the world; it borrows the caller's shape,
    // which must last until contactTest returns.
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(ToBt(center, orientation));
    Overlaps cb(filter, &probe);
    world.collisionWorld()->contactTest(&probe, cb);
    // In the order they were created, whatever order the broadphase found them in.
    std::sort(cb.found.begin(), cb.found.end(),
              [&world](ColliderId a, ColliderId b) { return world.CreationOrder(a) < world.CreationOrder(b); });
    return cb.found;
}

// Scales any usable quaternion to unit length, so (2, 0, 0, 0) becomes (1, 0, 0, 0). A zero or
// non-finite one becomes no rotation.
glm::quat SafeRotation(const glm::quat& q) {
    float len = glm::length(q);
    return std::isfinite(len) && len > 1e-6f ? q / len : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

} // namespace

bool PhysicsQuery::Raycast(const BulletWorld& world, const glm::vec3& origin, const glm::vec3& direction,
                           float maxDistance, QueryHit& outHit, const QueryFilter& filter) {
    outHit = QueryHit{};
    glm::vec3 dir;
    float length;
    if (!PrepareCast(world, origin, direction, maxDistance, dir, length))
        return false;
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    ClosestRay cb(from, to, world, Filter(world, filter));
    world.collisionWorld()->rayTest(from, to, cb);
    if (!cb.hasHit())
        return false;
    // Swaps the raised limit for the true fraction before Refine and the distance read it.
    cb.m_closestHitFraction = cb.fraction;
    Refine(cb.m_collisionObject, from, to, cb.m_closestHitFraction, cb.m_hitNormalWorld);
    outHit.collider = static_cast<ColliderId>(cb.m_collisionObject->getUserIndex2());
    // Taken from the final fraction, because the point stored by the callback predates Refine.
    // With fraction 0.25 and length 8 the hit lies 2 units along the ray.
    outHit.point = ToGlm(from.lerp(to, cb.m_closestHitFraction));
    outHit.normal = glm::normalize(ToGlm(cb.m_hitNormalWorld));
    outHit.distance = cb.m_closestHitFraction * length;
    outHit.triangleIndex = cb.triangle;
    return true;
}

std::vector<QueryHit> PhysicsQuery::RaycastAll(const BulletWorld& world, const glm::vec3& origin,
                                               const glm::vec3& direction, float maxDistance,
                                               const QueryFilter& filter) {
    std::vector<QueryHit> hits;
    glm::vec3 dir;
    float length;
    if (!PrepareCast(world, origin, direction, maxDistance, dir, length))
        return hits;
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    AllRays cb(from, to, Filter(world, filter));
    world.collisionWorld()->rayTest(from, to, cb);
    // Maps a collider to its place in hits; objects runs parallel to hits, so ComesFirst can look
    // up the object behind a hit.
    std::unordered_map<ColliderId, size_t> nearest;
    std::vector<const btCollisionObject*> objects;
    for (int i = 0; i < cb.m_collisionObjects.size(); ++i) {
        // Every hit is refined before distances are compared, so picking the nearest and sorting
        // both use the final figures.
        Refine(cb.m_collisionObjects[i], from, to, cb.m_hitFractions[i], cb.m_hitNormalWorld[i]);
        cb.m_hitPointWorld[i] = from.lerp(to, cb.m_hitFractions[i]);
        QueryHit h;
        h.collider = static_cast<ColliderId>(cb.m_collisionObjects[i]->getUserIndex2());
        h.point = ToGlm(cb.m_hitPointWorld[i]);
        h.normal = glm::normalize(ToGlm(cb.m_hitNormalWorld[i]));
        h.distance = cb.m_hitFractions[i] * length;
        h.triangleIndex = cb.triangles[i];
        auto [it, added] = nearest.emplace(h.collider, hits.size());
        if (added) {
            hits.push_back(h);
            objects.push_back(cb.m_collisionObjects[i]);
        } else if (h.distance < hits[it->second].distance) {
            // A mesh crossed at 7 and then at 3 keeps the hit at 3, with its point, normal and
            // triangle. The entry in objects can stay, as the id is the same.
            hits[it->second] = h;
        }
    }
    // Indices are sorted instead of the hits, to keep each hit paired with its object while the
    // comparison runs.
    std::vector<size_t> order(hits.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (hits[a].distance != hits[b].distance)
            return hits[a].distance < hits[b].distance;
        return ComesFirst(world, objects[a], objects[b]);
    });
    std::vector<QueryHit> sorted;
    sorted.reserve(hits.size());
    for (size_t i : order)
        sorted.push_back(hits[i]);
    return sorted;
}

bool PhysicsQuery::SphereCast(const BulletWorld& world, const glm::vec3& origin, float radius,
                              const glm::vec3& direction, float maxDistance, QueryHit& outHit,
                              const QueryFilter& filter) {
    outHit = QueryHit{};
    glm::vec3 dir;
    float length;
    if (!PrepareCast(world, origin, direction, maxDistance, dir, length))
        return false;
    // A radius that is NaN, infinite, negative or too small becomes the minimum size, so the cast
    // still runs.
    btSphereShape sphere(std::isfinite(radius) && radius > kMinPhysicsSize ? radius : kMinPhysicsSize);
    Filter f(world, filter);
    const std::vector<ColliderId> atStart = Overlapping(world, sphere, origin, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), f);
    // Must be set before the callback below copies the filter, and after Overlapping, which has to
    // see the colliders this list will hide. atStart stays alive until the sweep is over.
    f.skip = &atStart;
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * length));
    ClosestSweep cb(from.getOrigin(), to.getOrigin(), world, f);
    world.collisionWorld()->convexSweepTest(&sphere, from, to, cb, 0.0f);
    if (!cb.hasHit() || !cb.m_hitCollisionObject)
        return false;
    cb.m_closestHitFraction = cb.fraction;
    outHit.collider = static_cast<ColliderId>(cb.m_hitCollisionObject->getUserIndex2());
    outHit.point = ToGlm(cb.m_hitPointWorld);
    glm::vec3 n = ToGlm(cb.m_hitNormalWorld);
    float nl = glm::length(n);
    // A normal too short to normalise is replaced by the reverse of the travel direction, which
    // avoids dividing by nearly zero.
    n = nl > 1e-6f ? n / nl : -dir;
    // The surface faces the caster.
    outHit.normal = glm::dot(n, dir) > 0.0f ? -n : n;
    outHit.distance = cb.m_closestHitFraction * length;
    outHit.triangleIndex = cb.triangle;
    return true;
}

std::vector<ColliderId> PhysicsQuery::OverlapBox(const BulletWorld& world, const glm::vec3& center,
                                                 const glm::vec3& halfExtents, const glm::quat& orientation,
                                                 const QueryFilter& filter) {
    if (!Finite(center) || !Finite(halfExtents))
        return {};
    // Negative half extents count by their size, and a flat box is given the minimum thickness on
    // its thin axis.
    glm::vec3 h = glm::max(glm::abs(halfExtents), glm::vec3(kMinPhysicsSize));
    btBoxShape box(ToBt(h));
    // The margin is kept to half the smallest half extent, at most 0.01, so that it fits inside a
    // thin box: a half extent of 0.01 gives a margin of 0.005.
    box.setMargin(std::min(0.01f, 0.5f * std::min(h.x, std::min(h.y, h.z))));
    return Overlapping(world, box, center, SafeRotation(orientation), Filter(world, filter));
}

bool PhysicsQuery::CheckBox(const BulletWorld& world, const glm::vec3& center, const glm::vec3& halfExtents,
                            const glm::quat& orientation, const QueryFilter& filter) {
    // Builds the full sorted list and only asks whether it is empty, so it costs as much as
    // OverlapBox and follows the same rules.
    return !OverlapBox(world, center, halfExtents, orientation, filter).empty();
}

std::vector<ColliderId> PhysicsQuery::OverlapSphere(const BulletWorld& world, const glm::vec3& center, float radius,
                                                    const QueryFilter& filter) {
    // Unlike SphereCast, a non-finite radius finds nothing here; a finite one below the minimum,
    // negative ones included, is raised to it.
    if (!Finite(center) || !std::isfinite(radius))
        return {};
    btSphereShape sphere(radius > kMinPhysicsSize ? radius : kMinPhysicsSize);
    return Overlapping(world, sphere, center, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), Filter(world, filter));
}

} // namespace fen
