#pragma once
// CPU particle simulation: bursts and a constant rate over a duration, looping or
// once, a constant start lifetime, billboards in world space. The ParticleSystem
// component wraps one; the renderer draws its particles as camera-facing quads.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <random>
#include <vector>

namespace fen {

template <class T> class TypeBuilder;

struct ParticleBurst {
    float time = 0.0f; // seconds into the cycle
    int count = 10;
    static void Reflect(TypeBuilder<ParticleBurst>& t);
};

struct ParticleSettings {
    float duration = 1.0f;
    bool looping = true;
    bool playOnAwake = true;
    float startLifetime = 1.0f;
    float startSpeed = 2.0f;
    float startSize = 0.2f;
    glm::vec4 startColor{1.0f};
    // Multiplier of world gravity (0, -9.81, 0).
    float gravityModifier = 0.0f;
    float emissionRate = 10.0f; // particles per second
    std::vector<ParticleBurst> bursts;
    // Spread of directions around the emitter's forward axis, degrees (180 = sphere).
    float coneAngle = 25.0f;
    int maxParticles = 1000;
    // Alpha runs from the start colour's to 0 over each particle's life.
    bool fadeOut = true;
    // Size runs from startSize to startSize * endSizeFactor.
    float endSizeFactor = 1.0f;
};

struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 0.2f;
    glm::vec4 color{1.0f};
};

class ParticleEmitter {
public:
    ParticleSettings settings;

    explicit ParticleEmitter(std::uint32_t seed = 1);

    void Play();
    // Stops emitting; live particles finish their lives.
    void Stop();
    // Stops and removes every particle at once.
    void Clear();
    // Advances by dt seconds with the emitter at the given world pose.
    void Update(float dt, const glm::vec3& position, const glm::quat& rotation);
    // Adds n particles now (a burst outside the schedule).
    void Emit(int n, const glm::vec3& position, const glm::quat& rotation);

    bool isPlaying() const { return m_Playing; }
    // Playing, or still showing particles.
    bool isAlive() const { return m_Playing || !m_Particles.empty(); }
    int particleCount() const { return static_cast<int>(m_Particles.size()); }
    float time() const { return m_Time; }
    const std::vector<Particle>& particles() const { return m_Particles; }
    // Current size and colour of a particle, after fade and growth.
    glm::vec4 ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

private:
    // The most particles room is taken for at the first play.
    static constexpr int kReservedParticles = 256;

    void EmitOne(const glm::vec3& position, const glm::quat& rotation);
    void Integrate(float dt);

    std::vector<Particle> m_Particles;
    std::minstd_rand m_Rng;
    bool m_Playing = false;
    float m_Time = 0.0f;
    float m_RateCarry = 0.0f;
    std::vector<bool> m_BurstDone;
};

} // namespace fen
