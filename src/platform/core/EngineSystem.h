#pragma once
// A service plugged into the frame loop (physics, input, animation, audio, rendering).
// Each hook runs at its place in the frame; all are empty by default.
namespace fen {

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Frame start, before first-activation steps (pumps of outside events).
    virtual void OnFrameBegin() {}
    // Once per physics step, after the components' physics-step hooks.
    virtual void OnPhysicsSimulate(float fixedDeltaTime) { (void)fixedDeltaTime; }
    virtual void OnSampleInput() {}
    // After the frame's routines and delayed calls (animators advance here); scaled and
    // unscaled frame time.
    virtual void OnAfterRoutines(float deltaTime, float unscaledDeltaTime) { (void)deltaTime, (void)unscaledDeltaTime; }
    // After the components' after-frame hooks, before destruction.
    virtual void OnAfterFrame() {}
    // After destruction and scene switches: draw, play sound.
    virtual void OnRender() {}
    // Asked at the start of every frame: while any system says yes, the simulation is held
    // (see Engine::simulationHeld), as a phone suspends a game behind a full-screen ad.
    virtual bool HoldsSimulation() const { return false; }
    // The running scene is about to be unloaded / a new one has just been loaded.
    virtual void OnSceneUnloading() {}
    virtual void OnSceneLoaded() {}
};

} // namespace fen
