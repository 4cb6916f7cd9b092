/*
 * Drives the AdMob SDK: sets it up, keeps one banner, one big banner, one interstitial and one
 * rewarded ad, and reports rewarded results to AdsManager. AdsInitalize must run first; its
 * completion callback moves to the main thread and requests the ads. Each later request replaces
 * the ad object of its kind. SDK callbacks may arrive on another thread or after this object is
 * gone, so they hold a shared CallbackGuard instead of a pointer to the controller. Calls into the
 * facade are queued for the main thread.
 */
#include "ads/GoogleAdMobController.h"

#include <charconv>
#include <mutex>

#include "ads/AdsManager.h"
#include "platform/base/Log.h"
#include "platform/core/Reflect.h"
#include "platform/services/AdsSdk.h"
#include "platform/services/MobileAds.h"

using namespace fen::mobileads;

// Shared by the controller and every callback it hands out. It outlives the controller, so a late
// callback can still lock the mutex and find target null.
struct GoogleAdMobController::CallbackGuard {
    std::mutex mutex;
    GoogleAdMobController* target = nullptr;

    // Runs fn on the controller unless it is gone; holding the lock keeps it alive meanwhile.
    template <class F> void With(F&& fn) {
        // The mutex is not recursive and is held while fn runs, so fn must not call With or Cut on
        // the same guard, nor destroy the controller.
        std::lock_guard lock(mutex);
        if (target != nullptr)
            fn(*target);
    }
    void Cut() {
        // Waits for a callback that is running on another thread, so once Cut returns no callback
        // is using the controller.
        std::lock_guard lock(mutex);
        target = nullptr;
    }
};

namespace {

// The reward amount as the runtime writes a double by default: shortest round trip, "10" for 10.
std::string DefaultText(double value) {
    // The shortest form of a double needs at most 24 characters, so 64 leave room. to_chars writes
    // no terminating zero, hence the length taken from result.ptr: 2.5 gives "2.5".
    char buf[64];
    auto result = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}

} // namespace

// The guard is made before target is set, and lives in a shared_ptr so callbacks can keep it.
GoogleAdMobController::GoogleAdMobController() : m_Guard(std::make_shared<CallbackGuard>()) { m_Guard->target = this; }

GoogleAdMobController::~GoogleAdMobController() { m_Guard->Cut(); }

// Cuts the callbacks as soon as the component is destroyed, which may come before the destructor.
// Cutting twice does no harm.
void GoogleAdMobController::OnDestroy() { m_Guard->Cut(); }

void GoogleAdMobController::AdsInitalize() {
    // The IDs are read when each ad is created, so the test ones must be in place before
    // initialisation leads to the first request.
    if (admobTestBool) {
        bannerID = kTestBannerID;
        bigBannerID = kTestBannerID;
        interstitialID = kTestInterstitialID;
        rewardedVideoID = kTestRewardedVideoID;
    }
    MobileAds::SetiOSAppPauseOnBackground(true);
    std::vector<std::string> testDevices = {"SIMULATOR"};
    // The configured device joins the simulator in the list only when one is set, so no empty ID
    // is sent.
    if (const std::string& device = fen::AdsSdk::Settings().mobileAds.testDeviceId; !device.empty())
        testDevices.push_back(device);
    RequestConfiguration config = RequestConfiguration::Builder()
                                      .SetTagForChildDirectedTreatment(ETagForChildDirectedTreatment::Unspecified)
                                      .SetTestDeviceIds(std::move(testDevices))
                                      .Build();
    // The configuration is set before Initialize so that it already holds for the first ad
    // requests.
    MobileAds::SetRequestConfiguration(config);
    // The lambda copies the guard and does not capture this, so it stays valid after the
    // controller is gone.
    std::shared_ptr<CallbackGuard> guard = m_Guard;
    MobileAds::Initialize([guard](const InitializationStatus& status) {
        guard->With([&](GoogleAdMobController& c) { c.HandleInitCompleteAction(status); });
    });
}

void GoogleAdMobController::HandleInitCompleteAction(const InitializationStatus&) {
    // The SDK may call this off the main thread: everything that follows goes through its executor.
    std::shared_ptr<CallbackGuard> guard = m_Guard;
    // The guard is checked a second time when the queued work runs, because the controller may be
    // destroyed between the two.
    MobileAdsEventExecutor::ExecuteInUpdate(
        [guard] { guard->With([](GoogleAdMobController& c) { c.AfterInitialisation(); }); });
}

