#pragma once
// Pumps the ad SDK stand-ins and the analytics client once per frame, at the start of
// the frame with its real (unscaled) time, so their callbacks reach the main thread
// before any component runs.
#include "platform/core/EngineSystem.h"

namespace fen {

class Engine;

class AdsSdkSystem : public EngineSystem {
public:
    explicit AdsSdkSystem(Engine& engine) : m_Engine(engine) {}
    // Delivers the analytics events still queued.
    ~AdsSdkSystem() override;

    // Adds the system to the engine unless it has one, and loads the SDK settings from
    // the "AdsConfig" data asset unless they were configured already.
    static AdsSdkSystem& Ensure(Engine& engine);

    void OnFrameBegin() override;
    // A full-screen ad in front holds the game, as the phone suspends it behind the ad.
    bool HoldsSimulation() const override;

private:
    Engine& m_Engine;
};

} // namespace fen
