/*
 * Decides which network answers an ad request, when an interstitial may appear, and whether a
 * rewarded video pays out. The first object to be created becomes the instance and survives scene
 * loads; OnStart then reads the settings, finds both controllers and starts them. An interstitial
 * request passes the frequency cap, optionally waits behind a loading screen, and ends in
 * Loading_Callback, which picks the network from index. ShowRewarded marks a reward as owed, and
 * the controllers' callbacks settle it through GiveReward or RewardedClosedEarly.
 */
#include "ads/AdsManager.h"

#include "ads/AdOverlay.h"
#include "ads/GoogleAdMobController.h"
#include "ads/LudraAdController.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/Prefs.h"
#include "platform/core/Reflect.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/services/AdsSdkSystem.h"
#include "platform/ui/Slider.h"

#include <nlohmann/json.hpp>

fen::Handle<AdsManager> AdsManager::instance;

void AdsManager::OnCreate() {
    fen::Engine& engine = this->engine();
    // A live instance wins over a newcomer. m_Duplicate makes OnStart return at once if it still
    // runs on the object being destroyed, so the SDKs are not started twice.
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
    if (m_Duplicate)
        return;
    // The controllers must be looked up before the calls below, and every show method relies on
    // these two handles; until they are set, requests reach no network.
    ReadConfig();
    googleAdMob = GetComponent<GoogleAdMobController>();
    ludraAdController = GetComponent<LudraAdController>();
    if (GoogleAdMobController* first = googleAdMob.Get())
        first->AdsInitalize();
    if (LudraAdController* second = ludraAdController.Get())
        second->AdsInitialize();
    // The canvas is normally hidden here, so the search includes inactive objects.
    fen::GameObject* canvas = loadingCanvas.Get();
    // Only the first child of the canvas is searched, so the slider has to sit on it or below it.
    // The child count is tested first because a canvas without children has no child 0.
    if (canvas != nullptr && canvas->transform().childCount() > 0)
        loadingSlider = canvas->transform().GetChild(0)->gameObject().GetComponentInChildren<fen::Slider>(true);
    if (fen::Slider* slider = loadingSlider.Get()) {
        // StartLoading writes elapsed seconds straight into the slider, so its maximum is the
        // loading time in seconds.
        slider->maxValue(loadingTime);
    } else if (LoadingBeforeInterstitial) {
        // Reported once; the loading screen then runs without it.
        if (canvas == nullptr) {
            fen::Log::Error("Loading canvas is not setup in: " + gameObject().name());
            // Keeps ShowLoadingCanvas from logging the same error at the first interstitial.
            m_ReportedNoCanvas = true;
        } else {
            fen::Log::Error("Loading slider is not found in: " + gameObject().name());
        }
    }
}

// Overrides the scene's values one by one: a missing asset, section or key leaves the present
// value silently, while a value of the wrong kind leaves it and logs an error.
void AdsManager::ReadConfig() {
    if (settingsAsset.empty())
        return;
    std::optional<nlohmann::json> doc = fen::Resources::LoadData(settingsAsset);
    if (!doc || !doc->is_object() || !doc->contains("facade"))
        return;
    const nlohmann::json& facade = (*doc)["facade"];
    if (!facade.is_object()) {
        fen::Log::Error("Ad settings facade is not an object in: " + gameObject().name());
        return;
    }
    const auto interval = facade.find("interstitialMinInterval");
    if (interval != facade.end()) {
        // Whole and fractional numbers both pass, so 30 and 2.5 are accepted; -1 or "30" in quotes
        // is refused.
        if (interval->is_number() && interval->get<double>() >= 0.0)
            interstitialMinInterval = interval->get<float>();
        else
            fen::Log::Error("Ad settings interstitialMinInterval is not a number of seconds in: " +
                            gameObject().name());
    }
    const auto coins = facade.find("rewardCoins");
    if (coins != facade.end()) {
        // Accepts 0 to 1000000 inclusive. A fraction such as 2.5 is refused rather than rounded.
        if (coins->is_number_integer() && coins->get<long long>() >= 0 && coins->get<long long>() <= 1000000)
            rewardCoins = coins->get<int>();
        else
            fen::Log::Error("Ad settings rewardCoins is not a whole number of coins in: " + gameObject().name());
    }
}

void AdsManager::ShowBanner() {
    if (GoogleAdMobController* first = googleAdMob.Get())
        first->ShowBanner();
}

void AdsManager::HideBanner() {
    if (GoogleAdMobController* first = googleAdMob.Get())
        first->HideBanner();
}

void AdsManager::ShowBigBanner() {
    if (GoogleAdMobController* first = googleAdMob.Get())
        first->ShowBigBanner();
}

void AdsManager::HideBigBanner() {
    if (GoogleAdMobController* first = googleAdMob.Get())
        first->HideBigBanner();
}

void AdsManager::ShowBothInterstitial() { ShowInterstitial(0); }

void AdsManager::ShowAdmobInterstitial() { ShowInterstitial(1); }

void AdsManager::ShowLudraInterstitial() { ShowInterstitial(2); }

