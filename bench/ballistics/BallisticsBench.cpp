// Costs of shots in flight, printed as:
//   ratio projectile_step_vs_bullet  one physics step of 1,000 pellets in flight over the
//                                    marsh's colliders through the kit's projectile (its
//                                    integration and the engine's ray query), against the
//                                    same integration and segment casts made straight on
//                                    Bullet's rayTest in the same world (a hit ends a
//                                    pellet's flight on both sides)
#include "game/GameSetup.h"
#include "kit/ballistics/Projectile.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Bounds.h"
#include "platform/math/Random.h"
#include "platform/math/Rotation.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/services/AdsSdk.h"
#include "platform/services/FullScreenAd.h"

#include "support/BenchSupport.h"

#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace {

// Measures one physics step of many pellets in two ways over the same colliders and reports the
// cost of one relative to the other. The first benchmark to run builds a shared world by sampling
// random starts and directions until enough clear paths are found, then spawns one projectile
// object per path. One benchmark steps those objects directly, while the other keeps plain arrays
// of positions and velocities and casts each segment on the Bullet world itself. Both rewind at
// the same step counts, so they cover the same paths. The entry point must register types before
// running them, and divides their CPU times afterwards.
constexpr int kPellets = 1000;
// Pellets are sent back to their start after this many steps, on both sides alike.
constexpr int kStepsPerFlight = 20;
constexpr float kSpeed = 75.0f;

// The marsh with 1,000 pellets among its colliders: starts within 8 m above something
// inside the colliders' bounds, horizontal-ish directions, each path found clear for a whole
// flight so nearly every pellet stays in flight (a hit ends one; "flying" counts those left).
struct PelletWorld {
    fen::Engine engine;
    bool ok = false;
    std::vector<glm::vec3> starts, velocities;
    std::vector<Korvane::Projectile*> pellets;
    // The baseline's pellets still in flight: a hit ends one there too, for good, as it
    // ends a projectile's flight, so both sides cast for the same pellets.
    std::vector<char> bulletFlying;
    std::vector<glm::vec3> bulletPos, bulletVel;
    // Steps into the current flight of each side, kept between runs of a benchmark so that
    // every flight is as long as the one found clear.
    int projectileStep = 0, bulletStep = 0;
    PelletWorld() {
        fen::FullScreenAd::SetSelfClosing(true);
        fen::game::InstallSystems(engine, true);
        if (!engine.scenes().LoadNow("fenlow"))
            return;
        engine.StepFrames(2, 1.0f / 60.0f);
        std::vector<fen::Collider*> colliders = engine.FindObjectsOfType<fen::Collider>();
        if (colliders.empty())
            return;
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (fen::Collider* c : colliders) {
            const fen::Bounds b = c->bounds();
            lo = glm::min(lo, b.center - b.extents);
            hi = glm::max(hi, b.center + b.extents);
        }
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> ux(lo.x, hi.x), uy(lo.y, hi.y), uz(lo.z, hi.z), ud(-1.0f, 1.0f);
        const float reach = kSpeed * fen::Time::fixedDeltaTime() * (kStepsPerFlight + 1);
        for (int tries = 0; tries < 200000 && static_cast<int>(starts.size()) < kPellets; ++tries) {
            const glm::vec3 p(ux(rng), uy(rng), uz(rng));
            glm::vec3 d(ud(rng), 0.2f * ud(rng), ud(rng));
            if (glm::length(d) < 1e-3f)
                continue;
            d = glm::normalize(d);
            // Above the ground, in the clear, and over a whole flight.
            if (!fen::Physics::Raycast(p, glm::vec3(0.0f, -1.0f, 0.0f), 8.0f) ||
                fen::Physics::CheckBox(p, glm::vec3(0.05f)) || fen::Physics::Raycast(p, d, reach))
                continue;
            starts.push_back(p);
            velocities.push_back(d * kSpeed);
        }
        if (static_cast<int>(starts.size()) < kPellets)
            return;
        for (int i = 0; i < kPellets; ++i) {
            fen::GameObject* go = engine.CreateObject("Pellet");
            go->transform().position(starts[static_cast<size_t>(i)]);
            go->transform().rotation(fen::Rot::LookRotation(velocities[static_cast<size_t>(i)]));
            auto* p = go->AddComponent<Korvane::Projectile>();
            p->gravityPower = 0.0f;
            p->lifetime = 1e6f;
            p->OnSpawn(fen::Physics::DefaultRaycastLayers, nullptr, 0.0f, 0.0f);
            p->currentVelocity(velocities[static_cast<size_t>(i)]);
            pellets.push_back(p);
        }
        bulletFlying.assign(static_cast<size_t>(kPellets), 1);
        bulletPos = starts;
        bulletVel = velocities;
        ok = true;
    }
};

