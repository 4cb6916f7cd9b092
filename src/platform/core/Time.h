#pragma once
// Frame time, read by game code as fen::Time::deltaTime() and friends.
#include <cstdint>

namespace fen {

// The largest time scale accepted: at 100 a capped frame already asks for 1,600 physics
// steps' worth of time; beyond it the run is no longer a game.
constexpr float kMaxTimeScale = 100.0f;

struct TimeState {
    float deltaTime = 0.0f; // scaled, capped; the fixed step inside a physics step
    float unscaledDeltaTime = 0.0f;
    float smoothDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int maxPhysicsStepsPerFrame = 16;
    float timeScale = 1.0f;
    double time = 0.0;         // scaled game time since start
    double unscaledTime = 0.0; // wall-clock seconds the loop has been fed
    double heldTime = 0.0;     // of those, the seconds the simulation was held
    double timeAtLevelLoad = 0.0;
    double fixedTime = 0.0;
    std::uint64_t frameCount = 0;
    std::uint64_t physicsStepCount = 0;
    bool inPhysicsStep = false;
    // The last frames' scaled times, averaged into smoothDeltaTime; frames the simulation
    // was held for are not among them.
    static constexpr int kSmoothFrames = 4;
    float recent[kSmoothFrames] = {0, 0, 0, 0};
    std::uint64_t simulatedFrames = 0;
};

namespace Time {
float deltaTime();
float unscaledDeltaTime();
float smoothDeltaTime();
float fixedDeltaTime();
void fixedDeltaTime(float value);
float maximumDeltaTime();
void maximumDeltaTime(float value);
float timeScale();
// Global; outlives scene loads. Negative values and NaN are taken as 0, values past
// kMaxTimeScale as kMaxTimeScale.
void timeScale(float value);
float time();
float unscaledTime();
float timeSinceLevelLoad();
int frameCount();
bool inPhysicsStep();
} // namespace Time

} // namespace fen
