/*
 * Runs one interstitial from load to show. LoadAd schedules an outcome for later, which sets or
 * clears the loaded flag, and Show hands a loaded ad to the shared full-screen slot. Show returns
 * no result: a refusal or failure only reaches the log, and a call without a loaded ad does
 * nothing.
 */
#include "platform/services/InterstitialAd.h"

#include "platform/base/Log.h"
#include "platform/services/AdsSdk.h"
#include "platform/services/FullScreenAd.h"
#include "platform/services/MobileAds.h"
#include "platform/services/SdkRuntime.h"

namespace fen::mobileads {

std::shared_ptr<InterstitialAd> InterstitialAd::Create(std::string unitId) {
    return std::shared_ptr<InterstitialAd>(new InterstitialAd(std::move(unitId)));
}

void InterstitialAd::LoadAd(const AdRequest& request) {
    if (m_Destroyed)
        return;
    detail::NoteRequest(request);
    std::weak_ptr<InterstitialAd> self = weak_from_this();
    SdkRuntime::Get().Schedule(detail::LoadLatency(detail::EFormat::Interstitial), ESdkThread::Main, [self] {
        auto ad = self.lock();
        if (!ad || ad->m_Destroyed)
            return;
        detail::LoadOutcome outcome = detail::DecideLoad(detail::EFormat::Interstitial);
        ad->m_Loaded = outcome.filled;
        if (!outcome.filled)
            Log::Normal("Mobile ads: interstitial failed to load: " + outcome.error.ToString());
    });
}

void InterstitialAd::Show() {
    if (m_Destroyed || !m_Loaded)
        return;
    if (auto failure = detail::ShowFailure(detail::EFormat::Interstitial)) {
        // A failed show uses up the load, so the next try needs a new LoadAd.
        m_Loaded = false;
        Log::Normal("Mobile ads: interstitial failed to show: " + failure->ToString());
        return;
    }
    const FullScreenBehaviour& fs = AdsSdk::Settings().mobileAds.fullScreen;
    // When the screen is taken the load is kept, so Show can be tried again later. No closed
    // handler is passed, so nothing here learns how the ad ended.
    if (!FullScreenAd::Begin("mobileAds", m_UnitId, EAdKind::Interstitial, fs.duration, fs.closeButtonDelay, nullptr)) {
        Log::Normal("Mobile ads: interstitial not shown, another ad is on screen");
        return;
    }
    m_Loaded = false;
    m_Shown = true;
}

void InterstitialAd::Destroy() {
    m_Destroyed = true;
    m_Loaded = false;
}

} // namespace fen::mobileads
