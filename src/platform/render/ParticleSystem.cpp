/*
 * Connects a scene component to the particle emitter it owns. The public fields are what code and
 * reflection edit; they are copied into the emitter's settings before each play and each
 * simulation step, so an edit takes effect at the next one. The frame hook advances the emitter at
 * the object's world pose, while enabling and disabling decide when the render system sees the
 * effect.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <limits>

namespace fen {

void ParticleBurst::Reflect(TypeBuilder<ParticleBurst>& t) {
    t.Field("time", &ParticleBurst::time).Field("count", &ParticleBurst::count);
}

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
    t.Field("duration", &ParticleSystem::duration)
        .Field("loop", &ParticleSystem::loop)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("coneAngle", &ParticleSystem::coneAngle)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("endSizeFactor", &ParticleSystem::endSizeFactor)
        .Field("material", &ParticleSystem::material)
        .Method("Play", &ParticleSystem::Play)
        .Method("Stop", &ParticleSystem::Stop)
        .Method("Clear", &ParticleSystem::Clear);
}

void ParticleSystem::SyncSettings() {
    ParticleSettings& s = m_Emitter.settings;
    s.duration = duration;
    s.looping = loop;
    s.playOnAwake = playOnAwake;
    s.startLifetime = startLifetime;
    s.startSpeed = startSpeed;
    s.startSize = startSize;
    s.startColor = startColor.ToVec4();
    s.gravityModifier = gravityModifier;
    s.emissionRate = emissionRate;
    s.bursts = bursts;
    s.coneAngle = coneAngle;
    s.maxParticles = maxParticles;
    s.endSizeFactor = endSizeFactor;
}

void ParticleSystem::Play() {
    // Must come first: the emitter sizes its burst flags and particle room from the settings.
    SyncSettings();
    m_Emitter.Play();
}

// A duration of 1 and a lifetime of 0.5 give 1.5 seconds; negative values count as 0.
float ParticleSystem::playLength() const {
    if (loop)
        return std::numeric_limits<float>::infinity();
    return std::max(duration, 0.0f) + std::max(startLifetime, 0.0f);
}

void ParticleSystem::Stop() { m_Emitter.Stop(); }
void ParticleSystem::Clear() { m_Emitter.Clear(); }

void ParticleSystem::Simulate(float dt) {
    SyncSettings();
    // The pose only places new particles; those already born do not follow the object.
    m_Emitter.Update(dt, transform().position(), transform().rotation());
}

void ParticleSystem::OnStart() {
    // An effect that code has already started is not restarted here.
    if (playOnAwake && !m_Emitter.isPlaying())
        Play();
}

void ParticleSystem::OnEnable() {
    RenderSystem::Join(*this);
    // Re-shown effects play again, as they did when first shown.
    if (started() && playOnAwake)
        Play();
}

void ParticleSystem::OnDisable() {
    RenderSystem::Leave(*this);
    // Particles are removed too, so a later enable does not show old ones.
    m_Emitter.Clear();
}

void ParticleSystem::OnReserve() {
    SyncSettings();
    m_Emitter.Reserve();
}

void ParticleSystem::OnRenew(const Component&) {
    m_Emitter.Stop();
    m_Emitter.Clear();
}

void ParticleSystem::OnFrame() { Simulate(Time::deltaTime()); }

ParticleSystem::~ParticleSystem() {
    RenderSystem::Leave(*this);
    // Disabling keeps the system's place in the render system's count, since it may be enabled
    // again; only destruction gives it back.
    RenderSystem::Forget(*this);
}

} // namespace fen
