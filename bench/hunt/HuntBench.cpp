// The hunting level's per-frame costs:
//   ratio duck_frame_vs_flat_loop   10,000 ducks on 8-waypoint paths, one engine frame, against
//                                   the same step written as a loop over an array of structs
//   count allocs_per_frame_hunt     heap allocations per frame of the marsh with 50 ducks in
//                                   steady state (goal 0)
//   count allocs_per_frame_autoplay heap allocations per frame the autoplay hunter makes while
//                                   it aims and shoots in that level (goal 0)
#include "game/Autoplay.h"
#include "game/GameSetup.h"
#include "hunt/HuntTypes.h"
#include "hunt/MainController.h"
#include "hunt/MoveOnPointScript.h"
#include "hunt/editFollowPath.h"
#include "menus/gameUiManager.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/base/Log.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Scenes.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/math/Random.h"
#include "platform/math/Rotation.h"
#include "platform/math/Vector.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/AdsSdk.h"
#include "platform/services/AdsSdkSystem.h"
#include "platform/services/FullScreenAd.h"
#include "platform/ui/UiSystem.h"

#include "support/BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kDucks = 10000;
constexpr int kPaths = 16;
constexpr int kWaypoints = 8;
constexpr float kDt = 1.0f / 60.0f;

glm::vec3 WaypointAt(int path, int i) {
    const float a = 6.2831855f * static_cast<float>(i) / kWaypoints;
    const float r = 20.0f + 3.0f * static_cast<float>(path);
    return {r * std::cos(a), 8.0f + static_cast<float>(path % 4), r * std::sin(a)};
}

glm::vec3 StartAt(int duck) { return {static_cast<float>(duck % 100) - 50.0f, 5.0f, static_cast<float>(duck / 100) - 50.0f}; }

// The engine side: ducks as scene objects with MoveOnPointScript, paths as objects with
// waypoint children, one controller handing out paths.
struct DuckScene {
    std::unique_ptr<fen::Engine> engine;
    DuckScene() {
        fen::RegisterCoreTypes();
        RegisterHuntTypes();
        engine = std::make_unique<fen::Engine>();
        fen::GameObject* control = engine->CreateObject("Controller");
        auto* controller = control->AddComponent<MainController>();
        // Disabled: it only hands out the paths below, without a scene start of its own.
        controller->enabled(false);
        for (int p = 0; p < kPaths; ++p) {
            char name[32];
            std::snprintf(name, sizeof name, "Path%d", p);
            fen::GameObject* go = engine->CreateObject(name);
            auto* path = go->AddComponent<editFollowPath>();
            path->isFlyingPath = true;
            for (int i = 0; i < kWaypoints; ++i) {
                std::snprintf(name, sizeof name, "W%d", i);
                fen::GameObject* w = engine->CreateObject(name, &go->transform());
                w->transform().position(WaypointAt(p, i));
            }
            path->RebuildWaypoints();
            controller->arrayOfDuckPaths.emplace_back(path);
        }
        for (int d = 0; d < kDucks; ++d) {
            fen::GameObject* go = engine->CreateObject("Duck");
            go->transform().position(StartAt(d));
            auto* duck = go->AddComponent<MoveOnPointScript>();
            duck->speed = 6.0f;
            duck->rotationSpeed = 4.0f;
        }
        engine->StepFrames(2, kDt);
    }
};

void BM_DuckFrame(benchmark::State& state) {
    fen::Random::Seed(7);
    DuckScene scene;
    for (auto _ : state)
        scene.engine->Step(kDt);
}
BENCHMARK(BM_DuckFrame)->Unit(benchmark::kMicrosecond);

// The same step as a flat loop over an array of structs.
struct FlatDuck {
    glm::vec3 position;
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    int path = 0;
    int waypoint = 0;
    float speed = 6.0f, reach = 1.0f, turn = 4.0f;
};

