#include "support/SceneFixture.h"

#include "platform/core/Reflect.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fen::test {
namespace {

// Holds the simulation while its flag is up, as the full-screen ad stand-in does.
class HoldSwitch : public EngineSystem {
public:
    bool hold = false;
    bool HoldsSimulation() const override { return hold; }
};

// Counts what it is given in every phase, and the game time its routines saw.
class Ticker : public Behaviour {
public:
    int starts = 0, frames = 0, afterFrames = 0, physicsSteps = 0, routineFrames = 0, realWaits = 0, invokes = 0;
    float gameSeconds = 0.0f;
    std::vector<int> physicsPerFrame;
    int physicsThisFrame = 0;

    void OnStart() override { ++starts; }
    void OnPhysicsStep() override {
        ++physicsSteps;
        ++physicsThisFrame;
    }
    void OnFrame() override {
        ++frames;
        gameSeconds += Time::deltaTime();
        physicsPerFrame.push_back(physicsThisFrame);
        physicsThisFrame = 0;
    }
    void OnAfterFrame() override { ++afterFrames; }
    Routine EveryFrame() {
        while (true) {
            co_await NextFrame{};
            ++routineFrames;
        }
    }
    Routine EveryRealTenth() {
        while (true) {
            co_await WaitRealSeconds{0.1f};
            ++realWaits;
        }
    }
    void Poke() { ++invokes; }
    static void Reflect(TypeBuilder<Ticker>& t) { t.Method("Poke", &Ticker::Poke); }
};

class SimulationHoldTest : public SceneFixture {
protected:
    SimulationHoldTest() {
        Types::Register<Ticker>("Ticker");
        hold = engine->AddSystem<HoldSwitch>();
        game = Make("Game", false);
        overlay = Make("Overlay", true);
        Step(1, kDt);
    }
    Ticker* Make(const char* name, bool runsWhileHeld) {
        GameObject* o = Create(name);
        o->runWhileHeld(runsWhileHeld);
        // A child: what runs while held is decided by the object and its parents.
        GameObject* child = Create(std::string(name) + " part", &o->transform());
        auto* t = child->AddComponent<Ticker>();
        t->StartRoutine(t->EveryFrame());
        t->StartRoutine(t->EveryRealTenth());
        return t;
    }
    static constexpr float kDt = 0.025f; // one physics step and a quarter per frame

    HoldSwitch* hold = nullptr;
    Ticker* game = nullptr;
    Ticker* overlay = nullptr;
};

TEST_F(SimulationHoldTest, AHeldFrameRunsOnlyWhatRunsWhileHeldAndRealTimeGoesOn) {
    Step(8, kDt);
    const TimeState before = engine->time();
    const int gameFrames = game->frames, gameRoutine = game->routineFrames, gamePhysics = game->physicsSteps;
    const int gameReal = game->realWaits, overlayFrames = overlay->frames, overlayRoutine = overlay->routineFrames;
    const int overlayReal = overlay->realWaits;
    game->Invoke("Poke", 0.0f);

    hold->hold = true;
    Step(40, kDt); // one real second
    EXPECT_TRUE(engine->simulationHeld());
    // The game stands: no game time, no physics step, no hook, routine or delayed call.
    EXPECT_DOUBLE_EQ(engine->time().time, before.time);
    EXPECT_DOUBLE_EQ(engine->time().fixedTime, before.fixedTime);
    EXPECT_EQ(engine->time().physicsStepCount, before.physicsStepCount);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::timeSinceLevelLoad(), static_cast<float>(before.time - before.timeAtLevelLoad));
    EXPECT_EQ(game->frames, gameFrames);
    EXPECT_EQ(game->afterFrames, gameFrames);
    EXPECT_EQ(game->physicsSteps, gamePhysics);
    EXPECT_EQ(game->routineFrames, gameRoutine);
    EXPECT_EQ(game->realWaits, gameReal);
    EXPECT_EQ(game->invokes, 0);
    // What runs while held steps every frame, on real time.
    EXPECT_EQ(overlay->frames, overlayFrames + 40);
    EXPECT_EQ(overlay->afterFrames, overlayFrames + 40);
    EXPECT_EQ(overlay->routineFrames, overlayRoutine + 40);
    EXPECT_NEAR(overlay->realWaits - overlayReal, 10, 1);
    EXPECT_FLOAT_EQ(overlay->gameSeconds, game->gameSeconds) << "no game time reaches it either";
    // Real time and the frame counter go on.
    EXPECT_NEAR(engine->time().unscaledTime - before.unscaledTime, 1.0, 1e-5);
    EXPECT_NEAR(engine->time().heldTime, 1.0, 1e-5);
    EXPECT_EQ(engine->time().frameCount, before.frameCount + 40);

    hold->hold = false;
    game->physicsPerFrame.clear();
    Step(1, kDt);
    EXPECT_FALSE(engine->simulationHeld());
    // An ordinary frame: one frame's time, one frame's physics, the smoothing as before.
    EXPECT_FLOAT_EQ(Time::deltaTime(), kDt);
    EXPECT_FLOAT_EQ(Time::smoothDeltaTime(), kDt);
    EXPECT_NEAR(engine->time().time - before.time, kDt, 1e-6);
    EXPECT_LE(game->physicsPerFrame.back(), 2) << "no catch-up burst of physics steps";
    EXPECT_EQ(game->frames, gameFrames + 1);
    EXPECT_EQ(game->routineFrames, gameRoutine + 1);
    EXPECT_EQ(game->realWaits, gameReal + 1) << "the real-time wait came due during the hold: it resumes once";
    EXPECT_EQ(game->invokes, 1);
}

TEST_F(SimulationHoldTest, StartsDelayedDestructionAndSceneSwitchesWaitForTheEndOfTheHold) {
    const auto root = std::filesystem::temp_directory_path() / ("fenlow-hold-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "scenes");
    std::ofstream(root / "scenes" / "next.json") << R"({"objects": [{"name": "Next"}]})";
    const auto saved = Resources::ContentRoot();
    Resources::SetContentRoot(root);

    Engine& e = *engine;
    e.Destroy(Create("Doomed"), 0.1f);
    hold->hold = true;
    Step(1, kDt);
    // Made during the hold: the game's component starts after it, the overlay's at once.
    auto* late = Create("Late")->AddComponent<Ticker>();
    e.DontDestroyOnLoad(&late->gameObject());
    GameObject* overlayPart = Create("Late overlay");
    overlayPart->runWhileHeld(true);
    auto* lateOverlay = overlayPart->AddComponent<Ticker>();
    e.Destroy(Create("Now"));
    e.scenes().LoadScene("next");
    Step(20, kDt);
    EXPECT_EQ(late->starts, 0);
    EXPECT_EQ(lateOverlay->starts, 1);
    EXPECT_EQ(Find("Now"), nullptr) << "destroying at once still happens";
    EXPECT_NE(Find("Doomed"), nullptr) << "a delay counts game time, which stands";
    EXPECT_EQ(Find("Next"), nullptr) << "no scene switch behind the hold";

    hold->hold = false;
    Step(1, kDt);
    EXPECT_EQ(late->starts, 1);
    EXPECT_NE(Find("Next"), nullptr);
    Resources::SetContentRoot(saved);
    std::filesystem::remove_all(root);
}

} // namespace
} // namespace fen::test