// Loads everything ahead of time, so the first show request can find an ad ready. With useBanners
// off both banner pointers stay null and the banner methods do nothing.
void GoogleAdMobController::AfterInitialisation() {
    if (useBanners) {
        RequestBannerAd();
        // Hidden straight after the request, so the banner loads in the background and waits for
        // ShowBanner. The pointer is valid because RequestBannerAd has just set it.
        bannerView->Hide();
        RequestBigBannerAd();
        bigBannerView->Hide();
    }
    RequestAndLoadInterstitialAd();
    RequestAndLoadRewardedAd();
}

AdRequest GoogleAdMobController::CreateAdRequest() { return AdRequest::Builder().AddKeyword(kRequestKeyword).Build(); }

void GoogleAdMobController::RequestBannerAd() {
    // The old view is destroyed before the pointer is replaced, otherwise it could stay on the
    // screen with nothing left to hide it.
    if (bannerView)
        bannerView->Destroy();
    bannerView = BannerView::Create(bannerID, AdSize::Banner(), bannerPosition);
    bannerView->LoadAd(CreateAdRequest());
}

void GoogleAdMobController::RequestBigBannerAd() {
    if (bigBannerView)
        bigBannerView->Destroy();
    // The size is 300 wide by 250 high, in place of the standard banner size.
    bigBannerView = BannerView::Create(bigBannerID, AdSize{300, 250}, bigBannerPosition);
    bigBannerView->LoadAd(CreateAdRequest());
}

// Without banners (turned off, or the SDK not started yet) these do nothing.
void GoogleAdMobController::ShowBanner() {
    if (bannerView)
        bannerView->Show();
}

void GoogleAdMobController::HideBanner() {
    if (bannerView)
        bannerView->Hide();
}

void GoogleAdMobController::ShowBigBanner() {
    if (bigBannerView)
        bigBannerView->Show();
}

void GoogleAdMobController::HideBigBanner() {
    if (bigBannerView)
        bigBannerView->Hide();
}

// Called after initialisation and again by the facade whenever it finds no interstitial ready.
// Loading is asynchronous, so callers test IsInterstitialReady later instead of showing at once.
void GoogleAdMobController::RequestAndLoadInterstitialAd() {
    if (interstitialAd)
        interstitialAd->Destroy();
    interstitialAd = InterstitialAd::Create(interstitialID);
    interstitialAd->LoadAd(CreateAdRequest());
}

void GoogleAdMobController::ShowInterstitialAd() {
    // The readiness test is repeated here because the method can also be called by name, without
    // the facade's check.
    if (interstitialAd && interstitialAd->IsLoaded())
        interstitialAd->Show();
    else
        fen::Log::Normal("Interstitial ad is not ready yet");
}

void GoogleAdMobController::DestroyInterstitialAd() {
    if (interstitialAd)
        interstitialAd->Destroy();
}

// False both before the first request and while a load is under way.
bool GoogleAdMobController::IsInterstitialReady() { return interstitialAd && interstitialAd->IsLoaded(); }

void GoogleAdMobController::RequestAndLoadRewardedAd() {
    // The old ad is dropped, not destroyed: the SDK has no destroy for rewarded ads.
    rewardedAd = RewardedAd::Create(rewardedVideoID);
    std::shared_ptr<CallbackGuard> guard = m_Guard;
    // All handlers are attached before LoadAd, so an early result is not missed. They belong to
    // this ad object, so every new one needs its own set.
    rewardedAd->OnAdLoaded += [guard](RewardedAd* sender, const EventArgs& args) {
        guard->With([&](GoogleAdMobController& c) { c.HandleRewardBasedVideoLoaded(sender, args); });
    };
    rewardedAd->OnAdFailedToLoad += [guard](RewardedAd* sender, const AdFailedToLoadEventArgs& args) {
        guard->With([&](GoogleAdMobController& c) { c.HandleRewardBasedVideoFailedToLoad(sender, args); });
    };
    rewardedAd->OnAdOpening += [guard](RewardedAd* sender, const EventArgs& args) {
        guard->With([&](GoogleAdMobController& c) { c.HandleRewardBasedVideoOpened(sender, args); });
    };
    rewardedAd->OnAdClosed += [guard](RewardedAd* sender, const EventArgs& args) {
        guard->With([&](GoogleAdMobController& c) { c.HandleRewardBasedVideoClosed(sender, args); });
    };
    rewardedAd->OnUserEarnedReward += [guard](RewardedAd* sender, const Reward& args) {
        guard->With([&](GoogleAdMobController& c) { c.HandleRewardBasedVideoRewarded(sender, args); });
    };
    rewardedAd->LoadAd(CreateAdRequest());
}

