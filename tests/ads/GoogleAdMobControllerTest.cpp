/*
 * Drives the AdMob controller inside a loaded facade scene and checks its public ad objects, the
 * requests and banners the SDK recorded, and the logged messages. Settings have to be changed
 * before Start, which hands them to the SDK. Run waits for the SDK worker after each frame, so
 * work the worker queues for the main thread is carried out in the next frame. Tests that need to
 * stand between those two moments call Step, WaitWorkerIdle and Pump themselves. An error-level
 * "Rewarded" message is the sign that a reward reached the facade.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "AdsTestFixture.h"
#include "platform/services/MobileAds.h"

namespace fen::test {
namespace {

using namespace fen::mobileads;

class GoogleAdMobControllerTest : public AdsFixture {};

TEST_F(GoogleAdMobControllerTest, TestModeReplacesTheSceneUnitIds) {
    // The scene supplies ids such as "scene-banner"; with admobTestBool set, all four must be
    // overwritten before the ads are created, which is why the ids are checked on the controller
    // and again on the ad objects.
    ASSERT_TRUE(Start({.admobTestBool = true, .useBanners = true}));
    Run(3);
    EXPECT_EQ(admob().bannerID, "ca-app-pub-3940256099942544/6300978111");
    EXPECT_EQ(admob().bigBannerID, "ca-app-pub-3940256099942544/6300978111");
    EXPECT_EQ(admob().interstitialID, "ca-app-pub-3940256099942544/1033173712");
    EXPECT_EQ(admob().rewardedVideoID, "ca-app-pub-3940256099942544/5224354917");
    ASSERT_TRUE(admob().interstitialAd && admob().rewardedAd && admob().bannerView && admob().bigBannerView);
    EXPECT_EQ(admob().interstitialAd->unitId(), "ca-app-pub-3940256099942544/1033173712");
    EXPECT_EQ(admob().rewardedAd->unitId(), "ca-app-pub-3940256099942544/5224354917");
    // Both banner sizes share one test id, so here the views differ only in size and position, not
    // in unit.
    EXPECT_EQ(admob().bannerView->unitId(), admob().bigBannerView->unitId());

    RequestConfiguration config = MobileAds::GetRequestConfiguration();
    EXPECT_EQ(config.tagForChildDirectedTreatment, ETagForChildDirectedTreatment::Unspecified);
    EXPECT_EQ(config.testDeviceIds.at(0), "SIMULATOR");
    EXPECT_TRUE(MobileAds::iOSAppPauseOnBackground());
    for (const AdRequest& r : MobileAds::Requests())
        EXPECT_EQ(r.keywords, std::vector<std::string>{"ludra-admob-sample"});
}

TEST_F(GoogleAdMobControllerTest, PhysicalTestDeviceComesFromTheSettings) {
    settings.mobileAds.testDeviceId = "0123456789ABCDEF0123456789ABCDEF";
    ASSERT_TRUE(Start());
    Run(1);
    // The simulator entry stays first and the configured device is appended to it, so the order
    // matters in this comparison.
    EXPECT_EQ(MobileAds::GetRequestConfiguration().testDeviceIds,
              (std::vector<std::string>{"SIMULATOR", "0123456789ABCDEF0123456789ABCDEF"}));
}

TEST_F(GoogleAdMobControllerTest, WithoutAPhysicalTestDeviceOnlyTheSimulatorGetsTestAds) {
    // A cleared id must add no blank entry: the list has exactly one element.
    settings.mobileAds.testDeviceId.clear();
    ASSERT_TRUE(Start());
    Run(1);
    EXPECT_EQ(MobileAds::GetRequestConfiguration().testDeviceIds, (std::vector<std::string>{"SIMULATOR"}));
}

TEST_F(GoogleAdMobControllerTest, BannersOnlyWithUseBannersAndThenHidden) {
    ASSERT_TRUE(Start({.useBanners = false}));
    Run(10);
    EXPECT_FALSE(admob().bannerView);
    EXPECT_FALSE(admob().bigBannerView);
    EXPECT_TRUE(MobileAds::Banners().empty());
    // Both views are null here, so the show calls have to cope with that and must not create a
    // banner on demand.
    admob().ShowBanner();
    admob().ShowBigBanner();
    EXPECT_TRUE(MobileAds::Banners().empty());
    EXPECT_TRUE(admob().interstitialAd) << "the other formats still load";

    // The second half needs a new scene in the same test. The engine goes first, taking the old
    // controller with it, then the facade's instance is cleared before another engine loads the
    // scene again.
    engine.reset();
    AdsManager::instance.Reset();
    engine = std::make_unique<Engine>();
    ASSERT_TRUE(Start({.useBanners = true}));
    Run(10);
    auto banners = MobileAds::Banners();
    ASSERT_EQ(banners.size(), 2u);
    EXPECT_EQ(banners[0].unitId, "scene-banner");
    EXPECT_EQ(banners[0].size, AdSize::Banner());
    // The scene stores positions as numbers: 0 arrives as Top here, and 6 as Center for the big
    // banner below.
    EXPECT_EQ(banners[0].position, EAdPosition::Top);
    EXPECT_EQ(banners[1].size, (AdSize{300, 250}));
    EXPECT_EQ(banners[1].position, EAdPosition::Center);
    EXPECT_FALSE(banners[0].visible || banners[1].visible) << "hidden until the facade shows them";
    manager().ShowBigBanner();
    // Banners is called again because the local list was taken before the show.
    EXPECT_TRUE(MobileAds::Banners()[1].visible);
    EXPECT_FALSE(MobileAds::Banners()[0].visible);
}

TEST_F(GoogleAdMobControllerTest, InterstitialIsDestroyedOnReRequestRewardedIsOnlyDropped) {
    ASSERT_TRUE(Start());
    Run(10);
    // Holding both old ads keeps them alive after the controller lets go. They can then still be
    // queried, and a new ad cannot reuse their address and pass for the old one in the comparisons
    // below.
    std::shared_ptr<InterstitialAd> oldInterstitial = admob().interstitialAd;
    std::shared_ptr<RewardedAd> oldRewarded = admob().rewardedAd;
    ASSERT_TRUE(oldInterstitial && oldRewarded);
    EXPECT_TRUE(admob().IsInterstitialReady());

    admob().RequestAndLoadInterstitialAd();
    admob().RequestAndLoadRewardedAd();
    EXPECT_NE(admob().interstitialAd, oldInterstitial);
    EXPECT_NE(admob().rewardedAd, oldRewarded);
    EXPECT_TRUE(oldInterstitial->isDestroyed());
    EXPECT_FALSE(admob().IsInterstitialReady()) << "the new one is still loading";
    // The dropped rewarded ad is still a live ad: it stays loaded and can be shown.
    EXPECT_TRUE(oldRewarded->IsLoaded());
    oldRewarded->Show();
    EXPECT_TRUE(FullScreenAd::IsShowing());
}

TEST_F(GoogleAdMobControllerTest, RewardIsLoggedWithItsAmountAndTypeThenGivenOnTheMainThread) {
    settings.mobileAds.rewardAmount = 10;
    settings.mobileAds.rewardType = "coins";
    ASSERT_TRUE(Start());
    Run(10);
    EXPECT_TRUE(log.Contains(ELogLevel::Normal, "HandleRewardBasedVideoLoaded event received"));
    ASSERT_TRUE(admob().IsRewardedReady());
    manager().ShowRewarded();
    Run(1);
    EXPECT_TRUE(log.Contains(ELogLevel::Normal, "HandleRewardBasedVideoOpened event received"));
    // The ad runs for its configured duration and closes itself, as the fixture sets self-closing.
    // The two extra frames let the closing events pass through the worker and back to the main
    // thread.
    RunSeconds(static_cast<float>(settings.mobileAds.fullScreen.duration));
    Run(2);
    auto normal = log.Texts(ELogLevel::Normal);
    // Compares whole messages, so the amount and type from the settings must appear exactly so,
    // and only once.
    EXPECT_EQ(std::count(normal.begin(), normal.end(), "HandleRewardBasedVideoRewarded event received for 10 coins"),
              1);
    EXPECT_TRUE(log.Contains(ELogLevel::Normal, "HandleRewardBasedVideoClosed event received"));
    EXPECT_EQ(log.Count(ELogLevel::Error, "Rewarded"), 1);
}

TEST_F(GoogleAdMobControllerTest, NotReadyShowsOnlyLog) {
    // The two formats fail in different ways: the interstitial finds no ad to fill it, while the
    // rewarded ad reports a load error whose code and message must turn up in the log.
    settings.mobileAds.interstitial.fillRate = 0.0;
    settings.mobileAds.rewarded.failure = EAdFailure::Load;
    settings.mobileAds.rewarded.errorCode = 2;
    settings.mobileAds.rewarded.errorMessage = "Network error.";
    ASSERT_TRUE(Start());
    Run(1);
    ASSERT_FALSE(admob().rewardedAd) << "the SDK is still starting";
    // No rewarded ad object exists yet, so this covers showing on null; the interstitial is shown
    // later, after its load had time to finish without a fill.
    admob().ShowRewardedAd();
    EXPECT_TRUE(log.Contains(ELogLevel::Normal, "Rewarded ad is not ready yet"));
    EXPECT_FALSE(admob().IsInterstitialReady());
    EXPECT_FALSE(admob().IsRewardedReady());
    Run(10);
    admob().ShowInterstitialAd();
    EXPECT_TRUE(log.Contains(ELogLevel::Normal, "Interstitial ad is not ready yet"));
    EXPECT_TRUE(log.Contains(
        ELogLevel::Normal,
        "HandleRewardBasedVideoFailedToLoad event received with message: Code: 2, Message: Network error."));
    EXPECT_FALSE(FullScreenAd::IsShowing());
}

// The SDK completes initialisation and raises rewarded events on its worker while the
// game keeps running; the controller's state and the facade change only on the main
// thread. The thread-sanitizer run checks the same steps for races.
TEST_F(GoogleAdMobControllerTest, WorkerCallbacksReachGameCodeOnlyOnTheMainThread) {
    settings.mobileAds.initLatency = 0.05;
    settings.mobileAds.rewarded.loadLatency = 0.05;
    settings.mobileAds.fullScreen.duration = 0.2;
    ASSERT_TRUE(Start({.useBanners = true}));
    Step(1, 0.1f);
    Step(1, 0.1f);
    // Completion has been handed to the worker; wait until it ran there.
    SdkRuntime::Get().WaitWorkerIdle();
    EXPECT_FALSE(admob().interstitialAd) << "the follow-up must wait for the main thread";
    EXPECT_FALSE(admob().bannerView);
    // A frame of zero length moves no latency forward; it only lets the main thread run what the
    // worker has queued.
    Step(1, 0.0f);
    EXPECT_TRUE(admob().interstitialAd);
    EXPECT_TRUE(admob().bannerView);

    // Keep the game stepping and reading the controller while the worker is busy.
    int frames = 0;
    // Step does not wait for the worker, so both threads really overlap here. The limit of 100
    // frames, 2 s of game time, ends the loop if the ad never loads.
    while (!admob().IsRewardedReady() && frames++ < 100)
        Step(1, 0.02f);
    ASSERT_TRUE(admob().IsRewardedReady());
    manager().ShowRewarded();
    for (int i = 0; i < 5; ++i) {
        Step(1, 0.02f);
        (void)admob().IsRewardedReady();
        (void)admob().IsInterstitialReady();
    }
    // Now frame by frame: the reward is logged on the worker, and the facade hears of it
    // only in the main-thread pump that follows.
    const char* rewardedText = "HandleRewardBasedVideoRewarded event received for 10 coins";
    // Run lets the worker finish before the log is checked, so the loop stops in the very frame in
    // which the worker logged the reward. The main thread has not pumped since, so the facade's
    // count must still be 0 and becomes 1 only after one more frame.
    for (frames = 0; frames < 100 && !log.Contains(rewardedText); ++frames)
        Run(1, 0.02f);
    ASSERT_TRUE(log.Contains(rewardedText));
    EXPECT_EQ(log.Count(ELogLevel::Error, "Rewarded"), 0);
    Run(1, 0.02f);
    EXPECT_EQ(log.Count(ELogLevel::Error, "Rewarded"), 1);
}

TEST_F(GoogleAdMobControllerTest, FollowUpOfInitialisationIsDroppedWhenTheControllerWentMeanwhile) {
    settings.mobileAds.initLatency = 0.05;
    ASSERT_TRUE(Start({.useBanners = true}));
    Step(1, 0.1f);
    Step(1, 0.1f);
    SdkRuntime::Get().WaitWorkerIdle(); // completion ran on the worker; the follow-up is queued
    // The controller has to go while its follow-up is still queued. The pump then runs the queue
    // without moving time; a follow-up that still acted would leave ad requests behind.
    engine.reset();
    AdsSdk::Pump(0.0);
    EXPECT_TRUE(MobileAds::Requests().empty());
}

TEST_F(GoogleAdMobControllerTest, CallbacksAfterTheControllerIsGoneAreDropped) {
    settings.mobileAds.rewarded.loadLatency = 1.0;
    ASSERT_TRUE(Start());
    // After 0.4 s the rewarded ad has been created, but its load, which takes 1 s, is still open
    // when the engine is destroyed.
    Run(4);
    ASSERT_TRUE(admob().rewardedAd);
    engine.reset();
    // Created after the engine is gone, so earlier messages cannot count. The pump of 2 s
    // completes the load, the wait lets the worker raise its event, and the last pump delivers
    // anything queued for the main thread.
    LogCapture after;
    AdsSdk::Pump(2.0);
    SdkRuntime::Get().WaitWorkerIdle();
    AdsSdk::Pump(0.0);
    EXPECT_FALSE(after.Contains("HandleRewardBasedVideoLoaded"));
}

} // namespace
} // namespace fen::test
