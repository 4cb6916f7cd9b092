/*
 * Carries a projectile from launch to removal. OnSpawn launches it; each physics step FlightStep
 * integrates the motion, casts a ray along the segment and either moves on or hands the hit to
 * Impact, which explodes, or damages, pushes and then acts by type. Thrown ones are moved by their
 * rigid body and react in OnCollisionEnter. m_HitInfo and m_HitSurface carry the hit between these
 * steps, so both must be filled before Impact runs. The end of the lifetime, a final impact and
 * disabling all lead to Remove, which works once per life until OnRenew.
 */
#include "kit/ballistics/Projectile.h"

#include "kit/ballistics/Explosion.h"
#include "kit/ballistics/HitEffect.h"
#include "kit/ballistics/HitSurface.h"
#include "kit/damage/Character.h"
#include "kit/damage/DamageInfo.h"
#include "kit/utils/TagsManager.h"
#include "kit/weapons/Firearms.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/PhysicsEvents.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Random.h"
#include "platform/math/Rotation.h"
#include "platform/math/Vector.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>

namespace Korvane {

// Holds the in-class defaults; a projectile's generic record starts as a copy of it.
const SurfaceData SurfaceData::standard{};

void SurfaceData::Reflect(fen::TypeBuilder<SurfaceData>& t) {
    t.Field("name", &SurfaceData::name)
        .Field("maxPenetration", &SurfaceData::maxPenetration)
        .Field("outDispersion", &SurfaceData::outDispersion)
        .Field("ricochetChance", &SurfaceData::ricochetChance)
        .Field("ricochetAngle", &SurfaceData::ricochetAngle)
        .Field("ricochetDispersion", &SurfaceData::ricochetDispersion);
}

bool SurfaceData::IsRicochet(float angle) const {
    // Drawn before the angle is looked at, so each call uses up one random number whatever the
    // outcome.
    const float draw = fen::Random::Range(0.0f, 1.0f);
    return draw < ricochetChance && angle < ricochetAngle;
}

void Projectile::Reflect(fen::TypeBuilder<Projectile>& t) {
    // "type" names the component in scene files, so the field is read as "projectileType".
    t.Field("projectileType", &Projectile::type)
        .Field("lifetime", &Projectile::lifetime)
        .Field("speed", &Projectile::speed)
        .Field("gravityPower", &Projectile::gravityPower)
        .Field("damage", &Projectile::damage)
        .Field("generic", &Projectile::generic)
        .Field("surfaces", &Projectile::surfaces)
        .Field("maxImpacts", &Projectile::maxImpacts)
        .Field("explosionObject", &Projectile::explosionObject)
        .Field("decalObject", &Projectile::decalObject)
        .Field("sound", &Projectile::sound)
        .Field("impactAfterHit", &Projectile::impactAfterHit)
        .Field("noise", &Projectile::noise)
        .Field("resetAngles", &Projectile::resetAngles);
}

// The additions go on top of the current values, so a second call in the same life would add them
// twice and start a second lifetime routine. The copy must already be placed and turned, as the
// launch reads its position and forward direction.
void Projectile::OnSpawn(std::uint32_t hitMask, Character* owner, float addDamage, float addSpeed) {
    m_HitMask = hitMask;
    m_Owner = owner;
    damage += addDamage;
    speed += addSpeed;
    Initialise();
}

void Projectile::Initialise() {
    m_NextPosition = transform().position();
    m_Movement = true;
    // The launch speed varies by 15 percent either way: 75 gives 63.75 to 86.25. The speed field
    // itself keeps the nominal value, which Redirect builds on.
    m_CurrentVelocity = transform().forward() * fen::Random::Range(0.85f * speed, 1.15f * speed);
    if (type == EType::Arrow) {
        // The collider stays off in flight; Impact turns it on when the arrow sticks.
        if (auto* own = GetComponent<fen::Collider>())
            own->enabled(false);
    } else if (type == EType::Throw) {
        if (auto* body = GetComponent<fen::Rigidbody>()) {
            body->isKinematic(false);
            body->useGravity(true);
            body->velocity(m_CurrentVelocity);
        } else {
            fen::Log::Error("The \"Throw\" projectiles must have Rigidbody. in " + name());
        }
        // Keeps OnPhysicsStep from integrating a body that the physics engine already moves.
        m_Movement = false;
    } else if (type == EType::Rocket) {
        m_DefaultAngles = transform().localEulerAngles();
    }
    StartRoutine(RemoveAfterLifetime());
}

void Projectile::Integrate(const glm::vec3& pos0, const glm::vec3& vel0, const glm::vec3& gravity, float gravityPower,
                           float dt, glm::vec3& nextPosition, glm::vec3& nextVelocity) {
    const glm::vec3 g(gravity.x, gravity.y * gravityPower, gravity.z);
    // Air drag of 0.012 |v|^2 against the motion.
    auto accel = [&g](const glm::vec3& v) {
        return g + fen::Vec::Normalize(v) * (fen::Vec::SqrMagnitude(v) * -0.0024f / 0.2f);
    };
    const glm::vec3 acc1 = accel(vel0);
    // A plain Euler guess of the end velocity, used to average both the velocity and the
    // acceleration over the step. From speed 10 without gravity and dt 0.1, the guess is 9.88, the
    // distance 0.994 and the final speed about 9.8814.
    const glm::vec3 vel1 = vel0 + dt * acc1;
    nextPosition = pos0 + dt * 0.5f * (vel0 + vel1);
    const glm::vec3 acc2 = accel(vel1);
    // Has to stay the last use of vel0: FlightStep passes m_CurrentVelocity both as vel0 and as
    // nextVelocity, so an earlier write would corrupt the step.
    nextVelocity = vel0 + dt * 0.5f * (acc1 + acc2);
}

float Projectile::ImpulseFor(float damage, float mass) {
    const float m = mass > 1.0f ? mass : 1.0f;
    // Comes to damage squared / 50 / mass, so doubled damage pushes four times as hard. Damage 65
    // gives 84.5 for a mass of 1 or less and 21.125 for a mass of 4.
    return (damage / 10.0f) * (damage * 20.0f) / 100.0f / m;
}

void Projectile::OnPhysicsStep() {
    if (m_Movement && !m_Removed)
        FlightStep(fen::Time::fixedDeltaTime());
}

void Projectile::FlightStep(float dt) {
    fen::Transform& t = transform();
    const glm::vec3 pos0 = t.position();
    Integrate(pos0, m_CurrentVelocity, fen::Physics::gravity(), gravityPower, dt, m_NextPosition, m_CurrentVelocity);
    if (type == EType::Rocket) {
        // Resetting here leaves the rocket visibly turned by this step's noise until the next one;
        // UpdateEnd resets after the push, so the noise bends the path but not the final heading.
        // Either way the turns do not add up.
        if (resetAngles == EResetModes::UpdateStart)
            t.localEulerAngles(m_DefaultAngles);
        const float s = fen::Random::Range(0.0f, 1.0f) > 0.5f ? 1.0f : -1.0f;
        t.Rotate(noise * (s * 0.3f));
        // A fixed half unit per step along the nose, on top of the integrated motion and
        // independent of dt.
        m_NextPosition += t.forward() * 0.5f;
        if (resetAngles == EResetModes::UpdateEnd)
            t.localEulerAngles(m_DefaultAngles);
    }
    // Measured after the rocket's extra push, so the ray covers the whole distance moved.
    const glm::vec3 d = m_NextPosition - pos0;
    const float length = fen::Vec::Magnitude(d);
    // Nothing travelled (no speed, no gravity): nothing to cast, nothing to move.
    if (length <= 0.0f)
        return;
    const glm::vec3 u = d / length;
    const bool hit =
        fen::Physics::Raycast(pos0, u, m_HitInfo, length, m_HitMask, fen::EQueryTriggerInteraction::Collide);
    fen::Collider* collider = hit ? m_HitInfo.collider.Get() : nullptr;
    if (!collider || collider->isTrigger()) {
        t.position(m_NextPosition);
        return;
    }
    // On a solid hit the transform is still at the start of the segment; the arrow case and
    // Redirect move it themselves.
    m_HitSurface = SurfaceOfHit(m_HitInfo);
    Impact(u);
}

void Projectile::Impact(const glm::vec3& u) {
    // The explosion deals the damage, not the hit.
    if (ExplosionStep())
        return;
    bool showTexture = type == EType::Bullet;
    fen::Collider* collider = m_HitInfo.collider.Get();
    if (!collider)
        return;
    if (auto* handler = collider->gameObject().GetComponentInParent<DamageHandler>()) {
        // TakeDamage may destroy what was hit, so the handler is reached through a handle
        // afterwards, and the collider is fetched again below.
        fen::Handle<DamageHandler> keep = handler;
        handler->TakeDamage(DamageInfo(damage, &transform(), m_Owner, EDamageType::Impact));
        if (Character* shooter = m_Owner.Get())
            shooter->CountHit();
        if (DamageHandler* h = keep.Get())
            if (h->isPlayer() || h->isNPC()) {
                // Using up the impacts makes a character the last thing hit, and the surface comes
                // from its handler instead of the collider.
                m_Impacts = maxImpacts;
                m_HitSurface = h->surfaceType;
                showTexture = false;
            }
    }
    collider = m_HitInfo.collider.Get();
    if (fen::Rigidbody* body = collider ? collider->attachedRigidbody() : nullptr)
        if (!body->isKinematic())
            body->AddForce(transform().forward() * ImpulseFor(damage, body->mass()), fen::EForceMode::Impulse);
    switch (type) {
    case EType::Bullet: BulletImpact(u, showTexture); break;
    case EType::Rocket: Remove(); break;
    case EType::Arrow: {
        m_Movement = false;
        HitEffect::SpawnHitEffect(decalObject, m_HitInfo, m_HitSurface, false, true);
        auto* own = GetComponent<fen::Collider>();
        fen::Transform* target = m_HitInfo.transform.Get();
        if (own && target) {
            own->enabled(true);
            transform().position(m_HitInfo.point);
            // Parented with its world pose kept, the arrow moves along with what it hit until its
            // lifetime runs out.
            transform().SetParent(target, true);
        } else {
            fen::Log::Warning("Collider is not found! Projectile(Arrow) has been destroyed! Warning in " + name());
            Remove();
        }
        break;
    }
    // Not reached from flight, since Initialise leaves m_Movement false for thrown ones.
    case EType::Throw: break;
    }
}

// The first record of that name wins. The reference points into this projectile, so it must not
// outlive a change to surfaces.
const SurfaceData& Projectile::SurfaceFor(const std::string& surface) const {
    for (const SurfaceData& s : surfaces)
        if (s.name == surface)
            return s;
    return generic;
}

void Projectile::BulletImpact(const glm::vec3& u, bool showTexture) {
    fen::Collider* collider = m_HitInfo.collider.Get();
    if (!collider || TagsManager::IsPlayer(collider) || TagsManager::IsNPC(collider)) {
        Remove();
        return;
    }
    // With maxImpacts at 2 the first impact lets the bullet go on and the second removes it, after
    // leaving its hit effect.
    ++m_Impacts;
    m_Movement = m_Impacts < maxImpacts;
    HitEffect::SpawnHitEffect(decalObject, m_HitInfo, m_HitSurface, showTexture, true);
    if (m_Impacts >= maxImpacts) {
        Remove();
        return;
    }
    const SurfaceData& data = SurfaceFor(m_HitSurface);
    const glm::vec3 r = fen::Vec::Reflect(u, m_HitInfo.normal);
    // The angle between the path and its reflection is twice the angle to the surface. A shot 30
    // degrees off the surface turns by 60 and can ricochet under the default limit of 90; one at
    // 50 degrees turns by 100 and cannot.
    const float angle = fen::Vec::Angle(u, r);
    if (data.IsRicochet(angle)) {
        Redirect(m_HitInfo.point, r, data.ricochetDispersion);
        return;
    }
    const float e = data.maxPenetration + 1.0f;
    const glm::vec3 entry = m_HitInfo.point;
    const glm::vec3 far = entry + u * e;
    // The way out: the first hit on this collider casting back from past the thickest it can
    // pass. Whatever else lies on that line is stepped over one cast at a time, so that a
    // penetration builds no list of every hit.
    const glm::vec3 back = fen::Vec::Normalize(entry - far);
    glm::vec3 from = far;
    fen::RaycastHit out;
    bool found = false;
    constexpr int kMostSteps = 8;
    for (int step = 0; step < kMostSteps && !found; ++step) {
        if (!fen::Physics::Raycast(from, back, out, fen::kUnlimited, fen::Physics::DefaultRaycastLayers))
            break;
        found = out.collider.Get() == collider;
        // Restarts just past the last hit, so that the next cast does not find the same point
        // again.
        from = out.point + back * 0.001f;
    }
    // The thickness along the path must be strictly below the limit: with a limit of 1, a wall of
    // 0.4 is passed and one of exactly 1 stops the bullet.
    if (!found || !(fen::Vec::Distance(out.point, entry) < data.maxPenetration)) {
        Remove();
        return;
    }
    // The exit side gets its own surface lookup but no sound, as the entry has already played one.
    HitEffect::SpawnHitEffect(decalObject, out, SurfaceOfHit(out), showTexture, false);
    Redirect(out.point, u, data.outDispersion);
}

void Projectile::Redirect(const glm::vec3& p, const glm::vec3& w, float spread) {
    const glm::vec2 ab = Firearms::CalcDispersion(spread);
    const glm::vec3 w2 = fen::Vec::Normalize(fen::Rot::Euler(ab.x, ab.y, 0.0f) * w);
    transform().rotation(fen::Rot::LookRotation(w2));
    // A small step off the surface, so that the next flight ray does not start on it.
    transform().position(p + w2 * 0.01f);
    // Each ricochet or penetration leaves three quarters of the nominal speed, 75 to 56.25 to
    // 42.19. The velocity is rebuilt from that value, not from what drag has left.
    speed *= 0.75f;
    m_CurrentVelocity = w2 * speed;
}

bool Projectile::ExplosionStep() {
    if (!explosionObject || m_Removed)
        return false;
    fen::Transform& t = transform();
    // The blast is set a quarter unit above a thrown one, or behind the others along their
    // heading, to keep its centre out of the surface just reached.
    const glm::vec3 at =
        type == EType::Throw ? t.position() + glm::vec3(0.0f, 0.25f, 0.0f) : t.position() - t.forward() * 0.25f;
    // The projectile's own body would shield what lies behind it from its own blast.
    if (auto* own = GetComponent<fen::Collider>())
        own->enabled(false);
    fen::GameObject* copy = engine().Instantiate(*explosionObject.asset, at, fen::Random::Rotation());
    if (auto* blast = copy ? copy->GetComponent<Explosion>() : nullptr) {
        blast->SetHitMask(m_HitMask);
        blast->StartExplode(m_Owner.Get());
    } else {
        fen::Log::Error("The explosion object has no Explosion. in " + name());
    }
    // The projectile goes even if the copy had no Explosion, and the true result tells callers to
    // stop.
    Remove();
    return true;
}

void Projectile::OnCollisionEnter(const fen::Collision& collision) {
    if (type != EType::Throw || m_Removed)
        return;
    // With this set a touch never plays the bounce sound, even when there is no explosion
    // template.
    if (impactAfterHit) {
        ExplosionStep();
        return;
    }
    if (collision.relativeSpeed() > 0.5f && sound.asset)
        if (auto* audio = GetComponent<fen::AudioSource>()) {
            // The pitch follows the time scale, so at half speed the bounce sounds at half pitch.
            audio->pitch = fen::Time::timeScale();
            audio->PlayOneShot(sound);
        }
}

void Projectile::Remove() {
    if (m_Removed)
        return;
    // Set before the release, because that may disable the object and OnDisable calls Remove
    // again.
    m_Removed = true;
    m_Movement = false;
    engine().Release(&gameObject());
}

// Clears what the last flight left behind; a leftover m_Removed would block flight, explosion and
// removal alike.
void Projectile::OnRenew(const fen::Component&) {
    m_Impacts = 0;
    m_Movement = false;
    m_HitMask = 1u;
    m_Owner.Reset();
    m_HitInfo = {};
    m_HitSurface.clear();
    m_NextPosition = m_DefaultAngles = m_CurrentVelocity = glm::vec3(0.0f);
    m_Removed = false;
}

fen::Routine Projectile::RemoveAfterLifetime() {
    float elapsed = 0.0f;
    while (elapsed < lifetime) {
        co_await fen::NextFrame{};
        elapsed += fen::Time::deltaTime();
    }
    // Explodes at the end of its life if it has a template. If it was removed meanwhile, both
    // calls do nothing.
    if (!ExplosionStep())
        Remove();
}

void Projectile::OnDisable() { Remove(); }

} // namespace Korvane
