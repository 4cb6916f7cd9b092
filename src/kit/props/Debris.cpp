#include "kit/props/Debris.h"

#include "kit/props/PropsReport.h"
#include "kit/utils/KVNAudio.h"
#include "kit/utils/LevelCache.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace Korvane {

void Debris::Reflect(fen::TypeBuilder<Debris>& t) {
    t.Field("lifetime", &Debris::lifetime)
        .Field("radius", &Debris::radius)
        .Field("force", &Debris::force)
        .Field("upwards", &Debris::upwards)
        .Field("crashSound", &Debris::crashSound);
}

float Debris::ImpulseStrength(float force, float mass) { return force * 1.75f / (mass > 1.0f ? mass : 1.0f); }

bool Debris::SwitchedOn(const fen::GameObject& piece) const {
    for (const fen::Transform* t = &piece.transform(); t; t = t->parent()) {
        if (!t->gameObject().activeSelf())
            return false;
        if (t == &transform())
            return true;
    }
    return false;
}

void Debris::OnEnable() {
    PropsReport::Of(engine()).DebrisSpawned(name());
    Utils::LevelCache::MoveToCache(&gameObject());
    const glm::vec3 centre = transform().position();
    // The sound travels with the pieces.
    if (fen::Transform* sound = Utils::KVNAudio::PlayClipAtPoint(engine(), crashSound, centre, 0.0f))
        sound->SetParent(&transform(), true);

    std::vector<fen::Handle<fen::Collider>> colliders;
    // While the whole object wakes, its children do not read as active yet: a piece counts
    // when it and every object up to this one are switched on.
    for (fen::Collider* collider : gameObject().GetComponentsInChildren<fen::Collider>(true))
        if (SwitchedOn(collider->gameObject()))
            colliders.emplace_back(collider);
    m_Pieces = colliders;
    m_ThrowPending = true;
    StartRoutine(RemoveDebris(std::move(colliders)));
}

void Debris::OnDisable() { m_ThrowPending = false; }

// The pieces' bodies join the physics world in their own enable hooks, after this one
// when the whole object wakes at once; the throw waits for the next physics step, before
// the world moves anything.
void Debris::OnPhysicsStep() {
    if (m_ThrowPending)
        ThrowPieces();
}

void Debris::ThrowPieces() {
    m_ThrowPending = false;
    const glm::vec3 centre = transform().position();
    for (const fen::Handle<fen::Collider>& c : m_Pieces) {
        fen::Collider* collider = c.Get();
        fen::Rigidbody* body = collider ? collider->attachedRigidbody() : nullptr;
        if (!body || body->isKinematic())
            continue;
        const float v = fen::Random::Value();
        body->velocity(glm::vec3(0.0f));
        body->angularVelocity(glm::vec3(v));
        body->angularDrag(v);
        body->inertiaTensorRotation(fen::Random::Rotation());
        body->AddExplosionForce(ImpulseStrength(force, body->mass()), centre, radius, upwards / 15.0f,
                                fen::EForceMode::Impulse);
    }
    m_Pieces.clear();
}

fen::Routine Debris::RemoveDebris(std::vector<fen::Handle<fen::Collider>> colliders) {
    float elapsed = 0.0f;
    while (elapsed < lifetime) {
        co_await fen::NextFrame{};
        elapsed += fen::Time::deltaTime();
    }
    for (const fen::Handle<fen::Collider>& c : colliders)
        if (fen::Collider* collider = c.Get())
            collider->enabled(false);
    // A pooled copy goes back to its pool; any other is destroyed.
    engine().Release(&gameObject(), FallTime);
}

} // namespace Korvane