// Takes the route as 0 for both networks, 1 for the first and 2 for the second, and stores it in
// index because Loading_Callback runs later and has no parameter.
void AdsManager::ShowInterstitial(int route) {
    // The request points stay as they are; the cap only thins what is shown.
    const double now = engine().time().unscaledTime;
    // A negative m_LastInterstitial means none was let through yet, so the first request passes.
    // With an interval of 10 and the last one at 100, a request at 105 is skipped as "5 s ago" and
    // one at 110 passes. Unscaled time keeps the count going while the game is paused.
    if (interstitialMinInterval > 0.0f && m_LastInterstitial >= 0.0 &&
        now - m_LastInterstitial < interstitialMinInterval) {
        fen::Log::Normal("Interstitial skipped: the last one was " +
                         std::to_string(static_cast<int>(now - m_LastInterstitial)) + " s ago");
        return;
    }
    // Stamped when the request is let through, before the loading screen, so the wait itself
    // counts towards the interval.
    m_LastInterstitial = now;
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
    if (!m_ReportedNoCanvas)
        fen::Log::Error("Loading canvas is not setup in: " + gameObject().name());
    // Set after the test, so later calls without a canvas stay quiet.
    m_ReportedNoCanvas = true;
}

// Fills the slider frame by frame for duration seconds, then hides the canvas before the ad is
// asked for. The check comes before the step, so elapsed can end slightly above duration; a
// duration of 0 skips the wait and goes straight to the ad.
fen::Routine AdsManager::StartLoading(float duration) {
    float elapsed = 0.0f;
    while (elapsed < duration) {
        // Real time: the loading screen also runs while the game is paused.
        elapsed += fen::Time::unscaledDeltaTime();
        // Fetched anew each frame, since the slider may go away during the wait.
        if (fen::Slider* slider = loadingSlider.Get())
            slider->value(elapsed);
        co_await fen::NextFrame{};
    }
    ShowLoadingCanvas(false);
    Loading_Callback();
}

// Readiness is tested here, after any loading screen, so an ad that finished loading during the
// wait is still used.
void AdsManager::Loading_Callback() {
    GoogleAdMobController* first = googleAdMob.Get();
    LudraAdController* second = ludraAdController.Get();
    switch (index) {
    case 0:
        if (first && first->IsInterstitialReady()) {
            first->ShowInterstitialAd();
        } else {
            // The first network had nothing loaded: it is asked to load for a later request, while
            // the second one serves this request.
            if (first)
                first->RequestAndLoadInterstitialAd();
            if (second)
                second->ShowAd();
        }
        break;
    case 1:
        // This route has no fallback: when nothing is loaded it only starts a load, and no ad
        // appears this time.
        if (first && first->IsInterstitialReady())
            first->ShowInterstitialAd();
        else if (first)
            first->RequestAndLoadInterstitialAd();
        break;
    case 2:
        if (second)
            second->ShowAd();
        break;
    default: break;
    }
}

void AdsManager::ShowRewarded() {
    // Set before the ad is shown, so that a completion arriving during the show call already finds
    // it.
    m_RewardOwed = true;
    GoogleAdMobController* first = googleAdMob.Get();
    if (first && first->IsRewardedReady()) {
        first->ShowRewardedAd();
        return;
    }
    // As with interstitials, the first network reloads for next time and the second gets this
    // request.
    if (first)
        first->RequestAndLoadRewardedAd();
    if (LudraAdController* second = ludraAdController.Get())
        second->ShowVideoAd();
}

// Grants the coins once per rewarded video the facade showed; a completion that no shown
// ad is waiting for (a stale or repeated callback) grants nothing.
void AdsManager::GiveReward() {
    fen::Log::Error("Rewarded");
    if (!m_RewardOwed) {
        fen::Log::Normal("Reward ignored: no rewarded video was shown for it");
        return;
    }
    // Cleared before the coins are added, so a repeated callback stops at the test above, and so
    // does the close that follows a reward. With 50 coins saved and rewardCoins at 20, "Coins"
    // becomes 70.
    m_RewardOwed = false;
    ++s_Rewards;
    fen::Prefs::SetInt("Coins", fen::Prefs::GetInt("Coins", 0) + rewardCoins);
    const std::string text = "Reward: +" + std::to_string(rewardCoins) + " coins";
    fen::Log::Normal(text);
    AdOverlay::Ensure(engine()).Notice(text);
}

// Also reached when a fully watched video closes; the reward has then cleared the flag and this
// returns without a notice.
void AdsManager::RewardedClosedEarly() {
    if (!m_RewardOwed)
        return;
    m_RewardOwed = false;
    fen::Log::Normal("Rewarded video closed early: no reward");
    AdOverlay::Ensure(engine()).Notice("Closed before the end: no reward");
}

// The field names are the keys for values set in the scene, so they have to stay in step with
// saved data.
void AdsManager::Reflect(fen::TypeBuilder<AdsManager>& t) {
    t.Field("LoadingBeforeInterstitial", &AdsManager::LoadingBeforeInterstitial);
    t.Field("loadingTime", &AdsManager::loadingTime);
    t.Field("loadingCanvas", &AdsManager::loadingCanvas);
    t.Field("settingsAsset", &AdsManager::settingsAsset);
    t.Field("interstitialMinInterval", &AdsManager::interstitialMinInterval);
    t.Field("rewardCoins", &AdsManager::rewardCoins);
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
