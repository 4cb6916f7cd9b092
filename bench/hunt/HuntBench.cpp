// The hunting level's per-frame costs:
//   ratio duck_frame_vs_flat_loop   10,000 bare ducks (MoveOnPointScript only) on 8-waypoint
//                                   paths, one engine frame, against the same step written
//                                   as a plain-GLM loop over an array of structs
//   ns real_duck_frame              per duck and frame, 1,000 copies of the duck template the
//                                   hunt spawns (animator, collider, health, audio source,
//                                   renderers), every system the game runs headless
//   ratio real_duck_frame_vs_flat_loop  the same against a plain-GLM loop doing that movement,
//                                   the flight pose and the duck's transform hierarchy
//   ns hunt_frame_hardest_level     one frame of the shipped level with the most ducks
//   ns hunt_frame_1000_ducks        one frame of that level with 1,000 ducks
//   count allocs_per_frame_hunt     heap allocations per frame of the marsh with 50 ducks in
//                                   steady state (goal 0), with decimals, and the total
//   count allocs_per_frame_autoplay heap allocations per frame the autoplay hunter makes in
//                                   its own frame hook while it aims and shoots in the
//                                   hardest level (goal 0), with decimals, and the total;
//                                   over the three guns, then each gun's own
//   ns hunt_frame_full              one frame of the marsh with 50 ducks, 20 projectiles in
//                                   flight and the player with the gun in hand
//   count allocs_per_shot           heap allocations per shot of the gun in hand in that
//                                   scene after warm-up (firing windows until one allocates
//                                   nothing and builds no pooled copy): frames firing against
//                                   as many idle frames, over the shots fired (goal 0); over
//                                   the three guns, then each gun's own
#include "game/Autoplay.h"
#include "game/GameSetup.h"
#include "hunt/HuntTypes.h"
#include "hunt/AreaData.h"
#include "hunt/LevelData.h"
#include "hunt/MainController.h"
#include "hunt/MoveOnPointScript.h"
#include "hunt/editFollowPath.h"
#include "kit/ballistics/Projectile.h"
#include "kit/weapons/Firearms.h"
#include "menus/gameUiManager.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/base/Log.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/InstancePools.h"
#include "platform/core/Scenes.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/math/Random.h"
#include "platform/math/Rotation.h"
#include "platform/math/Vector.h"
#include "platform/physics/Physics.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/AdsSdk.h"
#include "platform/services/AdsSdkSystem.h"
#include "platform/services/FullScreenAd.h"
#include "platform/ui/UiSystem.h"

#include "support/BenchSupport.h"

#include <benchmark/benchmark.h>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

#include <cstdint>

#include <cmath>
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

glm::vec3 StartAt(int duck) {
    return {static_cast<float>(duck % 100) - 50.0f, 5.0f, static_cast<float>(duck / 100) - 50.0f};
}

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

// The same step as a flat loop over an array of structs, in plain GLM.
struct FlatDuck {
    glm::vec3 position;
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    int path = 0;
    int waypoint = 0;
    float speed = 6.0f, reach = 1.0f, turn = 4.0f;
};

glm::vec3 FlatMoveTowards(const glm::vec3& from, const glm::vec3& to, float step) {
    const glm::vec3 d = to - from;
    const float length = glm::length(d);
    return length <= step || length == 0.0f ? to : from + d / length * step;
}

glm::quat FlatLook(const glm::vec3& direction) {
    const float length = glm::length(direction);
    if (length <= 1e-6f)
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return glm::quatLookAtLH(direction / length, glm::vec3(0.0f, 1.0f, 0.0f));
}

void FlatMove(FlatDuck& f, const std::vector<glm::vec3>& waypoints, float dt) {
    const glm::vec3 w = waypoints[static_cast<size_t>(f.path * kWaypoints + f.waypoint)];
    const float d = glm::distance(w, f.position);
    f.position = FlatMoveTowards(f.position, w, f.speed * dt);
    f.rotation = glm::slerp(f.rotation, FlatLook(w - f.position), glm::clamp(dt * f.turn, 0.0f, 1.0f));
    if (d <= f.reach)
        ++f.waypoint;
    if (f.waypoint >= kWaypoints) {
        f.waypoint = 0;
        f.path = fen::Random::Range(0, kPaths);
    }
}

