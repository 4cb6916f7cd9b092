/*
 * Answers the game's physics calls by forwarding them to the Bullet world of the running engine. A
 * query syncs transforms, runs the matching PhysicsQuery function, then turns the collider ids it
 * gets back into components through the PhysicsSystem. Settings go straight to the world with no
 * sync, since they don't depend on where objects are. With no engine running, queries find
 * nothing, setters do nothing and getters return fixed defaults.
 */
#include "platform/physics/Physics.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsQuery.h"
#include "platform/physics/PhysicsSystem.h"

namespace fen {

namespace {

// The world, synced for a query; null without an engine.
PhysicsSystem* Synced() {
    PhysicsSystem* w = PhysicsSystem::Get();
    if (w)
        w->SyncTransforms();
    return w;
}

// An id that no longer maps to a component leaves the three handles empty, while point, normal and
// distance are still filled in.
RaycastHit ToHit(const PhysicsSystem& w, const QueryHit& q) {
    RaycastHit h;
    h.point = q.point;
    h.normal = q.normal;
    h.distance = q.distance;
    h.triangleIndex = q.triangleIndex;
    if (Collider* c = w.ColliderFor(q.collider)) {
        h.collider = c;
        Rigidbody* body = c->attachedRigidbody();
        h.rigidbody = body;
        // A collider on a child object reports the body's transform, so a hit on one limb of a
        // compound object leads to the object that moves.
        h.transform = body ? &body->transform() : &c->transform();
    }
    return h;
}

// Ids without a component are dropped, so the result can be shorter than ids and never holds null.
std::vector<Collider*> ToColliders(const PhysicsSystem& w, const std::vector<ColliderId>& ids) {
    std::vector<Collider*> out;
    out.reserve(ids.size());
    for (ColliderId id : ids)
        if (Collider* c = w.ColliderFor(id))
            out.push_back(c);
    return out;
}

} // namespace

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hitInfo, float maxDistance,
                      std::uint32_t layerMask, EQTI triggers) {
    // Reset before the engine check, so a miss or an absent engine leaves no data from an earlier
    // cast in the caller's struct.
    hitInfo = RaycastHit{};
    PhysicsSystem* w = Synced();
    QueryHit q;
    // The empty last field of the filter means no collider is skipped.
    if (!w || !PhysicsQuery::Raycast(w->bullet(), origin, direction, maxDistance, q, {layerMask, triggers, {}}))
        return false;
    hitInfo = ToHit(*w, q);
    return true;
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, std::uint32_t layerMask,
                      EQTI triggers) {
    RaycastHit unused;
    return Raycast(origin, direction, unused, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                            std::uint32_t layerMask, EQTI triggers) {
    std::vector<RaycastHit> out;
    PhysicsSystem* w = Synced();
    if (!w)
        return out;
    // The hits arrive sorted by distance with one per collider, and converting them one by one
    // keeps that order.
    for (const QueryHit& q :
         PhysicsQuery::RaycastAll(w->bullet(), origin, direction, maxDistance, {layerMask, triggers, {}}))
        out.push_back(ToHit(*w, q));
    return out;
}

bool Physics::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hitInfo,
                         float maxDistance, std::uint32_t layerMask, EQTI triggers) {
    hitInfo = RaycastHit{};
    PhysicsSystem* w = Synced();
    QueryHit q;
    if (!w ||
        !PhysicsQuery::SphereCast(w->bullet(), origin, radius, direction, maxDistance, q, {layerMask, triggers, {}}))
        return false;
    hitInfo = ToHit(*w, q);
    return true;
}

std::vector<Collider*> Physics::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                           const glm::quat& orientation, std::uint32_t layerMask, EQTI triggers) {
    PhysicsSystem* w = Synced();
    if (!w)
        return {};
    return ToColliders(
        *w, PhysicsQuery::OverlapBox(w->bullet(), center, halfExtents, orientation, {layerMask, triggers, {}}));
}

bool Physics::CheckBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& orientation,
                       std::uint32_t layerMask, EQTI triggers) {
    PhysicsSystem* w = Synced();
    return w && PhysicsQuery::CheckBox(w->bullet(), center, halfExtents, orientation, {layerMask, triggers, {}});
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& position, float radius, std::uint32_t layerMask,
                                              EQTI triggers) {
    PhysicsSystem* w = Synced();
    if (!w)
        return {};
    return ToColliders(*w, PhysicsQuery::OverlapSphere(w->bullet(), position, radius, {layerMask, triggers, {}}));
}

glm::vec3 Physics::gravity() {
    PhysicsSystem* w = PhysicsSystem::Get();
    // Without an engine this is the documented default; a value set earlier in that state was not
    // stored.
    return w ? w->bullet().gravity() : glm::vec3(0.0f, -9.81f, 0.0f);
}

void Physics::gravity(const glm::vec3& value) {
    if (PhysicsSystem* w = PhysicsSystem::Get())
        w->bullet().gravity(value);
}

bool Physics::queriesHitTriggers() {
    PhysicsSystem* w = PhysicsSystem::Get();
    // Reads as true without an engine, so triggers count as hit by default.
    return !w || w->bullet().queriesHitTriggers;
}

void Physics::queriesHitTriggers(bool value) {
    if (PhysicsSystem* w = PhysicsSystem::Get())
        w->bullet().queriesHitTriggers = value;
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    // The matrix stores which layers collide, the opposite of this argument: ignore = true stores
    // false.
    if (PhysicsSystem* w = PhysicsSystem::Get())
        w->bullet().layerMatrix().SetCollides(layer1, layer2, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    PhysicsSystem* w = PhysicsSystem::Get();
    // Without an engine no pair of layers is reported as ignored.
    return w && !w->bullet().layerMatrix().Collides(layer1, layer2);
}

void Physics::SyncTransforms() { Synced(); }

} // namespace fen
