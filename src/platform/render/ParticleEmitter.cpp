/*
 * Simulates particles on the CPU. Each update first ages and moves the live particles and drops
 * the expired ones, then walks the elapsed time through the emission cycle, adding bursts and
 * rate-based particles. Play resets the cycle's clock, the fractional carry and the burst flags,
 * on which the update depends. Size and colour over life are worked out on request from a
 * particle's age, not stored.
 */
#include "platform/render/ParticleEmitter.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace fen {

ParticleEmitter::ParticleEmitter(std::uint32_t seed) : m_Rng(seed == 0 ? 1 : seed) {}

// Restarts the cycle from 0 even when already playing; live particles stay.
void ParticleEmitter::Play() {
    m_Playing = true;
    m_Time = 0.0f;
    m_RateCarry = 0.0f;
    m_BurstDone.assign(settings.bursts.size(), false);
    // Room for a whole small system at its first play, so that a pooled effect's later
    // bursts never grow it (large systems still grow as they fill).
    m_Particles.reserve(static_cast<std::size_t>(std::clamp(settings.maxParticles, 0, kReservedParticles)));
}

void ParticleEmitter::Stop() { m_Playing = false; }

void ParticleEmitter::Clear() {
    m_Playing = false;
    m_Particles.clear();
}

void ParticleEmitter::EmitOne(const glm::vec3& position, const glm::quat& rotation) {
    // At the limit new particles are dropped and older ones kept.
    if (static_cast<int>(m_Particles.size()) >= settings.maxParticles)
        return;
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // A direction inside the cone around +Z, uniform over the cap's area.
    float cosMax = std::cos(glm::radians(std::clamp(settings.coneAngle, 0.0f, 180.0f)));
    // Equal steps in z cover equal areas of a sphere, so a uniform z gives an even spread. A cone
    // of 60 degrees draws z from 0.5 to 1; 180 degrees draws it from -1 to 1, the whole sphere.
    float z = 1.0f - unit(m_Rng) * (1.0f - cosMax);
    float phi = unit(m_Rng) * glm::two_pi<float>();
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    glm::vec3 dir(r * std::cos(phi), r * std::sin(phi), z);
    Particle p;
    p.position = position;
    p.velocity = rotation * dir * settings.startSpeed;
    p.lifetime = settings.startLifetime;
    p.size = settings.startSize;
    p.color = settings.startColor;
    m_Particles.push_back(p);
}

void ParticleEmitter::Emit(int n, const glm::vec3& position, const glm::quat& rotation) {
    for (int i = 0; i < n; ++i)
        EmitOne(position, rotation);
}

void ParticleEmitter::Integrate(float dt) {
    glm::vec3 g(0.0f, -9.81f * settings.gravityModifier, 0.0f);
    for (Particle& p : m_Particles) {
        p.age += dt;
        // Velocity changes before position, so a step already moves with the new speed.
        p.velocity += g * dt;
        p.position += p.velocity * dt;
    }
    m_Particles.erase(
        std::remove_if(m_Particles.begin(), m_Particles.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
        m_Particles.end());
}

void ParticleEmitter::Update(float dt, const glm::vec3& position, const glm::quat& rotation) {
    if (dt < 0.0f)
        dt = 0.0f;
    // Particles born earlier age first, so one born this frame starts at age 0.
    Integrate(dt);
    if (!m_Playing)
        return;
    float duration = std::max(settings.duration, 1e-4f);
    float start = m_Time;
    float end = m_Time + dt;
    // The burst list can change while playing; the flags must match its size before they are
    // indexed. Bursts earlier than start still do not fire again.
    if (m_BurstDone.size() != settings.bursts.size())
        m_BurstDone.assign(settings.bursts.size(), false);
    // Bursts whose time falls in [start, end), cycle by cycle when looping.
    for (;;) {
        float cycleEnd = std::min(end, duration);
        for (size_t i = 0; i < settings.bursts.size(); ++i)
            if (!m_BurstDone[i] && settings.bursts[i].time >= start && settings.bursts[i].time < cycleEnd) {
                Emit(settings.bursts[i].count, position, rotation);
                m_BurstDone[i] = true;
            }
        float rateTime = cycleEnd - start;
        // The fraction is carried over: at 10 per second and 0.016 s frames each adds 0.16, so the
        // seventh reaches 1.12, emits one and keeps 0.12.
        m_RateCarry += std::max(0.0f, rateTime) * settings.emissionRate;
        int n = static_cast<int>(m_RateCarry);
        m_RateCarry -= static_cast<float>(n);
        Emit(n, position, rotation);
        if (end < duration) {
            m_Time = end;
            return;
        }
        if (!settings.looping) {
            m_Time = duration;
            m_Playing = false;
            return;
        }
        end -= duration;
        start = 0.0f;
        m_BurstDone.assign(settings.bursts.size(), false);
        if (end <= 0.0f) {
            m_Time = 0.0f;
            return;
        }
    }
}

glm::vec4 ParticleEmitter::ColorOf(const Particle& p) const {
    glm::vec4 c = p.color;
    if (settings.fadeOut && p.lifetime > 0.0f)
        c.a *= std::clamp(1.0f - p.age / p.lifetime, 0.0f, 1.0f);
    return c;
}

float ParticleEmitter::SizeOf(const Particle& p) const {
    float t = p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 0.0f;
    // With endSizeFactor 3, a particle at half its life is twice its start size.
    return p.size * (1.0f + (settings.endSizeFactor - 1.0f) * t);
}

} // namespace fen