// Built on first use, before that benchmark's timed loop, then shared. It is never deleted, so the
// engine is not torn down at exit.
PelletWorld& Pellets() {
    static PelletWorld* world = new PelletWorld();
    return *world;
}

void BM_ProjectileStep(benchmark::State& state) {
    PelletWorld& w = Pellets();
    if (!w.ok) {
        state.SkipWithError("no marsh with pellets");
        return;
    }
    for (auto _ : state) {
        if (++w.projectileStep % kStepsPerFlight == 0)
            for (int i = 0; i < kPellets; ++i) {
                w.pellets[static_cast<size_t>(i)]->transform().position(w.starts[static_cast<size_t>(i)]);
                w.pellets[static_cast<size_t>(i)]->currentVelocity(w.velocities[static_cast<size_t>(i)]);
            }
        for (Korvane::Projectile* p : w.pellets)
            p->OnPhysicsStep();
    }
    int flying = 0;
    for (Korvane::Projectile* p : w.pellets)
        flying += p->movement();
    state.counters["flying"] = flying;
}

void BM_BulletSegments(benchmark::State& state) {
    PelletWorld& w = Pellets();
    if (!w.ok) {
        state.SkipWithError("no marsh with pellets");
        return;
    }
    btCollisionWorld* world = fen::PhysicsSystem::Get()->bullet().collisionWorld();
    std::vector<glm::vec3>& pos = w.bulletPos;
    std::vector<glm::vec3>& vel = w.bulletVel;
    const glm::vec3 g = fen::Physics::gravity();
    const float dt = fen::Time::fixedDeltaTime();
    for (auto _ : state) {
        if (++w.bulletStep % kStepsPerFlight == 0) {
            pos = w.starts;
            vel = w.velocities;
        }
        for (size_t i = 0; i < pos.size(); ++i) {
            if (!w.bulletFlying[i])
                continue;
            glm::vec3 next, v;
            Korvane::Projectile::Integrate(pos[i], vel[i], g, 0.0f, dt, next, v);
            vel[i] = v;
            const btVector3 from(pos[i].x, pos[i].y, pos[i].z), to(next.x, next.y, next.z);
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            world->rayTest(from, to, cb);
            if (cb.hasHit())
                w.bulletFlying[i] = 0;
            else
                pos[i] = next;
        }
        benchmark::DoNotOptimize(pos.data());
    }
    int flying = 0;
    for (char f : w.bulletFlying)
        flying += f;
    state.counters["flying"] = flying;
}

BENCHMARK(BM_ProjectileStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BulletSegments)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    fen::bench::InitializeInterleaved(argc, argv, 5);
    fen::Log::SetConsoleEnabled(false);
    fen::game::RegisterAllTypes();
    fen::bench::CpuTimeCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    if (double r = collector.Ratio("BM_ProjectileStep", "BM_BulletSegments"); r > 0.0)
        std::printf("ratio projectile_step_vs_bullet %.3f\n", r);
    benchmark::Shutdown();
    return 0;
}
