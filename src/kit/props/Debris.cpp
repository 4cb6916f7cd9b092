#include "kit/props/Debris.h"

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

void Debris::OnEnable() {
    Utils::LevelCache::MoveToCache(&gameObject());
    fen::Transform& root = transform();
    const glm::vec3 centre = root.position();
    // The sound travels with the pieces.
    if (fen::Transform* sound = Utils::KVNAudio::PlayClipAtPoint(engine(), crashSound, centre, 0.0f))
        sound->SetParent(&root, true);

    std::vector<fen::Handle<fen::Collider>> colliders;
    for (fen::Collider* collider : gameObject().GetComponentsInChildren<fen::Collider>()) {
        colliders.emplace_back(collider);
        fen::Rigidbody* body = collider->attachedRigidbody();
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
    StartRoutine(RemoveDebris(std::move(colliders)));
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
