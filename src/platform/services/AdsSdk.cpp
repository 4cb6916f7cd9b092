/*
 * Holds the one current set of ad settings and drives the shared runtime, the full-screen ad and
 * both SDKs as a unit. Configuring tears everything down, stores the settings and resets the SDKs
 * again; after that the frame loop pumps.
 */
#include "platform/services/AdsSdk.h"

#include <nlohmann/json.hpp>

#include "platform/base/Log.h"
#include "platform/core/Resources.h"
#include "platform/services/FullScreenAd.h"
#include "platform/services/LudraAds.h"
#include "platform/services/MobileAds.h"
#include "platform/services/SdkRuntime.h"

namespace fen::AdsSdk {

namespace {
AdsSdkSettings& Current() {
    static AdsSdkSettings settings = AdsSdkSettings::Defaults();
    return settings;
}
bool g_Configured = false;
} // namespace

void Configure(const AdsSdkSettings& settings) {
    Shutdown();
    Current() = settings;
    // The SDKs seed their own draws from the settings.
    mobileads::MobileAds::Reset();
    // Shutdown already reset both, but with the old settings still in place.
    ludra::LudraAds::Reset();
    g_Configured = true;
}

bool configured() { return g_Configured; }

bool LoadSettings(const std::string& assetName) {
    AdsSdkSettings settings = AdsSdkSettings::Defaults();
    bool ok = false;
    if (auto doc = Resources::LoadData(assetName)) {
        std::string error;
        ok = AdsSdkSettings::FromJson(*doc, settings, error);
        if (!ok) {
            Log::Error("Ad SDK settings " + assetName + ": " + error);
            settings = AdsSdkSettings::Defaults();
        }
    }
    // Runs on failure too, so false means defaults are active, not that the SDKs are unconfigured.
    Configure(settings);
    return ok;
}

const AdsSdkSettings& Settings() { return Current(); }

void Pump(double dt) {
    FullScreenAd::Advance(dt);
    SdkRuntime::Get().Pump(dt);
}

// The stored settings are kept: Settings() still returns the last ones, while configured() turns
// false.
void Shutdown() {
    SdkRuntime::Get().Reset();
    FullScreenAd::Reset();
    mobileads::MobileAds::Reset();
    ludra::LudraAds::Reset();
    g_Configured = false;
}

} // namespace fen::AdsSdk
