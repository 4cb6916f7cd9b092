#pragma once
// A rewarded ad of the first ad network. Its events are raised on the SDK worker thread,
// as the real SDK may do; the reward comes only when the ad was watched to the end.
// The SDK has no destroy for it: a replaced ad is simply dropped.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "platform/services/AdEvent.h"
#include "platform/services/MobileAdsTypes.h"

namespace fen::mobileads {

class RewardedAd : public std::enable_shared_from_this<RewardedAd> {
public:
    static std::shared_ptr<RewardedAd> Create(std::string unitId);

    AdEvent<RewardedAd, EventArgs> OnAdLoaded;
    AdEvent<RewardedAd, AdFailedToLoadEventArgs> OnAdFailedToLoad;
    AdEvent<RewardedAd, EventArgs> OnAdOpening;
    AdEvent<RewardedAd, EventArgs> OnAdClosed;
    AdEvent<RewardedAd, Reward> OnUserEarnedReward;

    // Main thread.
    void LoadAd(const AdRequest& request);
    bool IsLoaded() const { return m_Loaded; }
    void Show();

    const std::string& unitId() const { return m_UnitId; }

private:
    explicit RewardedAd(std::string unitId) : m_UnitId(std::move(unitId)) {}
    // Runs raise on the SDK worker thread, keeping the ad alive until it has run.
    void RaiseOnWorker(std::function<void(RewardedAd&)> raise);

    std::string m_UnitId;
    std::atomic<bool> m_Loaded = false;
    bool m_Showing = false;
};

} // namespace fen::mobileads
