// A particle burst: how many particles it makes, how long they live, and what
// stop, looping and a second play do to them.
#include "platform/render/ParticleEmitter.h"

#include <gtest/gtest.h>

namespace fen {
namespace {

ParticleEmitter Burst(int count, float lifetime, bool looping) {
    ParticleEmitter e(7);
    e.settings.duration = 1.0f;
    e.settings.looping = looping;
    e.settings.emissionRate = 0.0f;
    e.settings.startLifetime = lifetime;
    e.settings.bursts = {ParticleBurst{0.0f, count}};
    return e;
}

void Advance(ParticleEmitter& e, float seconds, float dt = 0.02f) {
    int steps = static_cast<int>(seconds / dt + 0.5f);
    for (int i = 0; i < steps; ++i)
        e.Update(dt, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
}

TEST(ParticleBurst, CountAndLifetime) {
    struct Case {
        float after;
        int alive;
    };
    // 30 particles of 0.5 s: all alive until 0.5 s have passed, none after.
    const Case cases[] = {{0.02f, 30}, {0.3f, 30}, {0.48f, 30}, {0.52f, 0}, {0.9f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        ParticleEmitter e = Burst(30, 0.5f, false);
        e.Play();
        Advance(e, c.after);
        EXPECT_EQ(e.particleCount(), c.alive);
        for (const Particle& p : e.particles())
            EXPECT_FLOAT_EQ(p.lifetime, 0.5f);
    }
    ParticleEmitter once = Burst(30, 0.5f, false);
    once.Play();
    Advance(once, 1.2f);
    EXPECT_FALSE(once.isPlaying());
    EXPECT_FALSE(once.isAlive());
}

TEST(ParticleBurst, StopKeepsLiveParticlesAndPlayRestarts) {
    ParticleEmitter e = Burst(12, 0.5f, true);
    e.Play();
    Advance(e, 0.1f);
    e.Stop();
    EXPECT_EQ(e.particleCount(), 12);
    EXPECT_TRUE(e.isAlive());
    Advance(e, 0.5f);
    EXPECT_EQ(e.particleCount(), 0);
    EXPECT_FALSE(e.isAlive());
    // Stopped and started again in one frame (the muzzle flash): a fresh burst.
    e.Play();
    Advance(e, 0.02f);
    EXPECT_EQ(e.particleCount(), 12);
}

TEST(ParticleBurst, LoopingRepeatsTheBurstEachCycle) {
    ParticleEmitter e = Burst(10, 0.5f, true);
    e.Play();
    Advance(e, 1.1f);
    // The second cycle's burst; the first one's particles have died.
    EXPECT_EQ(e.particleCount(), 10);
    Advance(e, 1.0f);
    EXPECT_EQ(e.particleCount(), 10);
    EXPECT_TRUE(e.isPlaying());
    ParticleEmitter once = Burst(10, 3.0f, false);
    once.Play();
    Advance(once, 2.5f);
    EXPECT_EQ(once.particleCount(), 10);
}

} // namespace
} // namespace fen
