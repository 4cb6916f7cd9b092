// Physics layer costs, printed as:
//   ratio ray_query_vs_bullet  1,000 closest-hit 5 m rays against 1,000 static spheres through
//                              fen::Physics::Raycast, over Bullet's own rayTest on the same world
//   ns sync_per_collider       pushing 10,000 code-moved colliders into the world, per collider
//   ns controller_move         one character-controller move on flat ground beside a few boxes
#include "platform/base/Log.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsRegistration.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/SphereCollider.h"

#include "support/BenchSupport.h"

#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kRays = 1000;
constexpr int kMoved = 10000;

// Each caller gets an engine of its own, so the registrations run again on each call, ahead of the
// engine and its objects.
std::unique_ptr<fen::Engine> MakeEngine() {
    fen::Log::SetConsoleEnabled(false);
    fen::RegisterCoreTypes();
    fen::RegisterPhysicsTypes();
    return std::make_unique<fen::Engine>();
}

// 1,000 unit spheres on a 10 x 10 x 10 grid 3 m apart, and 1,000 rays of 5 m from random
// points inside the grid in random directions (about half of them hit).
struct RayWorld {
    std::unique_ptr<fen::Engine> engine = MakeEngine();
    std::vector<glm::vec3> origins, directions;
    RayWorld() {
        for (int x = 0; x < 10; ++x)
            for (int y = 0; y < 10; ++y)
                for (int z = 0; z < 10; ++z) {
                    fen::GameObject* g = engine->CreateObject("s");
                    g->transform().position(glm::vec3(x, y, z) * 3.0f);
                    g->AddComponent<fen::SphereCollider>()->radius(0.5f);
                }
        // The fixed seed repeats the same rays on each run of the program. Origins span 0 to 27
        // because the last grid index, 9, lies at 9 * 3 = 27 m.
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> pos(0.0f, 27.0f), dir(-1.0f, 1.0f);
        for (int i = 0; i < kRays; ++i) {
            origins.push_back({pos(rng), pos(rng), pos(rng)});
            glm::vec3 d(dir(rng), dir(rng), dir(rng));
            // A vector of almost no length has no usable direction to normalise, so it is replaced
            // by +Z.
            directions.push_back(glm::length(d) > 1e-3f ? glm::normalize(d) : glm::vec3(0, 0, 1));
        }
        engine->Step(0.02f);
    }
};

RayWorld& Rays() {
    // Built on the first call, by whichever ray benchmark comes first, and kept until the program
    // ends. Both sides of the ratio thus query the same spheres with the same rays, and the setup
    // stays out of the timed loops.
    static RayWorld world;
    return world;
}

void BM_LayerRays(benchmark::State& state) {
    RayWorld& w = Rays();
    for (auto _ : state) {
        int hits = 0;
        fen::RaycastHit hit;
        for (int i = 0; i < kRays; ++i)
            hits += fen::Physics::Raycast(w.origins[static_cast<size_t>(i)], w.directions[static_cast<size_t>(i)], hit,
                                          5.0f);
        benchmark::DoNotOptimize(hits);
    }
}

void BM_BulletRays(benchmark::State& state) {
    RayWorld& w = Rays();
    btCollisionWorld* world = fen::PhysicsSystem::Get()->bullet().collisionWorld();
    for (auto _ : state) {
        int hits = 0;
        for (int i = 0; i < kRays; ++i) {
            // rayTest takes two end points instead of a direction and a length: origin (0, 0, 0)
            // with direction (0, 0, 1) ends at (0, 0, 5). The conversion is part of the timed
            // work.
            const glm::vec3 a = w.origins[static_cast<size_t>(i)], b = a + w.directions[static_cast<size_t>(i)] * 5.0f;
            const btVector3 from(a.x, a.y, a.z), to(b.x, b.y, b.z);
            // Each ray needs a new callback, because the object keeps the closest hit fraction
            // found so far and would carry one ray's hit into the next.
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            world->rayTest(from, to, cb);
            hits += cb.hasHit();
        }
        benchmark::DoNotOptimize(hits);
    }
}

void BM_SyncMoved(benchmark::State& state) {
    auto engine = MakeEngine();
    std::vector<fen::Transform*> moved;
    for (int i = 0; i < kMoved; ++i) {
        fen::GameObject* g = engine->CreateObject("duck");
        // A 100 by 100 grid at height 10 with 2 m spacing: i = 250 lands at (100, 10, 4).
        g->transform().position(glm::vec3(static_cast<float>(i % 100), 5.0f, static_cast<float>(i / 100)) * 2.0f);
        g->AddComponent<fen::BoxCollider>();
        moved.push_back(&g->transform());
    }
    fen::PhysicsSystem* world = fen::PhysicsSystem::Get();
    // Syncing once here keeps the first sync of the new colliders out of the measurement.
    world->SyncTransforms();
    float t = 0.0f;
    for (auto _ : state) {
        // Moving the transforms happens with the clock stopped, so the figure covers
        // SyncTransforms alone.
        state.PauseTiming();
        t += 0.02f;
        for (fen::Transform* tr : moved)
            tr->Translate(glm::vec3(0.01f * std::sin(t), 0.0f, 0.0f));
        state.ResumeTiming();
        world->SyncTransforms();
    }
    state.SetItemsProcessed(state.iterations() * kMoved);
}

void BM_ControllerMove(benchmark::State& state) {
    auto engine = MakeEngine();
    fen::GameObject* ground = engine->CreateObject("Ground");
    ground->transform().position({0, -0.5f, 0});
    ground->AddComponent<fen::BoxCollider>()->size({100, 1, 100});
    for (int i = 0; i < 4; ++i) {
        fen::GameObject* box = engine->CreateObject("Box");
        box->transform().position({i % 2 ? 2.0f : -2.0f, 0.5f, i < 2 ? 2.0f : -2.0f});
        box->AddComponent<fen::BoxCollider>();
    }
    fen::GameObject* player = engine->CreateObject("Player");
    player->transform().position({0, 0.1f, 0});
    auto* cc = player->AddComponent<fen::CharacterController>();
    cc->center({0, 1, 0});
    // The ground's top is at y = 0 and the player starts at 0.1; these moves ask for 1.0 downwards
    // in total, so the landing is not timed.
    for (int i = 0; i < 5; ++i)
        cc->Move({0, -0.2f, 0});
    float dir = 1.0f;
    int n = 0;
    for (auto _ : state) {
        // The sign flips at n = 10, 20 and so on: nine moves forward, then ten back, then ten
        // forward. The requested x offset stays between -0.05 and 0.45, short of the boxes centred
        // 2 m out.
        if (++n % 10 == 0)
            dir = -dir;
        benchmark::DoNotOptimize(cc->Move({0.05f * dir, -0.2f, 0.03f * dir}));
    }
}

// The function names are the keys main looks up. Registration options that extend the reported
// name, such as arguments, would make those lookups return 0.
BENCHMARK(BM_LayerRays);
BENCHMARK(BM_BulletRays);
BENCHMARK(BM_SyncMoved);
BENCHMARK(BM_ControllerMove);

} // namespace

int main(int argc, char** argv) {
    fen::bench::InitializeInterleaved(argc, argv, 5);
    fen::bench::CpuTimeCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    std::printf("ratio ray_query_vs_bullet %.3f\n", collector.Ratio("BM_LayerRays", "BM_BulletRays"));
    std::printf("ns sync_per_collider %.1f\n", collector.Cpu("BM_SyncMoved") / kMoved);
    std::printf("ns controller_move %.0f\n", collector.Cpu("BM_ControllerMove"));
    benchmark::Shutdown();
    return 0;
}
