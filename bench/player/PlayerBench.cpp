// The first-person player's cost, with the game's Player template on floors of two
// surfaces, walking a circle with the stick held and the view turning:
//   ns player_step                 one step of the player: the input step, the controller's
//                                  physics step (move with ground probe), the surface lookup of
//                                  the floor, the head bob, the look and the move angle
//   ratio player_step_vs_empty_frame  that step against one engine frame of an empty scene
//   count allocs_per_frame_player  heap allocations per engine frame of the walking player
//                                  in steady state, its HUD shown and swaying, the gun in hand
//                                  swaying (goal 0)
#include "kit/ballistics/KitBallisticsTypes.h"
#include "kit/ballistics/SurfaceDetector.h"
#include "kit/damage/KitDamageTypes.h"
#include "kit/hud/HudElements.h"
#include "kit/hud/KitHudTypes.h"
#include "kit/input/KVNInputManager.h"
#include "kit/input/KitInputTypes.h"
#include "kit/player/CameraHeadBob.h"
#include "kit/player/FirstPersonController.h"
#include "kit/player/KitPlayerTypes.h"
#include "kit/weapons/KitWeaponsTypes.h"
#include "kit/utils/KitUtilsTypes.h"
#include "platform/anim/AnimTypes.h"
#include "platform/audio/AudioTypes.h"
#include "platform/base/Log.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsRegistration.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/UiSystem.h"

#include "support/BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using namespace Korvane;

constexpr float kDt = 0.02f;

struct Walker {
    std::unique_ptr<fen::Engine> engine;
    fen::InputSystem* input = nullptr;
    KVNInputManager* manager = nullptr;
    FirstPersonController* controller = nullptr;
    CameraHeadBob* bob = nullptr;
};

void RegisterTypes() {
    fen::Log::SetConsoleEnabled(false);
    fen::RegisterCoreTypes();
    fen::RegisterInputTypes();
    fen::RegisterUiTypes();
    fen::RegisterPhysicsTypes();
    fen::RegisterAudioTypes();
    fen::RegisterAnimTypes();
    fen::RegisterRenderTypes();
    RegisterKitUtilsTypes();
    RegisterKitDamageTypes();
    RegisterKitInputTypes();
    RegisterKitBallisticsTypes();
    RegisterKitPlayerTypes();
    RegisterKitWeaponsTypes();
    RegisterKitHudTypes();
}

const char* kScene = R"({"objects": [
  {"name": "Grass", "position": [-50, -0.25, 0], "scale": [100, 0.5, 200], "components": [
    {"type": "MeshFilter", "mesh": "Cube"}, {"type": "MeshRenderer", "materials": ["range_grass"]}, {"type": "BoxCollider"}]},
  {"name": "Boards", "position": [50, -0.25, 0], "scale": [100, 0.5, 200], "components": [
    {"type": "MeshFilter", "mesh": "Cube"}, {"type": "MeshRenderer", "materials": ["range_crate"]}, {"type": "BoxCollider"}]},
  {"template": "Player", "name": "Player", "position": [0, 0.05, -8]}]})";

// Walking a circle of about 10 m across the border of the two floors, in steady state.
Walker MakeWalker() {
    RegisterTypes();
    Walker w;
    w.engine = std::make_unique<fen::Engine>();
    w.input = w.engine->AddSystem<fen::InputSystem>();
    fen::UiSystem::Ensure(*w.engine);
    w.engine->scenes().LoadFromJson("bench", kScene);
    fen::Time::fixedDeltaTime(kDt);
    fen::GameObject* player = w.engine->Find("Player");
    w.manager = player->GetComponent<KVNInputManager>();
    w.controller = player->GetComponent<FirstPersonController>();
    w.bob = player->GetComponent<CameraHeadBob>();
    // The count is of a player with its HUD up, not of one whose HUD failed to appear.
    if (!w.manager->hud() || !w.manager->hud()->isActive()) {
        std::fprintf(stderr, "the player's HUD is not shown\n");
        std::abort();
    }
    w.input->state().SetAxis("Gamepad Left Y", 1.0f);
    w.input->state().SetAxis("Gamepad Right X", 1.5f);
    for (int i = 0; i < 300; ++i)
        w.engine->Step(kDt);
    return w;
}

void BM_PlayerStep(benchmark::State& state) {
    Walker w = MakeWalker();
    for (auto _ : state) {
        w.manager->OnFrame();
        w.controller->OnPhysicsStep();
        benchmark::DoNotOptimize(SurfaceDetector::GetSurface(w.controller->floorHit()));
        w.bob->OnPhysicsStep();
        w.controller->OnFrame();
        w.controller->OnAfterFrame();
    }
}

void BM_EmptyFrame(benchmark::State& state) {
    RegisterTypes();
    fen::Engine engine;
    engine.AddSystem<fen::InputSystem>();
    for (auto _ : state)
        engine.Step(kDt);
}

BENCHMARK(BM_PlayerStep);
BENCHMARK(BM_EmptyFrame);

void PrintAllocsPerFrame() {
    Walker w = MakeWalker();
    const long frames = 1000;
    fen::bench::StartCountingAllocations();
    for (long i = 0; i < frames; ++i)
        w.engine->Step(kDt);
    const long allocs = fen::bench::StopCountingAllocations();
    if (allocs % frames == 0)
        std::printf("count allocs_per_frame_player %ld\n", allocs / frames);
    else
        std::printf("count allocs_per_frame_player %.3f\n", static_cast<double>(allocs) / frames);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    fen::bench::CpuTimeCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    std::printf("ns player_step %.1f\n", collector.Cpu("BM_PlayerStep"));
    std::printf("ratio player_step_vs_empty_frame %.3f\n", collector.Ratio("BM_PlayerStep", "BM_EmptyFrame"));
    PrintAllocsPerFrame();
    benchmark::Shutdown();
    return 0;
}
