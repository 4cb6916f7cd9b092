/*
 * Runs an ejected case from OnSpawn to its release. OnSpawn finds the body and the audio source,
 * throws the case and starts RemoveShell; collisions then use the stored handles for spin and
 * sound until the timer ends. A reused case passes through OnRenew, which clears those handles.
 */
#include "kit/weapons/Shell.h"

#include "kit/utils/KVNAudio.h"
#include "kit/utils/LevelCache.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/PhysicsEvents.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/math/Random.h"
#include "platform/math/Rotation.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace Korvane {

void Shell::Reflect(fen::TypeBuilder<Shell>& t) {
    t.Field("lifetime", &Shell::lifetime).Field("hitSFX", &Shell::hitSFX);
}

// m_ReportedAudio is deliberately not reset, so a case without a source logs that once, however
// often it is reused.
void Shell::OnRenew(const fen::Component&) {
    m_Audio = {};
    m_Rigidbody = {};
    m_Clinks = 0;
}

void Shell::OnSpawn(const glm::vec3& force) {
    Utils::LevelCache::MoveToCache(&gameObject());
    fen::AudioSource* source = GetComponent<fen::AudioSource>();
    if (!source && !m_ReportedAudio) {
        m_ReportedAudio = true;
        fen::Log::Error("AudioSource is not found in: " + name());
    }
    Utils::KVNAudio::SetupForSFX(source);
    m_Audio = source;
    // Must be set before AddRandomTorque, which reads this handle and does nothing when it is
    // empty.
    m_Rigidbody = GetComponent<fen::Rigidbody>();
    if (fen::Rigidbody* body = m_Rigidbody.Get()) {
        body->AddForce(force, fen::EForceMode::Impulse);
        // The limit is set ahead of the spin and the torque so that they act under it; a hard
        // impact later replaces it with 12 to 18, and the case tumbles more slowly.
        body->maxAngularVelocity(fen::Random::Range(26.0f, 38.0f));
        // The impulse acts on top of this at the next physics step.
        body->angularVelocity({0.0f, 2.5f, 0.0f});
        body->velocity({0.0f, 2.5f, 0.0f});
        body->constraints(0);
        AddRandomTorque(fen::Random::Range(-0.25f, 0.4f));
    } else {
        fen::Log::Error("Rigidbody is not found in: " + name());
    }
    StartRoutine(RemoveShell());
}

void Shell::AddRandomTorque(float t) {
    fen::Rigidbody* body = m_Rigidbody.Get();
    if (!body)
        return;
    const float r = fen::Random::Value();
    const glm::vec3 angles = fen::Rot::EulerAngles(fen::Random::Rotation());
    // For example, angles of (10, 90, 200) with t = 0.4 give a torque of (4, 36, 80), or its
    // negative.
    body->AddRelativeTorque(r > 0.5f ? angles * t : angles * -t);
}

void Shell::OnCollisionEnter(const fen::Collision& collision) {
    // Slow contacts end here, so a case rolling to rest gets no new spin either.
    if (collision.relativeSpeed() < MinHitSpeed)
        return;
    if (fen::Rigidbody* body = m_Rigidbody.Get())
        body->maxAngularVelocity(fen::Random::Range(12.0f, 18.0f));
    AddRandomTorque(fen::Random::Range(-0.35f, 0.5f));
    // Without a source (reported at the ejection) the case lands silently.
    fen::AudioSource* source = m_Audio.Get();
    if (!source)
        return;
    source->pitch = fen::Time::timeScale();
    source->PlayOneShot(hitSFX);
    ++m_Clinks;
}

fen::Routine Shell::RemoveShell() {
    float elapsed = 0.0f;
    while (elapsed < lifetime) {
        co_await fen::NextFrame{};
        elapsed += fen::Time::deltaTime();
    }
    // With its collider off the case sinks through the floor for FallTime before it is released,
    // so it does not vanish in plain sight. A lifetime of 5 means about 5.32 s in all.
    if (auto* collider = GetComponent<fen::Collider>())
        collider->enabled(false);
    engine().Release(&gameObject(), FallTime);
}

} // namespace Korvane
