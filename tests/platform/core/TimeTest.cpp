/*
 * Checks how the engine's clocks advance when frames of a chosen length are stepped by hand. Each
 * test drives the engine through Step and reads back either the time values or the effects on
 * Counter, which records its physics steps and named calls. The fixture spends one zero-length
 * frame first, so a test's own first frame is number 2.
 */
#include "support/SceneFixture.h"

#include "platform/core/Reflect.h"
#include "platform/core/Time.h"

namespace fen::test {
namespace {

class Counter : public Behaviour {
public:
    int physicsSteps = 0;
    std::vector<int> physicsFrames;
    int pings = 0;
    void OnPhysicsStep() override {
        ++physicsSteps;
        physicsFrames.push_back(Time::frameCount());
        EXPECT_FLOAT_EQ(Time::deltaTime(), Time::fixedDeltaTime());
    }
    void Ping() { ++pings; }
    static void Reflect(TypeBuilder<Counter>& t) { t.Method("Ping", &Counter::Ping); }
};

class TimeTest : public SceneFixture {
protected:
    TimeTest() {
        Types::Register<Counter>("Counter");
        c = Create("C")->AddComponent<Counter>();
        Step(1, 0.0f);
        c->physicsSteps = 0;
        c->physicsFrames.clear();
    }
    Counter* c;
};

TEST_F(TimeTest, PhysicsStepsFollowScaledTimeAndShareTheFrameNumber) {
    Step(1, 0.05f); // 2 steps of 0.02, 0.01 carried
    EXPECT_EQ(c->physicsSteps, 2);
    EXPECT_EQ(c->physicsFrames, (std::vector<int>{2, 2}));
    Step(1, 0.01f); // the carried 0.01 makes a third
    EXPECT_EQ(c->physicsSteps, 3);
    // At scale 0 ten frames add nothing to the carried remainder, so the count stays at 3.
    engine->time().timeScale = 0.0f;
    Step(10, 0.05f);
    EXPECT_EQ(c->physicsSteps, 3);
}

TEST_F(TimeTest, LongFrameIsCappedAndPauseHoldsGameTime) {
    double before = engine->time().time;
    Step(1, 3.0f);
    // Game time moves on by only a third of a second, while the unscaled delta keeps the full 3.
    EXPECT_NEAR(engine->time().time - before, 1.0 / 3.0, 1e-6);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 3.0f);
    engine->time().timeScale = 0.0f;
    float unscaled = Time::unscaledTime();
    before = engine->time().time;
    Step(5, 0.1f);
    EXPECT_DOUBLE_EQ(engine->time().time, before);
    EXPECT_NEAR(Time::unscaledTime() - unscaled, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
}

TEST_F(TimeTest, SmoothedTimeEqualsTheFrameTimeAtASteadyRate) {
    Step(30, 1.0f / 30.0f);
    EXPECT_FLOAT_EQ(Time::smoothDeltaTime(), 1.0f / 30.0f);
    engine->time().timeScale = 0.0f;
    Step(60, 1.0f / 30.0f);
    EXPECT_LT(Time::smoothDeltaTime(), 1e-4f);
}

TEST_F(TimeTest, TimeSinceLevelLoadResetsOnLoad) {
    Step(30, 0.1f);
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 3.0f, 1e-4f);
    ASSERT_TRUE(LoadScene(R"({"objects": []})"));
    EXPECT_FLOAT_EQ(Time::timeSinceLevelLoad(), 0.0f);
    EXPECT_GT(Time::time(), 2.9f);
}

TEST_F(TimeTest, DelayedCallFiresOnADeactivatedObject) {
    // The call is found by the name registered in Counter::Reflect. Ten frames of 0.02 make 0.2,
    // past the 0.1 delay, and it fires once.
    c->Invoke("Ping", 0.1f);
    c->gameObject().SetActive(false);
    Step(10, 0.02f);
    EXPECT_EQ(c->pings, 1);
}

TEST_F(TimeTest, DelayedDestroyCountsScaledTime) {
    GameObject* go = Create("Doomed");
    engine->Destroy(go, 0.5f);
    engine->time().timeScale = 0.0f;
    // Six unscaled seconds pass without using up the 0.5 delay; the later six frames at scale 1
    // make 0.6 and do.
    Step(60, 0.1f);
    EXPECT_NE(Find("Doomed"), nullptr);
    engine->time().timeScale = 1.0f;
    Step(6, 0.1f);
    EXPECT_EQ(Find("Doomed"), nullptr);
}

} // namespace
} // namespace fen::test
