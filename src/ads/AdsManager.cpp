#include "ads/AdsManager.h"

#include "ads/AdOverlay.h"
#include "ads/GoogleAdMobController.h"
#include "ads/LudraAdController.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/services/AdsSdkSystem.h"
#include "platform/ui/Slider.h"

fen::Handle<AdsManager> AdsManager::instance;

void AdsManager::OnCreate() {
    fen::Engine& engine = this->engine();
    if (instance.Get()) {
        m_Duplicate = true;
        engine.Destroy(&gameObject());
        return;
    }
    instance = this;
    engine.DontDestroyOnLoad(&gameObject());
    // The SDKs need their frame pump, and the windowed game an overlay for their ads.
    fen::AdsSdkSystem::Ensure(engine);
    AdOverlay::Ensure(engine);
}

void AdsManager::OnStart() {
    if (m_Duplicate) return;
    googleAdMob = GetComponent<GoogleAdMobController>();
    ludraAdController = GetComponent<LudraAdController>();
    if (GoogleAdMobController* first = googleAdMob.Get()) first->AdsInitalize();
    if (LudraAdController* second = ludraAdController.Get()) second->AdsInitialize();
    // The canvas is normally hidden here, so the search includes inactive objects.
    fen::GameObject* canvas = loadingCanvas.Get();
    if (canvas != nullptr && canvas->transform().childCount() > 0)
        loadingSlider = canvas->transform().GetChild(0)->gameObject().GetComponentInChildren<fen::Slider>(true);
    if (fen::Slider* slider = loadingSlider.Get()) {
        slider->maxValue(loadingTime);
    } else if (LoadingBeforeInterstitial) {
        // Reported once; the loading screen then runs without it.
        if (canvas == nullptr) {
            fen::Log::Error("Loading canvas is not setup in: " + gameObject().name());
            m_ReportedNoCanvas = true;
        } else {
            fen::Log::Error("Loading slider is not found in: " + gameObject().name());
        }
    }
}

void AdsManager::ShowBanner() {
    if (GoogleAdMobController* first = googleAdMob.Get()) first->ShowBanner();
}

void AdsManager::HideBanner() {
    if (GoogleAdMobController* first = googleAdMob.Get()) first->HideBanner();
}

void AdsManager::ShowBigBanner() {
    if (GoogleAdMobController* first = googleAdMob.Get()) first->ShowBigBanner();
}

void AdsManager::HideBigBanner() {
    if (GoogleAdMobController* first = googleAdMob.Get()) first->HideBigBanner();
}

void AdsManager::ShowBothInterstitial() { ShowInterstitial(0); }

void AdsManager::ShowAdmobInterstitial() { ShowInterstitial(1); }

void AdsManager::ShowLudraInterstitial() { ShowInterstitial(2); }

void AdsManager::ShowInterstitial(int route) {
    index = route;
    if (!LoadingBeforeInterstitial) {
        Loading_Callback();
        return;
    }
    ShowLoadingCanvas(true);
    StartRoutine(StartLoading(loadingTime));
}

void AdsManager::ShowLoadingCanvas(bool show) {
    if (fen::GameObject* canvas = loadingCanvas.Get()) {
        canvas->SetActive(show);
        return;
    }
    // Without a canvas the wait still runs and ends in the interstitial.
    if (!m_ReportedNoCanvas) fen::Log::Error("Loading canvas is not setup in: " + gameObject().name());
    m_ReportedNoCanvas = true;
}

fen::Routine AdsManager::StartLoading(float duration) {
    float elapsed = 0.0f;
    while (elapsed < duration) {
        // Real time: the loading screen also runs while the game is paused.
        elapsed += fen::Time::unscaledDeltaTime();
        if (fen::Slider* slider = loadingSlider.Get()) slider->value(elapsed);
        co_await fen::NextFrame{};
    }
    ShowLoadingCanvas(false);
    Loading_Callback();
}

void AdsManager::Loading_Callback() {
    GoogleAdMobController* first = googleAdMob.Get();
    LudraAdController* second = ludraAdController.Get();
    switch (index) {
    case 0:
        if (first && first->IsInterstitialReady()) {
            first->ShowInterstitialAd();
        } else {
            if (first) first->RequestAndLoadInterstitialAd();
            if (second) second->ShowAd();
        }
        break;
    case 1:
        if (first && first->IsInterstitialReady())
            first->ShowInterstitialAd();
        else if (first)
            first->RequestAndLoadInterstitialAd();
        break;
    case 2:
        if (second) second->ShowAd();
        break;
    default: break;
    }
}

void AdsManager::ShowRewarded() {
    GoogleAdMobController* first = googleAdMob.Get();
    if (first && first->IsRewardedReady()) {
        first->ShowRewardedAd();
        return;
    }
    if (first) first->RequestAndLoadRewardedAd();
    if (LudraAdController* second = ludraAdController.Get()) second->ShowVideoAd();
}

// The reward grants nothing in this game: it is only logged (and counted for the report).
void AdsManager::GiveReward() {
    ++s_Rewards;
    fen::Log::Error("Rewarded");
}

void AdsManager::Reflect(fen::TypeBuilder<AdsManager>& t) {
    t.Field("LoadingBeforeInterstitial", &AdsManager::LoadingBeforeInterstitial);
    t.Field("loadingTime", &AdsManager::loadingTime);
    t.Field("loadingCanvas", &AdsManager::loadingCanvas);
    t.Method("ShowBanner", &AdsManager::ShowBanner);
    t.Method("HideBanner", &AdsManager::HideBanner);
    t.Method("ShowBigBanner", &AdsManager::ShowBigBanner);
    t.Method("HideBigBanner", &AdsManager::HideBigBanner);
    t.Method("ShowBothInterstitial", &AdsManager::ShowBothInterstitial);
    t.Method("ShowAdmobInterstitial", &AdsManager::ShowAdmobInterstitial);
    t.Method("ShowLudraInterstitial", &AdsManager::ShowLudraInterstitial);
    t.Method("ShowRewarded", &AdsManager::ShowRewarded);
    t.Method("GiveReward", &AdsManager::GiveReward);
    t.Method("StartLoading", &AdsManager::StartLoading);
    t.Method("Loading_Callback", &AdsManager::Loading_Callback);
}
