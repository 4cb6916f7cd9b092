/*
 * Runs a single blast and clears up after it. The StartExplode calls, the delayed routine and the
 * owner check in OnFrame all end in Explode, where the exploded flag lets the first caller through
 * and turns later ones away. Explode first hurts and pushes what it reaches, then starts its sound
 * and particles and keeps the object just long enough for them. The hit mask has to be set
 * beforehand, because the overlap and the sight rays both use it.
 */
#include "kit/ballistics/Explosion.h"

#include "kit/damage/Character.h"
#include "kit/damage/DamageInfo.h"
#include "kit/utils/LevelCache.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Bounds.h"
#include "platform/math/Random.h"
#include "platform/math/Vector.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"

#include <algorithm>

namespace Korvane {

void Explosion::Reflect(fen::TypeBuilder<Explosion>& t) {
    t.Field("hitMask", &Explosion::hitMask)
        .Field("damage", &Explosion::damage)
        .Field("radius", &Explosion::radius)
        .Field("force", &Explosion::force)
        .Field("upwardsModifier", &Explosion::upwardsModifier)
        .Field("fragments", &Explosion::fragments)
        .Field("explosionSounds", &Explosion::explosionSounds)
        .Field("exploded", &Explosion::exploded);
}

// With a radius of 7, a distance of 3.5 gives 0.5, and 7 or more gives 0. A zero or negative
// radius also gives 0, which keeps it out of the division.
float Explosion::Falloff(float distance, float radius) {
    if (radius <= 0.0f)
        return 0.0f;
    return std::clamp(1.0f - distance / radius, 0.0f, 1.0f);
}

void Explosion::OnCreate() {
    // A template saved disabled still arms itself once copied.
    if (!enabled())
        enabled(true);
}

void Explosion::OnFrame() {
    // A death object handed its owner by a dying character goes off in the next frame.
    if (Character* who = owner.Get()) {
        // Switching off ends this check: owner stays set, and the object may live on while its
        // sound and particles play.
        enabled(false);
        Explode(who);
    }
}

void Explosion::SetOwner(Character* who) { owner = who; }

void Explosion::SetOwnerAndHitMask(Character* who, std::uint32_t mask) {
    owner = who;
    hitMask = mask;
}

void Explosion::StartExplode() { Explode(nullptr); }

void Explosion::StartExplode(Character* who) { Explode(who); }

void Explosion::StartExplode(float delay) { StartRoutine(ExplodeAfter(delay, fen::Handle<Character>())); }

void Explosion::StartExplode(float delay, Character* who) {
    StartRoutine(ExplodeAfter(delay, fen::Handle<Character>(who)));
}

// A negative delay counts as 0, so no frame is awaited. The character is kept as a handle because
// it may be destroyed during the wait; the blast then goes off without a new owner.
fen::Routine Explosion::ExplodeAfter(float delay, fen::Handle<Character> who) {
    const float wait = std::max(0.0f, delay);
    float elapsed = 0.0f;
    while (elapsed < wait) {
        co_await fen::NextFrame{};
        elapsed += fen::Time::deltaTime();
    }
    Explode(who.Get());
}

void Explosion::Explode(Character* who) {
    if (exploded)
        return;
    // Set before any damage is dealt, so that a hit which leads back to this explosion finds it
    // already done.
    exploded = true;
    if (who)
        owner = who;
    fen::Engine& eng = engine();
    const glm::vec3 centre = transform().position();
    if (fragments)
        eng.Instantiate(*fragments.asset, centre, transform().rotation());
    const fen::Collider* own = GetComponent<fen::Collider>();
    const std::vector<fen::Collider*> inReach =
        fen::Physics::OverlapSphere(centre, radius, hitMask, fen::EQueryTriggerInteraction::Ignore);
    // Handles, not pointers: damage to one target may destroy others further down the list, and
    // those are then skipped.
    std::vector<fen::Handle<fen::Collider>> targets(inReach.begin(), inReach.end());
    for (const fen::Handle<fen::Collider>& ref : targets) {
        fen::Collider* c = ref.Get();
        if (!c || c == own || c->isTrigger())
            continue;
        const glm::vec3 toward = c->bounds().center - centre;
        const float length = fen::Vec::Magnitude(toward);
        fen::RaycastHit sight;
        const glm::vec3 dir = length > 0.0f ? toward / length : glm::vec3(0.0f, 1.0f, 0.0f);
        // Only what the blast reaches in a straight line is hurt: cover shields.
        if (!fen::Physics::Raycast(centre, dir, sight, radius, hitMask, fen::EQueryTriggerInteraction::Ignore) ||
            sight.collider.Get() != c)
            continue;
        // The distance runs to the surface the ray met, not to the collider's centre, so a wide
        // wall is hurt by its near face. At the default settings a surface 3.5 away takes 25
        // damage, and a loose body of mass 5 there gets a push of 100 * 0.5 * 1.75 / 5 = 17.5.
        const float f = Falloff(sight.distance, radius);
        if (auto* handler = c->gameObject().GetComponentInParent<DamageHandler>())
            handler->TakeDamage(DamageInfo(damage * f, &transform(), owner, EDamageType::Explosion));
        // Fetched again, since the damage above may have destroyed the collider.
        c = ref.Get();
        if (fen::Rigidbody* body = c ? c->attachedRigidbody() : nullptr)
            if (!body->isKinematic())
                body->AddExplosionForce(force * f * 1.75f / std::max(1.0f, body->mass()), centre, radius,
                                        upwardsModifier, fen::EForceMode::Impulse);
    }
    float lasts = 0.0f;
    if (!explosionSounds.empty()) {
        const auto& clip =
            explosionSounds[static_cast<std::size_t>(fen::Random::Range(0, static_cast<int>(explosionSounds.size())))];
        if (clip.asset) {
            if (auto* audio = GetComponent<fen::AudioSource>())
                audio->PlayOneShot(clip);
            else
                fen::AudioSource::PlayClipAtPoint(clip.asset, centre);
            lasts = clip.asset->length();
        }
    }
    if (auto* particles = GetComponent<fen::ParticleSystem>()) {
        particles->Play();
        lasts = std::max(lasts, particles->startLifetime);
    }
    Utils::LevelCache::MoveToCache(&gameObject());
    eng.Destroy(&gameObject(), lasts);
}

} // namespace Korvane
