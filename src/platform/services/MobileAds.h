#pragma once
// The first ad network's mobile ads SDK, as a local stand-in. Initialisation completes
// after a latency and reports on the SDK worker thread; ad objects (BannerView,
// InterstitialAd, RewardedAd) load asynchronously with the fill and failures of the
// "AdsConfig" asset. MobileAdsEventExecutor runs actions on the main thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/MobileAdsTypes.h"

namespace fen::mobileads {

class BannerView;

struct AdInspectorError : AdError {};

struct BannerInfo {
    std::string unitId;
    AdSize size;
    EAdPosition position = EAdPosition::Bottom;
    bool loaded = false;
    bool visible = false;
};

class MobileAds {
public:
    using InitCompleteAction = std::function<void(const InitializationStatus&)>;
    // The error is absent when the inspector closed normally.
    using AdInspectorClosedAction = std::function<void(const AdInspectorError* error)>;

    static void SetiOSAppPauseOnBackground(bool pause);
    static void SetRequestConfiguration(const RequestConfiguration& config);
    static RequestConfiguration GetRequestConfiguration();
    // Completion arrives on the SDK worker thread.
    static void Initialize(InitCompleteAction onComplete);
    // The closing callback arrives on the SDK worker thread.
    static void OpenAdInspector(AdInspectorClosedAction onClosed);

    // What the stand-in did, for the overlay, the report and tests.
    static bool iOSAppPauseOnBackground();
    static bool initializeCalled();
    static bool initialized();
    // Every banner view alive and not destroyed, in creation order.
    static std::vector<BannerInfo> Banners();
    // The same views handed to fn one by one, without building a list (the overlay
    // asks every frame). Main thread.
    static void ForEachBanner(const std::function<void(const BannerView&)>& fn);
    static std::vector<AdRequest> Requests();

    // Forgets everything; AdsSdk::Configure calls it.
    static void Reset();
};

class MobileAdsEventExecutor {
public:
    // Thread-safe; the action runs on the main thread during the next SDK pump.
    static void ExecuteInUpdate(std::function<void()> action);
};

namespace detail {
// Shared by the ad objects; main thread only.
struct LoadOutcome {
    bool filled = false;
    LoadAdError error;
};
enum class EFormat { Banner, Interstitial, Rewarded };
double LoadLatency(EFormat format);
LoadOutcome DecideLoad(EFormat format);
// The configured show failure of the format, if any.
std::optional<AdError> ShowFailure(EFormat format);
void NoteRequest(const AdRequest& request);
void RegisterBanner(const std::weak_ptr<BannerView>& banner);
} // namespace detail

} // namespace fen::mobileads
