#include "platform/services/AdsSdkSystem.h"

#include "platform/core/Engine.h"
#include "platform/services/AdsSdk.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/FullScreenAd.h"

namespace fen {

AdsSdkSystem& AdsSdkSystem::Ensure(Engine& engine) {
    if (!AdsSdk::configured())
        AdsSdk::LoadSettings("AdsConfig");
    if (auto* system = engine.GetSystem<AdsSdkSystem>())
        return *system;
    return *engine.AddSystem<AdsSdkSystem>(engine);
}

// The run is over: what is queued is delivered and the queue closed, so the next engine of this
// process (tests run many) starts on its own data folder.
AdsSdkSystem::~AdsSdkSystem() { AnalyticsClient::Shutdown(); }

bool AdsSdkSystem::HoldsSimulation() const { return FullScreenAd::IsShowing(); }

void AdsSdkSystem::OnFrameBegin() {
    const double dt = m_Engine.time().unscaledDeltaTime;
    AdsSdk::Pump(dt);
    AnalyticsClient::Pump(dt);
}

} // namespace fen
