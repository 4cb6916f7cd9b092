#include "platform/services/AdsSdkSystem.h"

#include "platform/core/Engine.h"
#include "platform/services/AdsSdk.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/FullScreenAd.h"

namespace fen {

AdsSdkSystem& AdsSdkSystem::Ensure(Engine& engine) {
    if (!AdsSdk::configured()) AdsSdk::LoadSettings("AdsConfig");
    if (auto* system = engine.GetSystem<AdsSdkSystem>()) return *system;
    return *engine.AddSystem<AdsSdkSystem>(engine);
}

AdsSdkSystem::~AdsSdkSystem() { AnalyticsClient::Flush(); }

bool AdsSdkSystem::HoldsSimulation() const { return FullScreenAd::IsShowing(); }

void AdsSdkSystem::OnFrameBegin() {
    const double dt = m_Engine.time().unscaledDeltaTime;
    AdsSdk::Pump(dt);
    AnalyticsClient::Pump(dt);
}

} // namespace fen
