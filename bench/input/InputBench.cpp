// The input manager's cost per step, with the game's InputSettings asset and every one of
// its sixteen actions (Down, Press and Up) and four axes bound:
//   ns input_step                    one input step of the manager
//   ratio input_step_vs_empty_frame  that step against one engine frame of an empty scene
//   count allocs_per_frame_input     heap allocations per frame of the player in steady
//                                    state, keys, pad and touch held (goal 0)
#include "kit/input/InputSettings.h"
#include "kit/input/KVNInputManager.h"
#include "platform/base/Log.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/input/KeyNames.h"

#include "support/BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

using namespace Korvane;

struct Player {
    std::unique_ptr<fen::Engine> engine;
    fen::InputSystem* input = nullptr;
    KVNInputManager* manager = nullptr;
};

// A player whose every companion and every registry event has a callback, with keys,
// a pad trigger, a stick and a touch button held, stepped into steady state.
Player MakePlayer() {
    fen::Log::SetConsoleEnabled(false);
    fen::RegisterCoreTypes();
    Player p;
    p.engine = std::make_unique<fen::Engine>();
    p.input = p.engine->AddSystem<fen::InputSystem>();
    fen::GameObject* go = p.engine->CreateObject("Player");
    p.manager = go->AddComponent<KVNInputManager>();
    auto noop = [] {};
    KVNInputManager::Companions c;
    c.isAlive = [] { return true; };
    c.isRunning = [] { return false; };
    c.jump = c.crouch = c.useItem = c.weaponFire = c.weaponReset = c.reloadWeapon = c.switchFiremode = noop;
    c.switchAmmotype = c.switchToSubWeapon = c.dropCurrentWeapon = c.selectPreviousWeapon = c.selectNextWeapon = noop;
    c.selectWeaponByIndex = [](int) {};
    c.hudSetActive = c.menuSetActive = [](bool) {};
    p.manager->companions(std::move(c));
    std::uintptr_t key = 100;
    for (ActionData& a : InputSettings::ActionDB())
        for (EActionEvent e : {EActionEvent::Down, EActionEvent::Press, EActionEvent::Up})
            InputSettings::BindAction(a.name, e, Events::ActionHandler(p.manager, ++key, noop));
    for (AxisData& a : InputSettings::AxesDB())
        InputSettings::BindAxis(a.name,
                                Events::AxisHandler(p.manager, ++key, [](float v) { benchmark::DoNotOptimize(v); }));
    fen::InputState& in = p.input->state();
    for (const char* k : {"W", "D", "Left Shift", "Mouse0", "Mouse1", "Gamepad A"})
        in.SetKey(fen::KeyFromName(k), true);
    in.SetAxis("Gamepad Right Trigger", 1.0f);
    in.SetAxis("Gamepad Left X", 0.7f);
    in.SetButton("Touch Crouch", true);
    for (int i = 0; i < 30; ++i) {
        in.MoveMouse({3.0f, -1.0f});
        p.engine->Step(1.0f / 60.0f);
    }
    return p;
}

void BM_InputStep(benchmark::State& state) {
    Player p = MakePlayer();
    for (auto _ : state) {
        p.manager->OnFrame();
        benchmark::DoNotOptimize(p.manager->lookHorizontal());
    }
}

void BM_EmptyFrame(benchmark::State& state) {
    fen::Log::SetConsoleEnabled(false);
    fen::RegisterCoreTypes();
    fen::Engine engine;
    engine.AddSystem<fen::InputSystem>();
    for (auto _ : state)
        engine.Step(1.0f / 60.0f);
}

BENCHMARK(BM_InputStep);
BENCHMARK(BM_EmptyFrame);

void PrintAllocsPerFrame() {
    Player p = MakePlayer();
    const long frames = 1000;
    fen::bench::StartCountingAllocations();
    for (long i = 0; i < frames; ++i) {
        p.input->state().MoveMouse({3.0f, -1.0f});
        p.engine->Step(1.0f / 60.0f);
    }
    const long allocs = fen::bench::StopCountingAllocations();
    // Exact: a whole number when it divides, else the fraction's decimals.
    if (allocs % frames == 0)
        std::printf("count allocs_per_frame_input %ld\n", allocs / frames);
    else
        std::printf("count allocs_per_frame_input %.3f\n", static_cast<double>(allocs) / frames);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    fen::bench::CpuTimeCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    std::printf("ns input_step %.1f\n", collector.Cpu("BM_InputStep"));
    std::printf("ratio input_step_vs_empty_frame %.3f\n", collector.Ratio("BM_InputStep", "BM_EmptyFrame"));
    PrintAllocsPerFrame();
    benchmark::Shutdown();
    return 0;
}
