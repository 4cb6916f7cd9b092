/*
 * Runs the mobileads calls through simulated time: initialisation, interstitial, rewarded and
 * banner ads, and the ad inspector. Callbacks arrive on the SDK's worker thread while the test
 * thread pumps, so values they write are atomic or are read only after a Pump, which waits for the
 * worker. Changed settings need an Apply before StartSdk, because Apply resets the SDKs.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "AdsSdkTestSupport.h"
#include "platform/base/Log.h"
#include "platform/services/BannerView.h"
#include "platform/services/InterstitialAd.h"
#include "platform/services/MobileAds.h"
#include "platform/services/RewardedAd.h"

namespace fen {
namespace {

using namespace fen::mobileads;

class MobileAdsTest : public testing::AdsSdkTest {
protected:
    // Pumps just past the configured latency, read from settings, so a test that changes the
    // latency must do so and call Apply first.
    void StartSdk() {
        MobileAds::Initialize(nullptr);
        Pump(settings.mobileAds.initLatency + 0.1);
    }
    AdRequest Request() { return AdRequest::Builder().AddKeyword("k").Build(); }
};

TEST_F(MobileAdsTest, InitialisationCompletesOnTheWorkerAndTheExecutorBringsWorkBack) {
    settings.mobileAds.initLatency = 0.5;
    Apply();
    std::atomic<int> completions = 0;
    std::atomic<bool> completedOnWorker = false;
    std::atomic<bool> followUpOnMain = false;
    // The lambda captures locals by reference, so it must have run before the test returns; the
    // pumping below sees to that.
    MobileAds::Initialize([&](const InitializationStatus& status) {
        EXPECT_TRUE(status.ready);
        completedOnWorker = SdkRuntime::Get().OnWorkerThread();
        ++completions;
        MobileAdsEventExecutor::ExecuteInUpdate([&] { followUpOnMain = !SdkRuntime::Get().OnWorkerThread(); });
    });
    // Together the two pumps bracket the latency of 0.5: nothing at 0.4, done by 0.6.
    Pump(0.4);
    EXPECT_EQ(completions, 0);
    Pump(0.2);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(completedOnWorker);
    // A step without time is enough: the executor's queue is emptied by the pump itself, on the
    // test thread, and not by the clock.
    Step(0.0);
    EXPECT_TRUE(followUpOnMain);
    EXPECT_TRUE(MobileAds::initialized());
}

// One outcome of an interstitial load. The text in logged must appear in the log; the check is
// skipped when there is none.
struct LoadCase {
    const char* name;
    double fillRate;
    EAdFailure failure;
    bool initFails;
    bool loaded;
    const char* logged;
};

class MobileAdsLoadTest : public MobileAdsTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(MobileAdsLoadTest, InterstitialLoadOutcome) {
    const LoadCase& c = GetParam();
    settings.mobileAds.interstitial.fillRate = c.fillRate;
    settings.mobileAds.interstitial.failure = c.failure;
    // Set in every case but reported only for the deliberate load failure; no fill comes with its
    // own code, 3.
    settings.mobileAds.interstitial.errorCode = 2;
    settings.mobileAds.interstitial.errorMessage = "Network error.";
    settings.mobileAds.initFails = c.initFails;
    settings.mobileAds.interstitial.loadLatency = 1.0;
    Apply();
    StartSdk();
    // The capture starts after StartSdk, so the text must come from the load itself, also in the
    // case where initialisation failed.
    LogCapture cap;
    auto ad = InterstitialAd::Create("unit");
    ad->LoadAd(Request());
    // The latency is 1.0, so the ad must still be missing at 0.9 and the outcome known at 1.1.
    Pump(0.9);
    EXPECT_FALSE(ad->IsLoaded()) << "loads take their latency";
    Pump(0.2);
    EXPECT_EQ(ad->IsLoaded(), c.loaded);
    if (c.logged[0] != 0) {
        EXPECT_TRUE(cap.Contains(c.logged)) << c.logged;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MobileAdsLoadTest,
    ::testing::Values(LoadCase{"filled", 1.0, EAdFailure::None, false, true, ""},
                      LoadCase{"noFill", 0.0, EAdFailure::None, false, false, "Code: 3, Message: No fill."},
                      LoadCase{"loadFailure", 1.0, EAdFailure::Load, false, false, "Code: 2, Message: Network error."},
                      LoadCase{"initFailed", 1.0, EAdFailure::None, true, false, "not initialised"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MobileAdsTest, LoadWithoutInitialiseFails) {
    auto ad = InterstitialAd::Create("unit");
    ad->LoadAd(Request());
    Pump(1.0);
    EXPECT_FALSE(ad->IsLoaded());
}

TEST_F(MobileAdsTest, ShownInterstitialIsUsedUpAndClosesItselfHeadless) {
    StartSdk();
    auto ad = InterstitialAd::Create("unit");
    ad->LoadAd(Request());
    Pump(1.0);
    ASSERT_TRUE(ad->IsLoaded());
    ad->Show();
    // The ad is used up the moment it is shown, not when it closes.
    EXPECT_FALSE(ad->IsLoaded());
    EXPECT_TRUE(FullScreenAd::IsShowing());
    EXPECT_EQ(FullScreenAd::Current().unitId, "unit");
    Pump(settings.mobileAds.fullScreen.duration + 0.1);
    EXPECT_FALSE(FullScreenAd::IsShowing());
}

TEST_F(MobileAdsTest, DestroyedInterstitialNeverLoadsOrShows) {
    StartSdk();
    auto ad = InterstitialAd::Create("unit");
    ad->LoadAd(Request());
    // Destroy comes while the load is still pending, so the result arriving during the Pump must
    // not bring the ad back.
    ad->Destroy();
    Pump(1.0);
    EXPECT_FALSE(ad->IsLoaded());
    ad->Show();
    EXPECT_FALSE(FullScreenAd::IsShowing());
}

// Collects rewarded ad events for the tests. The counters are atomic because the worker writes
// them; amount and type are plain, so read them only after a Pump has waited for the worker.
struct RewardedRecorder {
    std::atomic<int> loaded = 0, failed = 0, opening = 0, closed = 0, rewards = 0;
    // Starts true and can only turn false, so one callback on the wrong thread is enough to show.
    // It also stays true if no event comes, so check the counters with it.
    std::atomic<bool> offMain = true;
    double amount = 0;
    std::string type;
    // The handlers keep a plain pointer to this recorder, so it must live as long as events can
    // arrive. The local where is copied into each one because it ends with Attach.
    void Attach(RewardedAd& ad) {
        auto where = [this] {
            if (!SdkRuntime::Get().OnWorkerThread())
                offMain = false;
        };
        ad.OnAdLoaded += [this, where](RewardedAd*, const EventArgs&) {
            where();
            ++loaded;
        };
        ad.OnAdFailedToLoad += [this, where](RewardedAd*, const AdFailedToLoadEventArgs& a) {
            where();
            EXPECT_TRUE(a.loadAdError.has_value());
            ++failed;
        };
        ad.OnAdOpening += [this, where](RewardedAd*, const EventArgs&) {
            where();
            ++opening;
        };
        ad.OnAdClosed += [this, where](RewardedAd*, const EventArgs&) {
            where();
            ++closed;
        };
        ad.OnUserEarnedReward += [this, where](RewardedAd*, const Reward& r) {
            where();
            amount = r.amount;
            type = r.type;
            ++rewards;
        };
    }
};

TEST_F(MobileAdsTest, RewardedEventsArriveOnTheWorkerAndRewardOnlyAWatchedAd) {
    settings.mobileAds.rewardAmount = 10;
    settings.mobileAds.rewardType = "coins";
    Apply();
    StartSdk();
    auto ad = RewardedAd::Create("rewarded");
    RewardedRecorder rec;
    rec.Attach(*ad);
    ad->LoadAd(Request());
    Pump(1.0);
    ASSERT_EQ(rec.loaded, 1);
    ad->Show();
    Pump(0.1);
    EXPECT_EQ(rec.opening, 1);
    // The ad has already run for 0.1 seconds, so this takes it past its end; it closes itself,
    // having been watched in full.
    Pump(settings.mobileAds.fullScreen.duration);
    EXPECT_EQ(rec.rewards, 1);
    EXPECT_EQ(rec.closed, 1);
    EXPECT_EQ(rec.amount, 10.0);
    EXPECT_EQ(rec.type, "coins");
    EXPECT_TRUE(rec.offMain);
}

TEST_F(MobileAdsTest, RewardedAdClosedEarlyInTheWindowGivesNoReward) {
    FullScreenAd::SetSelfClosing(false);
    settings.mobileAds.fullScreen.duration = 5;
    settings.mobileAds.fullScreen.closeButtonDelay = 2;
    Apply();
    StartSdk();
    auto ad = RewardedAd::Create("rewarded");
    RewardedRecorder rec;
    rec.Attach(*ad);
    ad->LoadAd(Request());
    Pump(1.0);
    ad->Show();
    Pump(1.0);
    // At 1.0 seconds the close button, due at 2, is not there yet, so Close must do nothing. The
    // next 1.5 seconds bring the ad to 2.5, past the button but short of the full 5, so closing
    // then earns no reward.
    FullScreenAd::Close();
    EXPECT_TRUE(FullScreenAd::IsShowing()) << "no close button yet";
    Pump(1.5);
    EXPECT_TRUE(FullScreenAd::Current().closeButtonVisible);
    FullScreenAd::Close();
    // The closed event reaches the recorder through the worker, so it needs one more step before
    // it is checked.
    Pump(0.1);
    EXPECT_FALSE(FullScreenAd::IsShowing());
    EXPECT_EQ(rec.rewards, 0);
    EXPECT_EQ(rec.closed, 1);
}

TEST_F(MobileAdsTest, RewardedLoadFailureCarriesTheError) {
    // No fill is the cause here; the recorder's own handler checks that the event carries an
    // error.
    settings.mobileAds.rewarded.fillRate = 0.0;
    Apply();
    StartSdk();
    auto ad = RewardedAd::Create("rewarded");
    RewardedRecorder rec;
    rec.Attach(*ad);
    ad->LoadAd(Request());
    Pump(1.0);
    EXPECT_EQ(rec.failed, 1);
    EXPECT_FALSE(ad->IsLoaded());
}

TEST_F(MobileAdsTest, BannersAreListedUntilDestroyed) {
    StartSdk();
    auto banner = BannerView::Create("b", AdSize{300, 250}, EAdPosition::TopLeft);
    banner->LoadAd(Request());
    Pump(1.0);
    auto list = MobileAds::Banners();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(list[0].loaded);
    EXPECT_TRUE(list[0].visible);
    EXPECT_EQ(list[0].size, (AdSize{300, 250}));
    banner->Hide();
    // Banners is asked again after each change, since the list taken earlier is not expected to
    // follow the banner. Hiding keeps the entry in the list; Destroy removes it.
    EXPECT_FALSE(MobileAds::Banners()[0].visible);
    banner->Destroy();
    EXPECT_TRUE(MobileAds::Banners().empty());
}

TEST_F(MobileAdsTest, AdInspectorReportsAnErrorBeforeInitialisation) {
    std::atomic<int> calls = 0;
    std::atomic<bool> hadError = false;
    // The callback comes with a null pointer on success. Only that is kept, not the pointer, which
    // need not stay valid after the call.
    MobileAds::OpenAdInspector([&](const AdInspectorError* e) {
        hadError = e != nullptr;
        ++calls;
    });
    Pump(1.0);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(hadError);
    StartSdk();
    MobileAds::OpenAdInspector([&](const AdInspectorError* e) {
        hadError = e != nullptr;
        ++calls;
    });
    Pump(1.0);
    // The counter runs on from the first call, so 2 means that the second request was answered
    // exactly once.
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(hadError);
}

} // namespace
} // namespace fen
