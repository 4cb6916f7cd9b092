#include "platform/services/AdsSdk.h"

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
} // namespace

void Configure(const AdsSdkSettings& settings) {
    Shutdown();
    Current() = settings;
}

const AdsSdkSettings& Settings() { return Current(); }

void Pump(double dt) {
    FullScreenAd::Advance(dt);
    SdkRuntime::Get().Pump(dt);
}

void Shutdown() {
    SdkRuntime::Get().Reset();
    FullScreenAd::Reset();
    mobileads::MobileAds::Reset();
    ludra::LudraAds::Reset();
}

} // namespace fen::AdsSdk
