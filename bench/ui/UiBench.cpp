// UI costs per frame of a full menu (the demo menu plus a grid of 120 level buttons) with
// the player's HUD over it, its sway group moving every frame as the walk moves it:
//   ratio ui_layout_cached_vs_full  frame with the layout cache / frame placing every rectangle again
//   count allocs_per_frame_ui       heap allocations per frame of the menu at rest (goal 0)
#include "kit/hud/HudElements.h"
#include "kit/hud/KitHudTypes.h"
#include "platform/base/Log.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Scenes.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include "support/BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

struct Menu {
    std::unique_ptr<fen::Engine> engine;
    fen::UiSystem* ui = nullptr;
    fen::Transform* sway = nullptr;
    int frame = 0;
};

Menu MakeMenu() {
    fen::Log::SetConsoleEnabled(false);
    fen::RegisterCoreTypes();
    fen::RegisterUiTypes();
    fen::RegisterRenderTypes();
    Korvane::RegisterKitHudTypes();
    Menu m;
    m.engine = std::make_unique<fen::Engine>();
    m.engine->AddSystem<fen::InputSystem>();
    m.ui = m.engine->AddSystem<fen::UiSystem>();
    if (!m.engine->scenes().LoadNow("UiDemo"))
        std::abort();
    // The level picker of a full game: a grid of buttons, each with a label and a lock.
    fen::GameObject* levels = m.engine->Find("/Canvas/Levels");
    levels->SetActive(true);
    for (int i = 0; i < 120; ++i) {
        fen::GameObject* b = m.engine->CreateObject("Level" + std::to_string(i + 10), &levels->transform());
        auto* rt = b->AddComponent<fen::RectTransform>();
        rt->anchorMin = rt->anchorMax = {(i % 12) / 12.0f + 0.04f, 1.0f - (i / 12) / 10.0f - 0.05f};
        rt->sizeDelta = {28, 28};
        b->AddComponent<fen::Image>();
        b->AddComponent<fen::Button>();
        fen::GameObject* label = m.engine->CreateObject("Label", &b->transform());
        label->AddComponent<fen::RectTransform>();
        label->AddComponent<fen::Text>()->text = std::to_string(i + 10);
        fen::GameObject* lock = m.engine->CreateObject("levelLock", &b->transform());
        lock->AddComponent<fen::RectTransform>()->sizeDelta = {12, 12};
        lock->AddComponent<fen::Image>();
    }
    auto hudTemplate = fen::Template::Load("PlayerHUD");
    fen::GameObject* hud = hudTemplate ? m.engine->Instantiate(**hudTemplate) : nullptr;
    if (!hud)
        std::abort();
    hud->GetComponent<Korvane::HudElements>()->AwakeHUD(nullptr);
    m.sway = &m.engine->Find("/PlayerHUD/Sway")->transform();
    for (int i = 0; i < 10; ++i) {
        m.engine->Step(1.0f / 60.0f);
        m.ui->Visuals();
    }
    return m;
}

// One frame as the game runs it: the loop (input phase lays out and dispatches), then
// the renderer's request for the visuals.
void Frame(Menu& m) {
    // The head bob's side sway and rise, a few canvas units each way.
    const float phase = static_cast<float>(++m.frame % 120) / 120.0f * 6.2831855f;
    m.sway->localPosition({4.0f * std::sin(phase), 2.0f * std::sin(2.0f * phase), 0.0f});
    m.engine->Step(1.0f / 60.0f);
    benchmark::DoNotOptimize(m.ui->Visuals().size());
}

void BM_UiFrameCachedLayout(benchmark::State& state) {
    Menu m = MakeMenu();
    for (auto _ : state)
        Frame(m);
}

void BM_UiFrameFullLayout(benchmark::State& state) {
    Menu m = MakeMenu();
    m.ui->fullRelayout(true);
    for (auto _ : state)
        Frame(m);
}

BENCHMARK(BM_UiFrameCachedLayout);
BENCHMARK(BM_UiFrameFullLayout);

constexpr int kAllocFrames = 100;

// Allocations over kAllocFrames frames.
long AllocsOverFrames() {
    Menu m = MakeMenu();
    fen::bench::StartCountingAllocations();
    for (int i = 0; i < kAllocFrames; ++i)
        Frame(m);
    return fen::bench::StopCountingAllocations();
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    fen::bench::CpuTimeCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    std::printf("ratio ui_layout_cached_vs_full %.3f\n",
                collector.Ratio("BM_UiFrameCachedLayout", "BM_UiFrameFullLayout"));
    fen::bench::PrintAllocations("allocs_per_frame_ui", AllocsOverFrames(), kAllocFrames);
    benchmark::Shutdown();
    return 0;
}
