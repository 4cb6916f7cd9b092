/*
 * Takes a rewarded ad through load, show and close. LoadAd settles its outcome on the main thread
 * after a configured latency and sets m_Loaded; Show spends that flag, so showing again needs
 * another successful load. Events go through RaiseOnWorker, so handlers run off the main thread,
 * after the state change they report.
 */
#include "platform/services/RewardedAd.h"

#include "platform/base/Log.h"
#include "platform/services/AdsSdk.h"
#include "platform/services/FullScreenAd.h"
#include "platform/services/MobileAds.h"
#include "platform/services/SdkRuntime.h"

namespace fen::mobileads {

std::shared_ptr<RewardedAd> RewardedAd::Create(std::string unitId) {
    // The constructor is private, which std::make_shared cannot reach, hence the plain new.
    return std::shared_ptr<RewardedAd>(new RewardedAd(std::move(unitId)));
}

// The ad stays alive until its pending events have run, like a dropped object that the
// real SDK still holds.
void RewardedAd::RaiseOnWorker(std::function<void(RewardedAd&)> raise) {
    std::shared_ptr<RewardedAd> self = shared_from_this();
    SdkRuntime::Get().Schedule(0.0, ESdkThread::Worker, [self, raise = std::move(raise)] { raise(*self); });
}

void RewardedAd::LoadAd(const AdRequest& request) {
    detail::NoteRequest(request);
    std::shared_ptr<RewardedAd> self = shared_from_this();
    SdkRuntime::Get().Schedule(detail::LoadLatency(detail::EFormat::Rewarded), ESdkThread::Main, [self] {
        detail::LoadOutcome outcome = detail::DecideLoad(detail::EFormat::Rewarded);
        // The latest load decides: one without a fill also clears the flag set by an earlier
        // success.
        self->m_Loaded = outcome.filled;
        if (outcome.filled) {
            self->RaiseOnWorker([](RewardedAd& ad) { ad.OnAdLoaded.Raise(&ad, EventArgs{}); });
        } else {
            AdFailedToLoadEventArgs args;
            args.loadAdError = outcome.error;
            self->RaiseOnWorker([args](RewardedAd& ad) { ad.OnAdFailedToLoad.Raise(&ad, args); });
        }
    });
}

void RewardedAd::Show() {
    if (!m_Loaded || m_Showing) {
        Log::Normal("Mobile ads: rewarded ad " + m_UnitId + " is not loaded");
        return;
    }
    // A configured failure uses up the loaded ad and is logged without raising an event.
    if (auto failure = detail::ShowFailure(detail::EFormat::Rewarded)) {
        m_Loaded = false;
        Log::Normal("Mobile ads: rewarded ad failed to show: " + failure->ToString());
        return;
    }
    const MobileAdsBehaviour& behaviour = AdsSdk::Settings().mobileAds;
    Reward reward{behaviour.rewardAmount, behaviour.rewardType};
    std::shared_ptr<RewardedAd> self = shared_from_this();
    auto onClosed = [self, reward](bool watchedToEnd) {
        self->m_Showing = false;
        // Both events share one worker task, so the reward handlers run before the close handlers.
        self->RaiseOnWorker([reward, watchedToEnd](RewardedAd& ad) {
            if (watchedToEnd)
                ad.OnUserEarnedReward.Raise(&ad, reward);
            ad.OnAdClosed.Raise(&ad, EventArgs{});
        });
    };
    // When Begin refuses, m_Loaded stays true and the same ad can be shown later.
    if (!FullScreenAd::Begin("mobileAds", m_UnitId, EAdKind::Rewarded, behaviour.fullScreen.duration,
                             behaviour.fullScreen.closeButtonDelay, onClosed)) {
        Log::Normal("Mobile ads: rewarded ad not shown, another ad is on screen");
        return;
    }
    m_Loaded = false;
    m_Showing = true;
    RaiseOnWorker([](RewardedAd& ad) { ad.OnAdOpening.Raise(&ad, EventArgs{}); });
}

} // namespace fen::mobileads
