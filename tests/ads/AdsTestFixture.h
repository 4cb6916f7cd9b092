#pragma once
// A scene with the ad facade and both network controllers on one object, the SDK
// stand-ins configured per test, and frame steps that let the SDK worker finish.
#include <string>

#include "ads/AdsManager.h"
#include "ads/AdsTypes.h"
#include "ads/GoogleAdMobController.h"
#include "ads/LudraAdController.h"
#include "platform/services/AdsSdk.h"
#include "platform/services/FullScreenAd.h"
#include "platform/services/SdkRuntime.h"
#include "platform/ui/UiSystem.h"
#include "support/SceneFixture.h"

namespace fen::test {

struct AdsSceneOptions {
    bool admobTestBool = false;
    bool useBanners = false;
    bool loadingBeforeInterstitial = false;
    float loadingTime = 3.0f;
    bool withCanvas = true;
    bool withSlider = true;
    std::string objectName = "Ads";
    // Empty: the facade keeps the scene's cap and reward below instead of the shipped asset's.
    std::string settingsAsset;
    float interstitialMinInterval = 0.0f;
    int rewardCoins = 0;
};

class AdsFixture : public SceneFixture {
protected:
    AdsFixture() {
        RegisterUiTypes();
        RegisterAdsTypes();
        AdsManager::instance.Reset();
        settings = AdsSdkSettings::Defaults();
        settings.mobileAds.initLatency = 0.1;
        settings.ludraAds.initLatency = 0.1;
        FullScreenAd::SetSelfClosing(true);
    }
    ~AdsFixture() override {
        AdsSdk::Shutdown();
        AdsManager::instance.Reset();
    }

    static std::string AdsObject(const AdsSceneOptions& o) {
        std::string canvas;
        if (o.withCanvas) {
            std::string slider =
                o.withSlider
                    ? R"(, "children": [{"name": "Bar", "components": [{"type": "RectTransform"}, {"type": "Slider"}]}])"
                    : "";
            canvas =
                R"(, "children": [{"name": "Loading", "active": false, "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
                          "children": [{"name": "Panel", "components": [{"type": "RectTransform"}])" +
                slider + "}]}]";
        }
        return std::string(R"({"name": ")") + o.objectName + R"(", "components": [
              {"type": "GoogleAdMobController", "admobTestBool": )" +
               (o.admobTestBool ? "true" : "false") + R"(, "useBanners": )" + (o.useBanners ? "true" : "false") + R"(,
               "bannerID": "scene-banner", "bigBannerID": "scene-big-banner", "bannerPosition": 0, "bigBannerPosition": 6,
               "interstitialID": "scene-interstitial", "rewardedVideoID": "scene-rewarded"},
              {"type": "LudraAdController", "_androidGameId": "5550001", "_iOSGameId": "5550002"},
              {"type": "AdsManager", "settingsAsset": ")" +
               o.settingsAsset + R"(", "interstitialMinInterval": )" + std::to_string(o.interstitialMinInterval) +
               R"(, "rewardCoins": )" + std::to_string(o.rewardCoins) + R"(, "LoadingBeforeInterstitial": )" +
               (o.loadingBeforeInterstitial ? "true" : "false") + R"(, "loadingTime": )" +
               std::to_string(o.loadingTime) + R"(, "loadingCanvas": )" +
               (o.withCanvas ? "\"@" + o.objectName + "/Loading\"" : "null") + "}]" + canvas + "}";
    }

    // Applies the SDK settings and loads the facade's scene; true when it loaded.
    bool Start(const AdsSceneOptions& o = {}) {
        AdsSdk::Configure(settings);
        return LoadScene(R"({"objects": [)" + AdsObject(o) + "]}", "ads");
    }

    // Frames of dt real seconds; after each the SDK worker has run what it was given.
    void Run(int frames, float dt = 0.1f) {
        for (int i = 0; i < frames; ++i) {
            Step(1, dt);
            SdkRuntime::Get().WaitWorkerIdle();
        }
    }
    void RunSeconds(float seconds, float dt = 0.1f) { Run(static_cast<int>(seconds / dt + 0.5f), dt); }

    AdsManager& manager() { return *AdsManager::instance.Get(); }
    GoogleAdMobController& admob() { return *manager().googleAdMob.Get(); }
    LudraAdController& ludra() { return *manager().ludraAdController.Get(); }

    AdsSdkSettings settings;
};

} // namespace fen::test