void BM_FlatLoop(benchmark::State& state) {
    fen::Random::Seed(7);
    std::vector<glm::vec3> waypoints(kPaths * kWaypoints);
    for (int p = 0; p < kPaths; ++p)
        for (int i = 0; i < kWaypoints; ++i)
            waypoints[static_cast<size_t>(p * kWaypoints + i)] = WaypointAt(p, i);
    std::vector<FlatDuck> ducks(kDucks);
    for (int d = 0; d < kDucks; ++d) {
        ducks[static_cast<size_t>(d)].position = StartAt(d);
        ducks[static_cast<size_t>(d)].path = fen::Random::Range(0, kPaths);
    }
    for (auto _ : state) {
        const float dt = kDt;
        for (FlatDuck& f : ducks) {
            const glm::vec3 w = waypoints[static_cast<size_t>(f.path * kWaypoints + f.waypoint)];
            const float d = fen::Vec::Distance(w, f.position);
            f.position = fen::Vec::MoveTowards(f.position, w, f.speed * dt);
            f.rotation = fen::Rot::Slerp(f.rotation, fen::Rot::LookRotation(w - f.position), dt * f.turn);
            if (d <= f.reach)
                ++f.waypoint;
            if (f.waypoint >= kWaypoints) {
                f.waypoint = 0;
                f.path = fen::Random::Range(0, kPaths);
            }
        }
        benchmark::DoNotOptimize(ducks.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FlatLoop)->Unit(benchmark::kMicrosecond);

// A running marsh level with 50 ducks and every system the game runs headless.
long AllocsPerFrameHunt() {
    fen::Log::SetConsoleEnabled(false);
    fen::game::RegisterAllTypes();
    fen::FullScreenAd::SetSelfClosing(true);
    long result = -1;
    {
        fen::Engine engine;
        fen::game::InstallSystems(engine, true);
        gameUiManager::currentSelectedArea = 0;
        gameUiManager::currentSelectedLevel = 9;
        if (engine.scenes().LoadNow("fenlow")) {
            engine.StepFrames(2, kDt);
            const char* kinds[] = {"DuckFlying", "DuckSwimming", "DuckWalking"};
            int have = static_cast<int>(engine.FindObjectsOfType<MoveOnPointScript>().size());
            for (int i = have; i < 50; ++i)
                if (auto t = fen::Template::Load(kinds[i % 3]); !t)
                    fen::Log::Error("Template \"" + std::string(kinds[i % 3]) + "\" not loaded: " + t.error());
                else if (fen::GameObject* go = engine.Instantiate(**t))
                    go->transform().position(glm::vec3(static_cast<float>(i % 10) - 5.0f, 6.0f, 10.0f + static_cast<float>(i / 10)));
            engine.StepFrames(240, kDt);
            constexpr int kFrames = 300;
            fen::bench::StartCountingAllocations();
            engine.StepFrames(kFrames, kDt);
            result = fen::bench::StopCountingAllocations() / kFrames;
        }
    }
    fen::AdsSdk::Shutdown();
    return result;
}

// The hunter's own frame hook, with the allocations made inside it counted.
class CountedAutoplay : public fen::game::Autoplay {
public:
    using Autoplay::Autoplay;
    void OnFrameBegin() override {
        const bool wasHunting = hunting();
        if (!counting) {
            Autoplay::OnFrameBegin();
            return;
        }
        fen::bench::StartCountingAllocationsOnThisThread();
        Autoplay::OnFrameBegin();
        const long made = fen::bench::StopCountingAllocations();
        // A level's end and the clicks after it are once per level, not per frame.
        if (wasHunting && hunting()) {
            allocations += made;
            ++frames;
        }
    }
    bool counting = false;
    long allocations = 0;
    long frames = 0;
};

// The same marsh level at its hardest, played by the hunter at a middling skill.
void AllocsPerFrameAutoplay() {
    fen::Log::SetConsoleEnabled(false);
    fen::game::RegisterAllTypes();
    fen::FullScreenAd::SetSelfClosing(true);
    {
        fen::Engine engine;
        fen::game::InstallSystems(engine, true);
        gameUiManager::currentSelectedArea = 0;
        gameUiManager::currentSelectedLevel = 9;
        fen::game::AutoplayConfig config;
        config.enabled = true;
        config.fixedSelection = true;
        config.level = 9;
        CountedAutoplay* hunter = engine.AddSystem<CountedAutoplay>(engine, config);
        if (engine.scenes().LoadNow("fenlow")) {
            engine.StepFrames(120, kDt);
            constexpr int kFrames = 600;
            const int shotsBefore = hunter->shots();
            hunter->counting = true;
            engine.StepFrames(kFrames, kDt);
            hunter->counting = false;
            const long frames = hunter->frames > 0 ? hunter->frames : 1;
            if (hunter->allocations % frames == 0)
                std::printf("count allocs_per_frame_autoplay %ld\n", hunter->allocations / frames);
            else
                std::printf("count allocs_per_frame_autoplay %.3f\n", static_cast<double>(hunter->allocations) / frames);
            std::printf("count autoplay_hunting_frames %ld\n", hunter->frames);
            std::printf("count autoplay_shots_in_window %d\n", hunter->shots() - shotsBefore);
        }
    }
    fen::AdsSdk::Shutdown();
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    fen::bench::CpuTimeCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    if (double r = collector.Ratio("BM_DuckFrame", "BM_FlatLoop"); r > 0.0)
        std::printf("ratio duck_frame_vs_flat_loop %.4f\n", r);
    std::printf("count allocs_per_frame_hunt %ld\n", AllocsPerFrameHunt());
    AllocsPerFrameAutoplay();
    benchmark::Shutdown();
    return 0;
}