std::vector<glm::vec3> FlatWaypoints() {
    std::vector<glm::vec3> waypoints(kPaths * kWaypoints);
    for (int p = 0; p < kPaths; ++p)
        for (int i = 0; i < kWaypoints; ++i)
            waypoints[static_cast<size_t>(p * kWaypoints + i)] = WaypointAt(p, i);
    return waypoints;
}

void BM_FlatLoop(benchmark::State& state) {
    fen::Random::Seed(7);
    const std::vector<glm::vec3> waypoints = FlatWaypoints();
    std::vector<FlatDuck> ducks(kDucks);
    for (int d = 0; d < kDucks; ++d) {
        ducks[static_cast<size_t>(d)].position = StartAt(d);
        ducks[static_cast<size_t>(d)].path = fen::Random::Range(0, kPaths);
    }
    for (auto _ : state) {
        for (FlatDuck& f : ducks)
            FlatMove(f, waypoints, kDt);
        benchmark::DoNotOptimize(ducks.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FlatLoop)->Unit(benchmark::kMicrosecond);

// Real ducks: copies of the hunt's flying duck template in an engine with every system
// the game runs headless (rendering through the null backend), on the paths above.
constexpr int kRealDucks = 1000;

struct RealDuckScene {
    fen::Engine engine;
    bool ok = false;
    RealDuckScene() {
        fen::game::InstallSystems(engine, true);
        fen::GameObject* control = engine.CreateObject("Controller");
        auto* controller = control->AddComponent<MainController>();
        controller->enabled(false);
        for (int p = 0; p < kPaths; ++p) {
            char name[32];
            std::snprintf(name, sizeof name, "Path%d", p);
            fen::GameObject* go = engine.CreateObject(name);
            auto* path = go->AddComponent<editFollowPath>();
            path->isFlyingPath = true;
            for (int i = 0; i < kWaypoints; ++i) {
                std::snprintf(name, sizeof name, "W%d", i);
                engine.CreateObject(name, &go->transform())->transform().position(WaypointAt(p, i));
            }
            path->RebuildWaypoints();
            controller->arrayOfDuckPaths.emplace_back(path);
        }
        auto duck = fen::Template::Load("DuckFlying");
        if (!duck)
            return;
        for (int d = 0; d < kRealDucks; ++d)
            if (fen::GameObject* go = engine.Instantiate(**duck))
                go->transform().position(StartAt(d));
        engine.StepFrames(2, kDt);
        ok = true;
    }
};

void BM_RealDuckFrame(benchmark::State& state) {
    fen::Random::Seed(7);
    RealDuckScene scene;
    if (!scene.ok) {
        state.SkipWithError("no DuckFlying template");
        return;
    }
    for (auto _ : state)
        scene.engine.Step(kDt);
}
BENCHMARK(BM_RealDuckFrame)->Unit(benchmark::kMicrosecond);

// The real duck's work on plain structs: its movement, the flight clip's four curves
// (two wings, the body's bob, the head's nod: three keys each, looping every 0.4 s), and
// the world matrices of its fifteen transforms, ten of them drawn.
constexpr int kBones = 15;
// Parent of each transform (-1: the duck) and which ones the clip moves.
constexpr int kParent[kBones] = {-1, 0, 1, 1, 1, 4, 4, 4, 4, 1, 9, 1, 11, 1, 1};
enum { kBody = 1, kHead = 4, kWingL = 9, kWingR = 11 };

struct FlatRealDuck {
    FlatDuck motion;
    float clock = 0.0f;
    glm::vec3 localPosition[kBones];
    glm::quat localRotation[kBones];
    glm::vec3 localScale[kBones];
    glm::mat4 world[kBones];
    glm::mat4 drawn[10];
    glm::vec3 colliderPosition;
    glm::quat colliderRotation;
};

glm::vec3 Key3(float t, const glm::vec3& a, const glm::vec3& b) {
    // Keys at 0, 0.2 and 0.4 s, the last equal to the first.
    const float u = t < 0.2f ? t / 0.2f : (t - 0.2f) / 0.2f;
    return t < 0.2f ? glm::mix(a, b, u) : glm::mix(b, a, u);
}

glm::quat EulerZXY(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

void FlatRealStep(FlatRealDuck& f, const std::vector<glm::vec3>& waypoints, float dt) {
    FlatMove(f.motion, waypoints, dt);
    f.clock = std::fmod(f.clock + dt, 0.4f);
    f.localRotation[kWingL] = EulerZXY(Key3(f.clock, {0, 0, -50}, {0, 0, 35}));
    f.localRotation[kWingR] = EulerZXY(Key3(f.clock, {0, 0, 50}, {0, 0, -35}));
    f.localRotation[kHead] = EulerZXY(Key3(f.clock, {-4, 0, 0}, {2, 0, 0}));
    f.localPosition[kBody] = Key3(f.clock, {0, 0, 0}, {0, 0.03f, 0});
    f.localPosition[0] = f.motion.position;
    f.localRotation[0] = f.motion.rotation;
    for (int b = 0; b < kBones; ++b) {
        const glm::mat4 local = glm::translate(glm::mat4(1.0f), f.localPosition[b]) *
                                glm::mat4_cast(f.localRotation[b]) * glm::scale(glm::mat4(1.0f), f.localScale[b]);
        f.world[b] = kParent[b] < 0 ? local : f.world[kParent[b]] * local;
    }
    for (int i = 0; i < 10; ++i)
        f.drawn[i] = f.world[kBones - 10 + i];
    f.colliderPosition = f.motion.position;
    f.colliderRotation = f.motion.rotation;
}

void BM_FlatRealLoop(benchmark::State& state) {
    fen::Random::Seed(7);
    const std::vector<glm::vec3> waypoints = FlatWaypoints();
    std::vector<FlatRealDuck> ducks(kRealDucks);
    for (int d = 0; d < kRealDucks; ++d) {
        FlatRealDuck& f = ducks[static_cast<size_t>(d)];
        f.motion.position = StartAt(d);
        f.motion.path = fen::Random::Range(0, kPaths);
        for (int b = 0; b < kBones; ++b) {
            f.localPosition[b] = glm::vec3(0.0f, 0.1f * static_cast<float>(b % 3), 0.05f * static_cast<float>(b % 5));
            f.localRotation[b] = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
            f.localScale[b] = glm::vec3(1.0f);
        }
    }
    for (auto _ : state) {
        for (FlatRealDuck& f : ducks)
            FlatRealStep(f, waypoints, kDt);
        benchmark::DoNotOptimize(ducks.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FlatRealLoop)->Unit(benchmark::kMicrosecond);

// The hunting scene at the shipped level with the most ducks, as a player meets it, or
// with that level raised to a given number of ducks.
struct HuntScene {
    fen::Engine engine;
    bool ok = false;
    explicit HuntScene(int ducks) {
        fen::game::InstallSystems(engine, true);
        if (!engine.scenes().LoadNow("fenlow"))
            return;
        MainController* controller = MainController::instance.Get();
        if (!controller)
            return;
        // The hardest level: the most ducks, the first of equals.
        LevelData* hardest = nullptr;
        for (size_t a = 0; a < controller->arrayOfAreas.size(); ++a)
            for (size_t l = 0; l < controller->arrayOfAreas[a].arrayOfLevels.size(); ++l) {
                LevelData& level = controller->arrayOfAreas[a].arrayOfLevels[l];
                if (!hardest || level.numberOfDucks > hardest->numberOfDucks) {
                    hardest = &level;
                    gameUiManager::currentSelectedArea = static_cast<int>(a);
                    gameUiManager::currentSelectedLevel = static_cast<int>(l);
                }
            }
        if (!hardest)
            return;
        // The level starts with its objects: load again with the choice made.
        if (!engine.scenes().LoadNow("fenlow") || !(controller = MainController::instance.Get()))
            return;
        if (ducks > 0)
            controller->arrayOfAreas[static_cast<size_t>(gameUiManager::currentSelectedArea)]
                .arrayOfLevels[static_cast<size_t>(gameUiManager::currentSelectedLevel)]
                .numberOfDucks = static_cast<float>(ducks);
        engine.StepFrames(120, kDt);
        ok = true;
    }
};

void HuntFrames(benchmark::State& state, int ducks) {
    fen::Random::Seed(7);
    fen::FullScreenAd::SetSelfClosing(true);
    {
        HuntScene scene(ducks);
        if (!scene.ok) {
            state.SkipWithError("no hunting scene");
            return;
        }
        for (auto _ : state)
            scene.engine.Step(kDt);
        state.counters["ducks"] = static_cast<double>(scene.engine.FindObjectsOfType<MoveOnPointScript>().size());
    }
    fen::AdsSdk::Shutdown();
}

void BM_HuntFrameHardestLevel(benchmark::State& state) { HuntFrames(state, 0); }
void BM_HuntFrame1000Ducks(benchmark::State& state) { HuntFrames(state, 1000); }
BENCHMARK(BM_HuntFrameHardestLevel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HuntFrame1000Ducks)->Unit(benchmark::kMicrosecond);

// A running marsh level with 50 ducks and every system the game runs headless.
constexpr int kAllocFrames = 300;

// Allocations over kAllocFrames frames, or -1 when the level did not load.
long AllocsHunt() {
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
                    go->transform().position(
                        glm::vec3(static_cast<float>(i % 10) - 5.0f, 6.0f, 10.0f + static_cast<float>(i / 10)));
            engine.StepFrames(240, kDt);
            fen::bench::StartCountingAllocations();
            engine.StepFrames(kAllocFrames, kDt);
            result = fen::bench::StopCountingAllocations();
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

// The same marsh level at its hardest, played by the hunter at a middling skill with one
// of the guns: its allocations in the window and the frames counted.
struct AutoplayAllocs {
    long allocations = 0;
    long frames = 0;
    int shots = 0;
};
AutoplayAllocs AllocsPerFrameAutoplay(int gun) {
    AutoplayAllocs result;
    fen::Log::SetConsoleEnabled(false);
    fen::game::RegisterAllTypes();
    fen::FullScreenAd::SetSelfClosing(true);
    {
        fen::Engine engine;
        fen::game::InstallSystems(engine, true);
        gameUiManager::currentSelectedArea = 0;
        gameUiManager::currentSelectedLevel = 9;
        // The menu stores the slot before the gun chosen (the weapons take the next one).
        gameUiManager::currentSelectGun = gun - 1;
        fen::game::AutoplayConfig config;
        config.enabled = true;
        config.fixedSelection = true;
        config.level = 9;
        config.gun = gun;
        CountedAutoplay* hunter = engine.AddSystem<CountedAutoplay>(engine, config);
        if (engine.scenes().LoadNow("fenlow")) {
            engine.StepFrames(120, kDt);
            constexpr int kFrames = 600;
            const int shotsBefore = hunter->shots();
            hunter->counting = true;
            engine.StepFrames(kFrames, kDt);
            hunter->counting = false;
            result = {hunter->allocations, hunter->frames, hunter->shots() - shotsBefore};
        }
    }
    fen::AdsSdk::Shutdown();
    return result;
}

// Every gun in turn; the figure is over all their frames.
void AllocsPerFrameAutoplay() {
    const char* names[] = {"shotgun", "rifle", "double_barrel"};
    AutoplayAllocs all;
    for (int gun = 0; gun < 3; ++gun) {
        const AutoplayAllocs one = AllocsPerFrameAutoplay(gun);
        fen::bench::PrintAllocations((std::string("allocs_per_frame_autoplay_") + names[gun]).c_str(), one.allocations,
                                     static_cast<int>(one.frames));
        std::printf("count autoplay_shots_in_window_%s %d\n", names[gun], one.shots);
        all.allocations += one.allocations;
        all.frames += one.frames;
    }
    fen::bench::PrintAllocations("allocs_per_frame_autoplay", all.allocations, static_cast<int>(all.frames));
}
// The marsh at its busiest ordinary level, topped up to 50 ducks, with the player.
struct FullHunt {
    fen::Engine engine;
    bool ok = false;
    std::vector<Korvane::Projectile*> shots;
    // choice: the menu's gun (0 shotgun, 1 rifle, 2 double barrel).
    explicit FullHunt(int choice = 0) {
        fen::game::InstallSystems(engine, true);
        gameUiManager::currentSelectedArea = 0;
        gameUiManager::currentSelectedLevel = 9;
        // The menu stores the slot before the gun chosen (the weapons take the next one).
        gameUiManager::currentSelectGun = choice - 1;
        if (!engine.scenes().LoadNow("fenlow"))
            return;
        engine.StepFrames(2, kDt);
        const char* kinds[] = {"DuckFlying", "DuckSwimming", "DuckWalking"};
        const int have = static_cast<int>(engine.FindObjectsOfType<MoveOnPointScript>().size());
        for (int i = have; i < 50; ++i)
            if (auto t = fen::Template::Load(kinds[i % 3]); t)
                if (fen::GameObject* go = engine.Instantiate(**t))
                    go->transform().position(
                        glm::vec3(static_cast<float>(i % 10) - 5.0f, 6.0f, 10.0f + static_cast<float>(i / 10)));
        engine.StepFrames(240, kDt);
        // A won level stops the guns: the target is put out of reach so that every window
        // fires.
        if (LevelData* level = MainController::currentLevelData())
            level->numberOfDucks = 1e6f;
        ok = gun() != nullptr;
    }
    Korvane::Firearms* gun() {
        for (Korvane::Firearms* f : engine.FindObjectsOfType<Korvane::Firearms>())
            if (f->isActiveAndEnabled())
                return f;
        return nullptr;
    }
    // 20 shots climbing away from the player, sent back to the start every second so they
    // stay in flight.
    void Launch() {
        if (shots.empty()) {
            for (int i = 0; i < 20; ++i) {
                fen::GameObject* go = engine.CreateObject("Shot");
                auto* p = go->AddComponent<Korvane::Projectile>();
                p->lifetime = 1e6f;
                shots.push_back(p);
            }
            for (Korvane::Projectile* p : shots)
                p->OnSpawn(fen::Physics::DefaultRaycastLayers, nullptr, 0.0f, 0.0f);
        }
        const glm::vec3 from = gun()->transform().position();
        for (size_t i = 0; i < shots.size(); ++i) {
            const float a = 0.314f * static_cast<float>(i);
            const glm::vec3 d = glm::normalize(glm::vec3(std::cos(a), 1.5f, std::sin(a)));
            shots[i]->transform().position(from + d * 2.0f);
            shots[i]->currentVelocity(d * 75.0f);
        }
    }
};

void BM_HuntFrameFull(benchmark::State& state) {
    fen::Random::Seed(7);
    fen::FullScreenAd::SetSelfClosing(true);
    {
        FullHunt scene;
        if (!scene.ok) {
            state.SkipWithError("no hunting scene with the player's gun");
            return;
        }
        scene.Launch();
        int frame = 0;
        for (auto _ : state) {
            if (++frame % 60 == 0)
                scene.Launch();
            scene.engine.Step(kDt);
        }
        int flying = 0;
        for (Korvane::Projectile* p : scene.shots)
            flying += p->movement();
        state.counters["flying"] = flying;
        state.counters["ducks"] = static_cast<double>(scene.engine.FindObjectsOfType<MoveOnPointScript>().size());
    }
    fen::AdsSdk::Shutdown();
}
BENCHMARK(BM_HuntFrameFull)->Unit(benchmark::kMicrosecond);

constexpr int kShotFrames = 600;

// Frames with the trigger held (the magazine kept full) against as many idle frames.
struct ShotAllocs {
    long firing = -1, idle = -1;
    int shots = 0;
    int warmUps = 0;
};
constexpr int kMostWarmUps = 12;

ShotAllocs AllocsPerShot(int gun) {
    fen::Random::Seed(7);
    fen::FullScreenAd::SetSelfClosing(true);
    ShotAllocs r;
    {
        FullHunt scene(gun);
        if (scene.ok) {
            Korvane::Firearms* gun = scene.gun();
            auto fire = [&](int frames) {
                for (int i = 0; i < frames; ++i) {
                    for (Korvane::ProjectileSlot& slot : gun->projectiles)
                        slot.SetAmmo(gun->maxAmmo);
                    gun->StartShooting();
                    gun->WeaponReset();
                    scene.engine.Step(kDt);
                }
            };
            // Warm-up: windows of steady fire until one builds no new pooled copy and makes no
            // allocation at all (every shot, shell, effect and decal has lived and gone, and
            // the pools and the lists that hold what is alive at once, contacts and particle
            // systems among them, have met the busiest moment the scene brings), at most
            // kMostWarmUps. A cost paid at every shot never settles, so the window measured
            // after still shows it.
            for (std::size_t made = SIZE_MAX; r.warmUps < kMostWarmUps;) {
                fen::bench::StartCountingAllocations();
                fire(kShotFrames);
                const long allocated = fen::bench::StopCountingAllocations();
                ++r.warmUps;
                const std::size_t now = scene.engine.pools().copiesMade();
                if (now == made && allocated == 0)
                    break;
                made = now;
            }
            scene.engine.StepFrames(600, kDt);
            fen::bench::StartCountingAllocations();
            scene.engine.StepFrames(kShotFrames, kDt);
            r.idle = fen::bench::StopCountingAllocations();
            const int before = gun->shotsFired();
            fen::bench::StartCountingAllocations();
            fire(kShotFrames);
            r.firing = fen::bench::StopCountingAllocations();
            r.shots = gun->shotsFired() - before;
        }
    }
    fen::AdsSdk::Shutdown();
    return r;
}

} // namespace

int main(int argc, char** argv) {
    fen::bench::InitializeInterleaved(argc, argv, 3);
    fen::Log::SetConsoleEnabled(false);
    fen::game::RegisterAllTypes();
    fen::bench::CpuTimeCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    if (double r = collector.Ratio("BM_DuckFrame", "BM_FlatLoop"); r > 0.0)
        std::printf("ratio duck_frame_vs_flat_loop %.4f\n", r);
    // CPU times are in microseconds.
    if (double us = collector.Cpu("BM_RealDuckFrame"); us > 0.0)
        std::printf("ns real_duck_frame %.1f\n", us * 1000.0 / kRealDucks);
    if (double r = collector.Ratio("BM_RealDuckFrame", "BM_FlatRealLoop"); r > 0.0)
        std::printf("ratio real_duck_frame_vs_flat_loop %.4f\n", r);
    if (double us = collector.Cpu("BM_HuntFrameHardestLevel"); us > 0.0)
        std::printf("ns hunt_frame_hardest_level %.0f\n", us * 1000.0);
    if (double us = collector.Cpu("BM_HuntFrame1000Ducks"); us > 0.0)
        std::printf("ns hunt_frame_1000_ducks %.0f\n", us * 1000.0);
    fen::bench::PrintAllocations("allocs_per_frame_hunt", AllocsHunt(), kAllocFrames);
    AllocsPerFrameAutoplay();
    if (double us = collector.Cpu("BM_HuntFrameFull"); us > 0.0)
        std::printf("ns hunt_frame_full %.0f\n", us * 1000.0);
    // Each gun in turn; the figure is over all their shots.
    const char* guns[] = {"shotgun", "rifle", "double_barrel"};
    long extra = 0;
    int shots = 0;
    bool failed = false;
    for (int gun = 0; gun < 3; ++gun) {
        const ShotAllocs shot = AllocsPerShot(gun);
        if (shot.firing < 0 || shot.idle < 0 || shot.shots <= 0) {
            std::printf("count allocs_per_shot_%s -1\n", guns[gun]);
            failed = true;
            continue;
        }
        std::printf("count allocs_per_shot_%s %.2f\ncount allocs_per_shot_%s_firing_%d_frames %ld\n"
                    "count allocs_per_shot_%s_idle_%d_frames %ld\ncount allocs_per_shot_%s_shots %d\n"
                    "count allocs_per_shot_%s_warmup_windows %d\n",
                    guns[gun], static_cast<double>(shot.firing - shot.idle) / shot.shots, guns[gun], kShotFrames,
                    shot.firing, guns[gun], kShotFrames, shot.idle, guns[gun], shot.shots, guns[gun], shot.warmUps);
        extra += shot.firing - shot.idle;
        shots += shot.shots;
    }
    if (failed || shots <= 0)
        std::printf("count allocs_per_shot -1\n");
    else
        std::printf("count allocs_per_shot %.2f\n", static_cast<double>(extra) / shots);
    benchmark::Shutdown();
    return 0;
}