void GoogleAdMobController::ShowRewardedAd() {
    if (rewardedAd)
        rewardedAd->Show();
    else
        fen::Log::Normal("Rewarded ad is not ready yet");
}

bool GoogleAdMobController::IsRewardedReady() { return rewardedAd && rewardedAd->IsLoaded(); }

void GoogleAdMobController::OpenAdInspector() {
    MobileAds::OpenAdInspector([](const AdInspectorError*) { MobileAdsEventExecutor::ExecuteInUpdate([] {}); });
}

void GoogleAdMobController::HandleRewardBasedVideoLoaded(RewardedAd*, const EventArgs&) {
    fen::Log::Normal("HandleRewardBasedVideoLoaded event received");
}

void GoogleAdMobController::HandleRewardBasedVideoFailedToLoad(RewardedAd*, const AdFailedToLoadEventArgs& args) {
    // loadAdError may be null; the message is then logged with an empty text.
    std::string text = args.loadAdError ? args.loadAdError->ToString() : std::string();
    fen::Log::Normal("HandleRewardBasedVideoFailedToLoad event received with message: " + text);
}

void GoogleAdMobController::HandleRewardBasedVideoOpened(RewardedAd*, const EventArgs&) {
    fen::Log::Normal("HandleRewardBasedVideoOpened event received");
}

void GoogleAdMobController::HandleRewardBasedVideoClosed(RewardedAd*, const EventArgs&) {
    fen::Log::Normal("HandleRewardBasedVideoClosed event received");
    // After the reward of a video watched to the end (same order on the main thread), so a
    // reward still owed here means the video was closed early.
    MobileAdsEventExecutor::ExecuteInUpdate([] {
        if (AdsManager* manager = AdsManager::instance.Get())
            manager->RewardedClosedEarly();
    });
}

void GoogleAdMobController::HandleRewardBasedVideoRewarded(RewardedAd*, const Reward& args) {
    // The SDK's amount and type are only logged; the coins granted come from the facade's
    // rewardCoins.
    fen::Log::Normal("HandleRewardBasedVideoRewarded event received for " + DefaultText(args.amount) + " " + args.type);
    // The facade is a scene object: it is only touched on the main thread.
    MobileAdsEventExecutor::ExecuteInUpdate([] {
        if (AdsManager* manager = AdsManager::instance.Get())
            manager->GiveReward();
    });
}

// The ID fields can be set per scene, but AdsInitalize overwrites them while admobTestBool is on.
void GoogleAdMobController::Reflect(fen::TypeBuilder<GoogleAdMobController>& t) {
    t.Field("admobTestBool", &GoogleAdMobController::admobTestBool);
    t.Field("useBanners", &GoogleAdMobController::useBanners);
    t.Field("bannerID", &GoogleAdMobController::bannerID);
    t.Field("bannerPosition", &GoogleAdMobController::bannerPosition);
    t.Field("bigBannerID", &GoogleAdMobController::bigBannerID);
    t.Field("bigBannerPosition", &GoogleAdMobController::bigBannerPosition);
    t.Field("interstitialID", &GoogleAdMobController::interstitialID);
    t.Field("rewardedVideoID", &GoogleAdMobController::rewardedVideoID);
    t.Method("AdsInitalize", &GoogleAdMobController::AdsInitalize);
    t.Method("ShowBanner", &GoogleAdMobController::ShowBanner);
    t.Method("HideBanner", &GoogleAdMobController::HideBanner);
    t.Method("ShowBigBanner", &GoogleAdMobController::ShowBigBanner);
    t.Method("HideBigBanner", &GoogleAdMobController::HideBigBanner);
    t.Method("RequestAndLoadInterstitialAd", &GoogleAdMobController::RequestAndLoadInterstitialAd);
    t.Method("ShowInterstitialAd", &GoogleAdMobController::ShowInterstitialAd);
    t.Method("DestroyInterstitialAd", &GoogleAdMobController::DestroyInterstitialAd);
    t.Method("RequestAndLoadRewardedAd", &GoogleAdMobController::RequestAndLoadRewardedAd);
    t.Method("ShowRewardedAd", &GoogleAdMobController::ShowRewardedAd);
    t.Method("OpenAdInspector", &GoogleAdMobController::OpenAdInspector);
}
