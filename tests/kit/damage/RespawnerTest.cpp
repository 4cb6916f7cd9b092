/*
 * Takes an object through leaving the level and coming back, and checks its pose, scale, events,
 * sound and clean-up on the way. A test builds a crate whose two away times are equal, which makes
 * the wait exact, starts the respawn by lethal damage or by a direct call to StartRespawn, and
 * then steps the engine in fixed frames, looking at the state in between. The timer object is
 * found by a path built from the crate's name, so a crate is destroyed and a frame stepped before
 * another takes that name.
 */
#include "kit/utils/KitFixture.h"

#include "DamageProbes.h"
#include "kit/damage/Respawner.h"
#include "kit/utils/TagsManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Time.h"
#include "platform/math/Rotation.h"

namespace Korvane::test::damage {
namespace {

class RespawnerTest : public KitFixture {
protected:
    // The probe log outlives a fixture, so entries left by an earlier test would break the exact
    // comparisons unless it is emptied here.
    RespawnerTest() {
        RegisterProbes();
        ProbeLog().clear();
    }
    // A crate created at (1, 0, 0) facing +X, with health 10 and a respawner.
    Respawner* Crate(float awayTime) {
        fen::GameObject* go = Create("Crate");
        // The pose is set before the respawner is added, because that is the pose it later returns
        // to. SmoothGrowthAtSixtyFrames depends on this: it moves the crate before the first frame
        // and still expects it back at x = 1.
        go->transform().SetPositionAndRotation({1.0f, 0.0f, 0.0f}, fen::Rot::Euler(0.0f, 90.0f, 0.0f));
        go->AddComponent<Health>()->currentHealth = 10;
        go->AddComponent<SpawnProbe>();
        auto* r = go->AddComponent<Respawner>();
        r->minRespawnTime = awayTime;
        r->maxRespawnTime = awayTime;
        return r;
    }
    // A path of parent and child names. The last part ends in the object's own name, so it finds
    // the timer of a Crate alone.
    static constexpr const char* Timer = "KVN_LevelCache/respawTimerOf-Crate";
};

TEST_F(RespawnerTest, RespawnCycleInBothModes) {
    // 0.125 has an exact binary form, so sums of frames reach 0.5 s and 2 s without rounding and
    // progress can be compared with EXPECT_EQ.
    const float dt = 0.125f;
    for (ESpawnMode mode : {ESpawnMode::StartPosition, ESpawnMode::SamePosition}) {
        SCOPED_TRACE(static_cast<int>(mode));
        ProbeLog().clear();
        Respawner* r = Crate(2.0f);
        r->spawnMode = mode;
        int started = 0, ended = 0;
        r->RespawnStarted.AddListener([&] { ++started; });
        r->RespawnEnded.AddListener([&] { ++ended; });
        fen::GameObject* go = &r->gameObject();
        auto* health = go->GetComponent<Health>();
        health->destroyBodyDelay = 0.5f;
        Step(1, dt);
        go->transform().SetPositionAndRotation({5.0f, 0.0f, 0.0f}, fen::Rot::Euler(0.0f, 0.0f, 0.0f));

        health->TakeDamage(DamageInfo(10.0f, nullptr, nullptr, EDamageType::Impact));
        EXPECT_FALSE(health->isAlive());
        ASSERT_NE(Find(Timer), nullptr);
        Step(3, dt); // the body lies there for the hand-over delay
        EXPECT_TRUE(go->activeSelf());
        EXPECT_EQ(started, 0);
        Step(1, dt); // 0.5 s: away
        EXPECT_FALSE(go->activeSelf());
        EXPECT_EQ(started, 1);
        EXPECT_EQ(r->progress, 0.0f);
        EXPECT_EQ(r->seconds, 2);
        Step(4, dt); // 1.5 s left -> 2 (ties to even)
        EXPECT_EQ(r->progress, 0.25f);
        EXPECT_EQ(r->seconds, 2);
        Step(8, dt); // 0.5 s left -> 0
        EXPECT_EQ(r->progress, 0.75f);
        EXPECT_EQ(r->seconds, 0);
        // 4 + 8 + 3 frames make 1.875 s, one frame short of the 2 s, so the crate must still be
        // off and OnRespawn not yet sent.
        Step(3, dt);
        EXPECT_FALSE(go->activeSelf());
        EXPECT_TRUE(ProbeLog().empty());
        Step(1, dt); // 2 s away: back
        EXPECT_TRUE(go->activeSelf());
        EXPECT_EQ(ended, 1);
        EXPECT_EQ(r->progress, 1.0f);
        EXPECT_EQ(r->seconds, 0);
        EXPECT_EQ(health->CurrentHealth(), 10);
        EXPECT_EQ(ProbeLog(), std::vector<std::string>{"Crate:OnRespawn"});
        const glm::vec3 expected =
            mode == ESpawnMode::StartPosition ? glm::vec3(1.0f, 0.0f, 0.0f) : glm::vec3(5.0f, 0.0f, 0.0f);
        EXPECT_NEAR(glm::length(go->transform().position() - expected), 0.0f, 1e-6f);
        const glm::quat facing =
            mode == ESpawnMode::StartPosition ? fen::Rot::Euler(0.0f, 90.0f, 0.0f) : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        // A quaternion and its negative are the same rotation, so the absolute value of the dot
        // product is compared with 1.
        EXPECT_NEAR(std::abs(glm::dot(go->transform().rotation(), facing)), 1.0f, 1e-6f);
        EXPECT_EQ(Find(Timer), nullptr); // silent return: the timer goes at once
        EXPECT_EQ(engine->scheduler().RunningCount(), 0);
        // The listeners hold references to this round's counters and the next round reuses the
        // name Crate, so the object has to be gone before the loop goes on.
        engine->Destroy(go);
        Step(1, dt);
    }
}

TEST_F(RespawnerTest, WithTheDefaultsItReturnsAfterFifteenToTwentySecondsWhereItWasMade) {
    const float dt = 0.25f;
    fen::GameObject* go = Create("Crate");
    go->transform().SetPositionAndRotation({1.0f, 0.0f, 0.0f}, fen::Rot::Euler(0.0f, 90.0f, 0.0f));
    go->transform().localScale({3.0f, 3.0f, 3.0f});
    go->AddComponent<SpawnProbe>();
    auto* r = go->AddComponent<Respawner>();
    Step(1, dt);
    go->transform().SetPositionAndRotation({7.0f, 2.0f, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));

    Respawner::StartRespawn(go, 0.0f);
    EXPECT_FALSE(go->activeSelf()); // gone at once
    EXPECT_GE(r->seconds, 15);
    EXPECT_LE(r->seconds, 20);
    int frames = 0;
    // The cap of 200 frames, 50 s, ends the loop if the crate stays away. A return is due after 60
    // to 80 frames, as 80 * 0.25 = 20 is the last value below 20 + dt.
    while (!go->activeSelf() && frames < 200) {
        Step(1, dt);
        ++frames;
    }
    EXPECT_GE(frames * dt, 15.0f);
    EXPECT_LT(frames * dt, 20.0f + dt);
    EXPECT_EQ(ProbeLog(), std::vector<std::string>{"Crate:OnRespawn"});
    EXPECT_NEAR(glm::length(go->transform().position() - glm::vec3(1.0f, 0.0f, 0.0f)), 0.0f, 1e-6f);
    EXPECT_NEAR(std::abs(glm::dot(go->transform().rotation(), fen::Rot::Euler(0.0f, 90.0f, 0.0f))), 1.0f, 1e-6f);
    EXPECT_EQ(go->transform().localScale(), glm::vec3(3.0f)); // no growth by default
    EXPECT_EQ(CacheChildren(), std::vector<std::string>{});   // silent: no sound, the timer gone
}

TEST_F(RespawnerTest, SmoothGrowthAtSixtyFrames) {
    const float dt = 1.0f / 60.0f;
    Respawner* r = Crate(0.0f);
    r->smoothScale = true;
    fen::GameObject* go = &r->gameObject();
    go->transform().localScale({2.0f, 2.0f, 2.0f});
    go->transform().position({9.0f, 9.0f, 9.0f});
    Step(3, dt);
    // No away time: it leaves and returns inside the call, already growing.
    Respawner::StartRespawn(go, 0.0f);
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(ProbeLog(), std::vector<std::string>{"Crate:OnRespawn"});
    EXPECT_NEAR(go->transform().position().x, 1.0f, 1e-6f);
    // The factors follow 0.1 + n * 5 / 60, with the call itself as n = 1: 0.18333, then 0.26667
    // for n = 2 and 1.01667 for n = 11. The twelfth frame sets the scale to exactly 2.
    EXPECT_NEAR(go->transform().localScale().x, 2.0f * 0.18333f, 1e-4f);
    Step(1, dt);
    EXPECT_NEAR(go->transform().localScale().y, 2.0f * 0.26667f, 1e-4f);
    Step(9, dt); // the eleventh growth frame overshoots a little
    EXPECT_NEAR(go->transform().localScale().z, 2.0f * 1.01667f, 1e-4f);
    Step(1, dt);
    EXPECT_EQ(go->transform().localScale(), glm::vec3(2.0f));
    EXPECT_EQ(Find(Timer), nullptr);
}

TEST_F(RespawnerTest, DegenerateValuesAreReportedOnceAndHandled) {
    const float dt = 0.125f;
    {
        SCOPED_TRACE("growth speed 0");
        Respawner* r = Crate(0.0f);
        r->smoothScale = true;
        r->scaleSpeed = 0.0f;
        fen::GameObject* go = &r->gameObject();
        Respawner::StartRespawn(go, 0.0f);
        Respawner::StartRespawn(go, 0.0f);
        EXPECT_EQ(go->transform().localScale(), glm::vec3(1.0f));
        EXPECT_EQ(log.Count(fen::ELogLevel::Error, "scaleSpeed"), 1);
        EXPECT_TRUE(log.Contains(fen::ELogLevel::Error, "in: Crate"));
        Step(1, dt);
        EXPECT_EQ(Find(Timer), nullptr);
        engine->Destroy(go);
        Step(1, dt);
    }
    {
        SCOPED_TRACE("min above max");
        Respawner* r = Crate(0.0f);
        r->minRespawnTime = 5.0f;
        r->maxRespawnTime = 1.0f;
        fen::GameObject* go = &r->gameObject();
        Respawner::StartRespawn(go, 0.0f);
        int frames = 0;
        while (!go->activeSelf() && frames < 100) {
            Step(1, dt);
            ++frames;
        }
        // Swapped bounds still span 1 to 5 s, so a return anywhere in that span is accepted, plus
        // the frame in which it is noticed.
        EXPECT_GE(frames * dt, 1.0f);
        EXPECT_LE(frames * dt, 5.0f + dt);
        EXPECT_EQ(log.Count(fen::ELogLevel::Error, "minRespawnTime is above maxRespawnTime in: Crate"), 1);
        engine->Destroy(go);
        Step(1, dt);
    }
    {
        SCOPED_TRACE("destroyed while away");
        Respawner* r = Crate(1.0f);
        fen::GameObject* go = &r->gameObject();
        Respawner::StartRespawn(go, 0.0f);
        // 0.25 s of the 1 s have passed, so the wait is pending when the crate is destroyed. The
        // 22 frames after that run past the planned return and would show a second report.
        Step(2, dt);
        engine->Destroy(go);
        Step(2, dt);
        Step(20, dt);
        EXPECT_EQ(log.Count(fen::ELogLevel::Error, "Respawned object was destroyed before it returned: Crate"), 1);
        EXPECT_EQ(Find(Timer), nullptr);
        EXPECT_EQ(engine->scheduler().RunningCount(), 0);
    }
}

TEST_F(RespawnerTest, ThePlayerIsNeverRespawned) {
    fen::GameObject* player = Create("Player");
    player->tag(TagsManager::PlayerTag);
    player->AddComponent<Respawner>();
    EXPECT_TRUE(log.Contains(fen::ELogLevel::Error, "ERR: Respawner can't use for Player"));
    Step();
    EXPECT_EQ(player->GetComponent<Respawner>(), nullptr);
    ASSERT_EQ(Find("Player"), player);

    // The player has no respawner by now, which for another object means destruction, as the next
    // test shows, so the check for the player has to come first.
    Respawner::StartRespawn(player, 0.0f);
    EXPECT_TRUE(log.Contains(fen::ELogLevel::Error, "Player can't be Respawned"));
    Step(5);
    EXPECT_EQ(Find("Player"), player);
    EXPECT_TRUE(player->activeSelf());
    EXPECT_EQ(Find("KVN_LevelCache"), nullptr);
}

TEST_F(RespawnerTest, WithoutARespawnerTheObjectIsDestroyedAfterTheDelay) {
    // Pairs of delay and frames until the handle reads empty: 2 s at 0.125 s a frame is 16, and
    // without a delay the object lasts until the next frame.
    const std::pair<float, int> cases[] = {{0.0f, 1}, {2.0f, 16}};
    for (const auto& [delay, frames] : cases) {
        fen::GameObject* pickup = Create("Pickup");
        fen::Handle<fen::GameObject> h(pickup);
        Respawner::StartRespawn(pickup, delay);
        int n = 0;
        while (h && n < 100) {
            Step(1, 0.125f);
            ++n;
        }
        EXPECT_EQ(n, frames) << delay;
    }
    EXPECT_EQ(Find("KVN_LevelCache"), nullptr);
}

TEST_F(RespawnerTest, ReturnSoundTakesTheTimerAlong) {
    Respawner* r = Crate(0.0f);
    r->spawnSFX.asset = std::const_pointer_cast<fen::AudioClip>(
        fen::AudioClip::FromSamples("pop", std::vector<float>(500, 0.0f), 1, 1000)); // 0.5 s
    Respawner::StartRespawn(&r->gameObject(), 0.0f);
    fen::GameObject* sound = Find("KVN_LevelCache/KVN_OneShotSound");
    ASSERT_NE(sound, nullptr);
    EXPECT_NEAR(glm::length(sound->transform().position() - glm::vec3(1.0f, 0.0f, 0.0f)), 0.0f, 1e-6f);
    EXPECT_NE(Find("KVN_LevelCache/KVN_OneShotSound/respawTimerOf-Crate"), nullptr);
    // The clip has 500 samples at 1000 per second, which is 4 frames of 0.125 s, so after 3 frames
    // the sound still holds the timer as its child.
    Step(3, 0.125f);
    EXPECT_NE(Find("KVN_LevelCache/KVN_OneShotSound/respawTimerOf-Crate"), nullptr);
    Step(1, 0.125f);
    EXPECT_EQ(Find("KVN_LevelCache/KVN_OneShotSound"), nullptr);
    EXPECT_EQ(CacheChildren(), std::vector<std::string>{});
}

TEST_F(RespawnerTest, PendingRespawnHaltsWhileTimeStands) {
    Respawner* r = Crate(0.0f);
    fen::GameObject* go = &r->gameObject();
    Respawner::StartRespawn(go, 1.0f);
    fen::Time::timeScale(0.0f);
    // 40 frames of 0.125 s would be 5 s at normal speed, five times the delay. None of it counts,
    // so the full 8 frames are needed once time runs again.
    Step(40, 0.125f);
    EXPECT_TRUE(go->activeSelf());
    EXPECT_TRUE(ProbeLog().empty());
    fen::Time::timeScale(1.0f);
    Step(8, 0.125f);
    EXPECT_EQ(ProbeLog(), std::vector<std::string>{"Crate:OnRespawn"});
}

} // namespace
} // namespace Korvane::test::damage
