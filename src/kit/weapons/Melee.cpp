/*
 * Turns the final stage of the WeaponBase cycle into a sphere sweep from projectileOuter, while
 * readiness, sound and timing stay with the base. What the sweep meets is reported, damaged,
 * marked and pushed, in that order, and the base stage then counts the strike and shakes the
 * player's camera.
 */
#include "kit/weapons/Melee.h"

#include "kit/ballistics/HitEffect.h"
#include "kit/ballistics/HitSurface.h"
#include "kit/damage/DamageHandler.h"
#include "kit/damage/Character.h"
#include "kit/damage/DamageInfo.h"
#include "kit/player/FirstPersonWeaponSway.h"
#include "kit/props/PropsReport.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"

namespace Korvane {

void Melee::Reflect(fen::TypeBuilder<Melee>& t) {
    t.Inherit<WeaponBase>();
    t.Field("damage", &Melee::damage)
        .Field("hitForce", &Melee::hitForce)
        .Field("swayRange", &Melee::swayRange)
        .Field("swayRadius", &Melee::swayRadius)
        .Field("hitEffect", &Melee::hitEffect);
}

// With hitForce 50, a mass of 5 gets 17.5. Masses of 1 or less all get 87.5, which also rules out
// a division by 0.
float Melee::PushStrength(float hitForce, float mass) { return hitForce * 1.75f / (mass > 1.0f ? mass : 1.0f); }

void Melee::OnStart() {
    // The base goes first: it finds the owner that ownerIsPlayer() depends on, and it sets the
    // mode from firingModes, which Single then replaces.
    WeaponBase::OnStart();
    if (ownerIsPlayer())
        firingMode(EFiringMode::Single);
}

void Melee::StartShooting() {
    Character* who = owner();
    if (!who)
        return;
    // A strike waits for the swing animation that is still playing.
    if (ownerIsPlayer())
        if (const FirstPersonWeaponSway* sway = m_FPWeaponSway(); sway && sway->isPlaying())
            return;
    WeaponBase::StartShooting();
}

void Melee::FinalStageShooting() {
    fen::Transform* outer = projectileOuter.Get();
    if (!outer)
        return;
    const glm::vec3 forward = outer->forward();
    fen::RaycastHit hit;
    if (!fen::Physics::SphereCast(outer->position(), swayRadius, forward, hit, swayRange, hitMask,
                                  fen::Physics::EQTI::Collide)) {
        // A miss still completes the cycle, so it counts as a shot and kicks the camera.
        WeaponBase::FinalStageShooting();
        return;
    }
    fen::Collider* collider = hit.collider.Get();
    if (!collider || collider->isTrigger())
        return;
    ++m_StrikesLanded;
    // Reported before the damage is dealt, while the object and its name are sure to be there.
    PropsReport::Of(engine()).MeleeStrike(collider->gameObject().name());
    if (auto* handler = collider->gameObject().GetComponent<DamageHandler>())
        handler->TakeDamage(DamageInfo(damage, &outer->root(), owner(), EDamageType::Melee));
    // The damage may have destroyed what was hit: the effect and the push read it again.
    HitEffect::SpawnHitEffect(hitEffect, hit, SurfaceOfHit(hit), false);
    if (fen::Collider* still = hit.collider.Get())
        if (fen::Rigidbody* body = still->attachedRigidbody(); body && !body->isKinematic())
            body->AddForce(forward * PushStrength(hitForce, body->mass()), fen::EForceMode::Impulse);
    WeaponBase::FinalStageShooting();
}

} // namespace Korvane
