// Engine core costs against plain baselines in the same run:
//   ratio frame_hooks_vs_virtual_loop, ratio routine_resume_vs_callback, count allocs_per_frame,
//   ratio teardown_200k_vs_50k (4 when tearing down is linear in the objects, 16 when quadratic)
#include "platform/base/Log.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Engine.h"

#include "support/BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kCount = 10000;

class EmptyFrame : public fen::Behaviour {
public:
    [[gnu::noinline]] void OnFrame() override { benchmark::ClobberMemory(); }
};

struct Plain {
    virtual ~Plain() = default;
    virtual void Tick() = 0;
};
// Two implementations picked at run time keep the baseline a real virtual call, as
// the engine's hooks are (the compiler cannot devirtualise either loop).
struct PlainImpl : Plain {
    [[gnu::noinline]] void Tick() override { benchmark::ClobberMemory(); }
};
struct OtherImpl : Plain {
    [[gnu::noinline]] void Tick() override { benchmark::ClobberMemory(); }
};

class Waiter : public fen::Behaviour {
public:
    fen::Routine Loop() {
        for (;;)
            co_await fen::NextFrame{};
    }
};

std::unique_ptr<fen::Engine> MakeEngine() {
    fen::Log::SetConsoleEnabled(false);
    fen::RegisterCoreTypes();
    return std::make_unique<fen::Engine>();
}

void BM_FrameHooks(benchmark::State& state) {
    auto engine = MakeEngine();
    for (int i = 0; i < kCount; ++i)
        engine->CreateObject("c")->AddComponent<EmptyFrame>();
    engine->Step(1.0f / 60.0f);
    for (auto _ : state)
        engine->Step(1.0f / 60.0f);
}

void BM_VirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<Plain>> items;
    for (int i = 0; i < kCount; ++i) {
        if (i % 2 == 0)
            items.push_back(std::make_unique<PlainImpl>());
        else
            items.push_back(std::make_unique<OtherImpl>());
    }
    for (auto _ : state)
        for (auto& p : items)
            p->Tick();
}

void BM_RoutineResume(benchmark::State& state) {
    auto engine = MakeEngine();
    for (int i = 0; i < kCount; ++i) {
        auto* w = engine->CreateObject("w")->AddComponent<Waiter>();
        w->StartRoutine(w->Loop());
    }
    engine->Step(1.0f / 60.0f);
    for (auto _ : state)
        engine->Step(1.0f / 60.0f);
}

void BM_Callbacks(benchmark::State& state) {
    std::vector<std::function<void()>> calls;
    int sink = 0;
    for (int i = 0; i < kCount; ++i)
        calls.emplace_back([&sink] {
            ++sink;
            benchmark::ClobberMemory();
        });
    for (auto _ : state)
        for (auto& c : calls)
            c();
    benchmark::DoNotOptimize(sink);
}

// A scene of N root objects, half with a child, each half queued for end-of-frame destruction
// and the rest torn down with the engine (the scene unload's path, which only the engine's
// own scene loading reaches): the two ways objects go in bulk.
void BM_Teardown(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = MakeEngine();
        std::vector<fen::GameObject*> objects;
        objects.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            fen::GameObject* go = engine->CreateObject("o");
            if (i % 2 == 0)
                engine->CreateObject("child", &go->transform());
            objects.push_back(go);
        }
        state.ResumeTiming();
        for (int i = 0; i < n; i += 2)
            engine->Destroy(objects[static_cast<size_t>(i)]);
        engine->Step(1.0f / 60.0f);
        engine.reset();
    }
    state.counters["objects"] = n;
}

BENCHMARK(BM_Teardown)->Arg(50000)->Arg(200000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameHooks);
BENCHMARK(BM_VirtualLoop);
BENCHMARK(BM_RoutineResume);
BENCHMARK(BM_Callbacks);

constexpr int kAllocFrames = 100;

// Allocations over kAllocFrames frames.
long AllocsOverFrames() {
    auto engine = MakeEngine();
    for (int i = 0; i < 1000; ++i) {
        auto* go = engine->CreateObject("c");
        go->AddComponent<EmptyFrame>();
        auto* w = go->AddComponent<Waiter>();
        w->StartRoutine(w->Loop());
    }
    for (int i = 0; i < 10; ++i)
        engine->Step(1.0f / 60.0f);
    fen::bench::StartCountingAllocations();
    for (int i = 0; i < kAllocFrames; ++i)
        engine->Step(1.0f / 60.0f);
    return fen::bench::StopCountingAllocations();
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    fen::bench::CpuTimeCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    std::printf("ratio frame_hooks_vs_virtual_loop %.3f\n", collector.Ratio("BM_FrameHooks", "BM_VirtualLoop"));
    std::printf("ratio routine_resume_vs_callback %.3f\n", collector.Ratio("BM_RoutineResume", "BM_Callbacks"));
    fen::bench::PrintAllocations("allocs_per_frame", AllocsOverFrames(), kAllocFrames);
    std::printf("ratio teardown_200k_vs_50k %.3f\n",
                collector.Ratio("BM_Teardown/200000/iterations:3", "BM_Teardown/50000/iterations:3"));
    benchmark::Shutdown();
    return 0;
}
