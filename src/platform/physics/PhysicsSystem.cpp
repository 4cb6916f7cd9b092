#include "platform/physics/PhysicsSystem.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/PhysicsEvents.h"
#include "platform/core/Transform.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsEventsDelivery.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>

namespace fen {

namespace {

// Relative pose of a collider's object in its body's object frame.
void RelativePose(const Transform& body, const Transform& collider, glm::vec3& outPosition, glm::quat& outRotation) {
    // Undoing the body's rotation turns the world offset into the body's axes. With the body at
    // (1,0,0) turned 90 degrees about y and the collider at (1,0,2), the offset (0,0,2) becomes
    // (-2,0,0). Scale is not divided out, so lengths stay in world units.
    const glm::quat inv = glm::inverse(body.rotation());
    outPosition = inv * (collider.position() - body.position());
    outRotation = glm::normalize(inv * collider.rotation());
}

} // namespace

namespace {
// The last world looked up and its engine: every query of a frame asks for the same one,
// and the engine's lookup by type hashes the type's name each time.
Engine* s_LastEngine = nullptr;
PhysicsSystem* s_LastWorld = nullptr;
} // namespace

// A new world may take the place of the last one in its engine: look it up again.
PhysicsSystem::PhysicsSystem() {
    s_LastWorld = nullptr;
    s_LastEngine = nullptr;
}

PhysicsSystem::~PhysicsSystem() {
    if (s_LastWorld == this) {
        s_LastWorld = nullptr;
        s_LastEngine = nullptr;
    }
    for (Collider* c : m_Colliders) {
        c->transform().Unwatch();
        c->m_Physics = nullptr;
        c->m_Body = nullptr;
        c->m_Slot = -1;
    }
    for (Rigidbody* b : m_Bodies) {
        b->transform().Unwatch();
        b->m_Physics = nullptr;
    }
}

PhysicsSystem& PhysicsSystem::Get(Engine& engine) {
    if (s_LastWorld && s_LastEngine == &engine)
        return *s_LastWorld;
    PhysicsSystem* w = engine.GetSystem<PhysicsSystem>();
    if (!w)
        w = engine.AddSystem<PhysicsSystem>();
    s_LastEngine = &engine;
    s_LastWorld = w;
    return *w;
}

PhysicsSystem* PhysicsSystem::Get() {
    Engine* engine = Engine::Current();
    return engine ? &Get(*engine) : nullptr;
}

Collider* PhysicsSystem::ColliderFor(ColliderId id) const { return static_cast<Collider*>(m_Bullet.UserOf(id)); }
// The cast is unchecked: it relies on the user pointer having been stored as a Rigidbody, as
// Register does through d.user.
Rigidbody* PhysicsSystem::BodyFor(BodyId id) const { return static_cast<Rigidbody*>(m_Bullet.UserOf(id)); }

// ---------------------------------------------------------------- registration

void PhysicsSystem::Register(Collider& c) {
    if (c.m_Physics)
        return;
    c.m_Physics = this;
    c.m_Id = c.CreateBackend(m_Bullet);
    Transform& t = c.transform();
    t.Watch();
    c.m_SyncedVersion = t.worldVersion();
    c.m_SyncedScale = t.lossyScale();
    c.m_SyncedLayer = c.gameObject().layer();
    c.m_SyncedParent = t.parent();
    c.m_Slot = static_cast<int>(m_Colliders.size());
    m_Colliders.push_back(&c);
    AttachToBody(c);
}

void PhysicsSystem::Unregister(Collider& c, bool transformAlive) {
    if (c.m_Physics != this)
        return;
    c.DestroyBackend(m_Bullet);
    if (transformAlive)
        c.transform().Unwatch();
    const auto slot = static_cast<size_t>(c.m_Slot);
    m_Colliders[slot] = m_Colliders.back();
    m_Colliders[slot]->m_Slot = static_cast<int>(slot);
    m_Colliders.pop_back();
    c.m_Physics = nullptr;
    c.m_Body = nullptr;
    c.m_Id = {};
    c.m_Slot = -1;
}

void PhysicsSystem::AttachToBody(Collider& c) {
    // A controller moves itself.
    if (!c.m_Id || dynamic_cast<CharacterController*>(&c))
        return;
    Rigidbody* body = c.GetComponentInParent<Rigidbody>();
    // A body that is unregistered, or belongs to another system, has no usable id here.
    if (!body || body->m_Physics != this)
        return;
    glm::vec3 p;
    glm::quat q;
    RelativePose(body->transform(), c.transform(), p, q);
    m_Bullet.AttachCollider(c.m_Id, body->m_Id, p, q);
    c.m_Body = body;
}

void PhysicsSystem::Register(Rigidbody& b) {
    if (b.m_Physics)
        return;
    const Transform& t = b.transform();
    BodyDesc d;
    d.position = t.position();
    d.rotation = t.rotation();
    d.mass = b.CheckedMass();
    d.isKinematic = b.m_IsKinematic;
    d.useGravity = b.m_UseGravity;
    d.constraints = b.m_Constraints;
    d.drag = b.m_Drag;
    d.angularDrag = b.m_AngularDrag;
    d.maxAngularVelocity = b.m_MaxAngularVelocity;
    d.layer = b.gameObject().layer();
    d.name = b.gameObject().name();
    d.user = &b;
    b.m_Id = m_Bullet.CreateBody(d);
    b.m_Physics = this;
    b.transform().Watch();
    b.m_SyncedVersion = t.worldVersion();
    b.m_SyncedLayer = d.layer;
    m_Bodies.push_back(&b);
    m_Bullet.ModifyBody(b.m_Id, [&b](BodyState& s) {
        s.velocity = b.m_PendingVelocity;
        s.angularVelocity = b.m_PendingAngular;
    });
    b.gameObject().GetComponentsInChildren(m_Found, true);
    for (Collider* c : m_Found)
        if (c->m_Physics == this && !c->m_Body)
            AttachToBody(*c);
}

void PhysicsSystem::Unregister(Rigidbody& b, bool transformAlive) {
    if (b.m_Physics != this)
        return;
    for (Collider* c : m_Colliders)
        if (c->m_Body == &b) {
            m_Bullet.DetachCollider(c->m_Id);
            c->m_Body = nullptr;
        }
    if (const std::optional<BodyState> s = m_Bullet.ReadBody(b.m_Id)) {
        b.m_PendingVelocity = s->velocity;
        b.m_PendingAngular = s->angularVelocity;
    }
    m_Bullet.DestroyBody(b.m_Id);
    if (transformAlive)
        b.transform().Unwatch();
    m_Bodies.erase(std::remove(m_Bodies.begin(), m_Bodies.end(), &b), m_Bodies.end());
    b.m_Physics = nullptr;
    b.m_Id = {};
}

void PhysicsSystem::Refresh(Collider& c) {
    if (c.m_Physics != this)
        return;
    c.RefreshBackend(m_Bullet);
    // m_SyncedVersion is left alone, so a move not yet pushed is still found by the next
    // SyncTransforms.
    c.m_SyncedScale = c.transform().lossyScale();
    c.m_SyncedLayer = c.gameObject().layer();
}

// Declares the current pose already pushed: the next sync skips the pose, parent and scale checks
// for this collider until its version changes again. Layer changes are still seen.
void PhysicsSystem::MarkSynced(Collider& c) { c.m_SyncedVersion = c.transform().worldVersion(); }

// ---------------------------------------------------------------- sync and step

bool PhysicsSystem::AnythingMoved() {
    // Every registered collider and body watches its transform, and a move of a watched
    // transform draws the newest watched version: what nothing here follows (a pellet in
    // flight, a camera) moves without a look at every collider. Layer changes have their
    // own counter, so hit zones moved off the shootable layers are skipped by the very next
    // query.
    const std::uint64_t v = Transform::LatestWatchedVersion();
    const std::uint64_t layers = GameObject::LayerChanges();
    const bool moved = m_ForceSync || v != m_LastProbe || layers != m_LastLayerChanges;
    m_LastProbe = v;
    m_LastLayerChanges = layers;
    m_ForceSync = false;
    return moved;
}

void PhysicsSystem::SyncTransforms() {
    if (!AnythingMoved())
        return;
    for (Rigidbody* b : m_Bodies) {
        const Transform& t = b->transform();
        if (b->gameObject().layer() != b->m_SyncedLayer) {
            b->m_SyncedLayer = b->gameObject().layer();
            m_Bullet.ModifyBody(b->m_Id, [b](BodyState& s) { s.layer = b->m_SyncedLayer; });
        }
        if (t.worldVersion() != b->m_SyncedVersion) {
            m_Bullet.SetBodyPose(b->m_Id, t.position(), t.rotation());
            b->m_SyncedVersion = t.worldVersion();
        }
    }
    for (size_t i = 0; i < m_Colliders.size(); ++i) {
        Collider& c = *m_Colliders[i];
        const Transform& t = c.transform();
        if (c.gameObject().layer() != c.m_SyncedLayer)
            Refresh(c);
        if (t.worldVersion() == c.m_SyncedVersion)
            continue;
        c.m_SyncedVersion = t.worldVersion();
        if (t.parent() != c.m_SyncedParent) {
            // Re-parented: it may have joined or left a body.
            c.m_SyncedParent = t.parent();
            if (c.m_Body)
                m_Bullet.DetachCollider(c.m_Id);
            c.m_Body = nullptr;
            AttachToBody(c);
        }
        const glm::vec3 scale = t.lossyScale();
        if (scale != c.m_SyncedScale)
            Refresh(c);
        c.PlaceBackend(m_Bullet, t.position(), t.rotation());
    }
    // The sync itself moved nothing; start the next look from here.
    m_LastProbe = Transform::LatestWatchedVersion();
}

void PhysicsSystem::WriteBack() {
    bool wrote = false;
    for (Rigidbody* b : m_Bodies) {
        if (b->m_IsKinematic)
            continue;
        glm::vec3 p;
        glm::quat q;
        m_Bullet.BodyPose(b->m_Id, p, q);
        Transform& t = b->transform();
        // A resting body hands back the pose it had: setting it again would count as a
        // move for everything that follows the transform (colliders, what is drawn).
        if (t.parent() || t.localPosition() != p || t.localRotation() != glm::normalize(q))
            t.SetPositionAndRotation(p, q);
        b->m_SyncedVersion = t.worldVersion();
        wrote = true;
    }
    if (!wrote)
        return;
    // The next query still looks at everything once: a move written here may have marked
    // what no body follows (a controller, a body inside a body), and only a look brings it in.
    for (Collider* c : m_Colliders)
        if (c->m_Body && !c->m_Body->m_IsKinematic)
            c->m_SyncedVersion = c->transform().worldVersion();
}

void PhysicsSystem::OnPhysicsSimulate(float fixedDeltaTime) {
    // Once a step everything is looked at, layers included.
    m_ForceSync = true;
    SyncTransforms();
    m_Bullet.Step(fixedDeltaTime, m_Events);
    WriteBack();
    Deliver(m_Events);
}

void PhysicsSystem::Deliver(const StepEvents& events) {
    // Both objects hear of it, and so do the objects of the bodies their colliders move with.
    const auto send = [](Collider& self, const std::function<void(Component&)>& hook) {
        PhysicsEventsDelivery::ToObject(self.gameObject(), hook);
        // A body on the collider's own object is skipped, or that object would get the hook twice.
        if (Rigidbody* body = self.attachedRigidbody(); body && &body->gameObject() != &self.gameObject())
            PhysicsEventsDelivery::ToObject(body->gameObject(), hook);
    };
    for (const TriggerEvent& e : events.triggers) {
        for (int side = 0; side < 2; ++side) {
            // Ids are resolved again for each side because the first side's hooks may have changed
            // what is registered. If either lookup gives null, the rest of this event is dropped.
            Collider* self = ColliderFor(side == 0 ? e.trigger : e.other);
            Collider* other = ColliderFor(side == 0 ? e.other : e.trigger);
            if (!self || !other)
                break;
            send(*self, [&](Component& c) {
                if (e.enter)
                    c.OnTriggerEnter(*other);
                else
                    c.OnTriggerExit(*other);
            });
        }
    }
    for (const ContactEvent& e : events.contacts) {
        for (int side = 0; side < 2; ++side) {
            Collider* self = ColliderFor(side == 0 ? e.a : e.b);
            Collider* other = ColliderFor(side == 0 ? e.b : e.a);
            if (!self || !other)
                break;
            Collision collision;
            collision.collider = other;
            collision.rigidbody = other->attachedRigidbody();
            collision.gameObject = &other->gameObject();
            // Velocity and normal are flipped for the second side, so each object gets them from
            // its own view: a normal of (0,1,0) for a becomes (0,-1,0) for b. The contact point is
            // the same for both.
            collision.relativeVelocity = side == 0 ? e.relativeVelocity : -e.relativeVelocity;
            collision.contact.point = e.point;
            collision.contact.normal = side == 0 ? e.normal : -e.normal;
            send(*self, [&collision](Component& c) { c.OnCollisionEnter(collision); });
        }
    }
}

} // namespace fen
