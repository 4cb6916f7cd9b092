/*
 * Checks the Ludra controller from initialisation through loading to showing, mostly by the
 * messages it logs and their order. The platform decides which game id and placement names it
 * takes, so it has to be set before the scene loads. Initialisation must succeed before anything
 * is loaded, and only a rewarded video watched to its end may reach the facade, seen as an
 * error-level "Rewarded" message.
 */
#include <gtest/gtest.h>

#include <memory>

#include "AdsTestFixture.h"
#include "platform/services/Application.h"
#include "platform/services/LudraAds.h"

namespace fen::test {
namespace {

using namespace fen::ludra;

class LudraAdControllerTest : public AdsFixture {
protected:
    // The platform is global state that outlives a test, so it is put back here, which also
    // happens when an ASSERT leaves the test early.
    ~LudraAdControllerTest() override { Application::SetPlatform(EPlatformKind::Desktop); }
};

TEST_F(LudraAdControllerTest, AndroidValuesOffIOSAndTheMessagesOfShowing) {
    ASSERT_TRUE(Start());
    Run(1);
    EXPECT_EQ(ludra()._gameId, "5550001");
    EXPECT_EQ(LudraAds::gameId(), "5550001");
    EXPECT_TRUE(LudraAds::testMode());
    Run(5);
    auto normal = log.Texts(ELogLevel::Normal);
    // Gives the position of the first exact match, or the size of the list when there is none. The
    // checks against the size therefore prove that a message is present, and the others prove the
    // order.
    auto at = [&](const std::string& text) { return std::find(normal.begin(), normal.end(), text) - normal.begin(); };
    ASSERT_LT(at("Ludra Ads initialization complete."), static_cast<long>(normal.size()));
    EXPECT_LT(at("Ludra Ads initialization complete."), at("Loading Ad: Interstitial_Android"));
    EXPECT_LT(at("Loading Ad: Interstitial_Android"), at("Video Loading Ad: Rewarded_Android"));
    EXPECT_LT(at("Video Loading Ad: Rewarded_Android"), static_cast<long>(normal.size()));

    ludra().ShowAd();
    EXPECT_TRUE(log.Contains(ELogLevel::Normal, "Showing Ad: Interstitial_Android"));
    // Waits 0.3 s beyond the ad's duration, so the interstitial has closed itself before the video
    // is shown.
    RunSeconds(static_cast<float>(settings.ludraAds.fullScreen.duration) + 0.3f);
    ludra().ShowVideoAd();
    EXPECT_TRUE(log.Contains(ELogLevel::Normal, "Showing Ad: Rewarded_Android"));
}

TEST_F(LudraAdControllerTest, IOSTakesTheIOSValues) {
    Application::SetPlatform(EPlatformKind::IOS);
    ASSERT_TRUE(Start());
    Run(12);
    EXPECT_EQ(ludra()._gameId, "5550002");
    EXPECT_EQ(ludra()._adUnitId, "Interstitial_iOS");
    EXPECT_EQ(ludra()._videoAdUnitId, "Rewarded_iOS");
    EXPECT_TRUE(LudraAds::isReady("Rewarded_iOS"));
}

TEST_F(LudraAdControllerTest, OnlyACompletedRewardedPlacementRewards) {
    FullScreenAd::SetSelfClosing(false);
    // The video lasts 2 s and can be closed after 0.5 s. Closing at 1 s thus counts as skipped,
    // closing at 2.2 s as completed.
    settings.ludraAds.fullScreen.duration = 2.0;
    settings.ludraAds.fullScreen.closeButtonDelay = 0.5;
    ASSERT_TRUE(Start());
    Run(12);
    // Skipped: closed before its end.
    ludra().ShowVideoAd();
    RunSeconds(1.0f);
    FullScreenAd::Close();
    Run(2);
    EXPECT_FALSE(log.Contains("Ludra Ads Rewarded Ad Completed"));
    EXPECT_EQ(log.Count(ELogLevel::Error, "Rewarded"), 0);
    // A completed interstitial rewards nothing either.
    ludra().ShowAd();
    RunSeconds(2.2f);
    FullScreenAd::Close();
    Run(2);
    EXPECT_EQ(log.Count(ELogLevel::Error, "Rewarded"), 0);

    // Watched to the end: the message is followed directly by the placement id.
    ludra().LoadAd();
    Run(12);
    ludra().ShowVideoAd();
    RunSeconds(2.2f);
    FullScreenAd::Close();
    Run(2);
    auto normal = log.Texts(ELogLevel::Normal);
    // The two literals join into one string with no space between "Completed" and the placement
    // id, and the whole message has to match.
    EXPECT_EQ(std::count(normal.begin(), normal.end(),
                         "Ludra Ads Rewarded Ad Completed"
                         "Rewarded_Android"),
              1);
    // The log covers the whole test, so a count of 1 also confirms that the skipped video and the
    // interstitial added nothing.
    EXPECT_EQ(log.Count(ELogLevel::Error, "Rewarded"), 1);
}

TEST_F(LudraAdControllerTest, FailedInitialisationLoadsNothingAndShowsFail) {
    settings.ludraAds.initFails = true;
    settings.ludraAds.initErrorName = "INTERNAL_ERROR";
    settings.ludraAds.initErrorMessage = "server down";
    ASSERT_TRUE(Start());
    Run(10);
    EXPECT_TRUE(log.Contains(ELogLevel::Normal, "Ludra Ads Initialization Failed: INTERNAL_ERROR - server down"));
    EXPECT_FALSE(log.Contains("Loading Ad:"));
    // Showing is still passed on after the failed start, and the SDK's refusal comes back as a
    // logged error instead of an ad.
    ludra().ShowAd();
    Run(2);
    EXPECT_TRUE(log.Contains(ELogLevel::Normal, "Error showing Ad Unit Interstitial_Android: NOT_INITIALIZED - "));
    EXPECT_FALSE(FullScreenAd::IsShowing());
}

TEST_F(LudraAdControllerTest, LoadFailuresAreLoggedWithTheirCodeName) {
    // Only this placement is left without ads. Its load ends in NO_FILL, and showing it then gives
    // NOT_READY, unlike the NOT_INITIALIZED of an SDK that never started.
    settings.ludraAds.placements["Rewarded_Android"].fillRate = 0.0;
    ASSERT_TRUE(Start());
    Run(12);
    EXPECT_TRUE(log.Contains(ELogLevel::Normal, "Error loading Ad Unit: Rewarded_Android - NO_FILL - "));
    ludra().ShowVideoAd();
    Run(2);
    EXPECT_TRUE(log.Contains(ELogLevel::Normal, "Error showing Ad Unit Rewarded_Android: NOT_READY - "));
}

// An SDK that is already up reports completion inside the initialise call; the rewarded
// placement must already be known then.
TEST_F(LudraAdControllerTest, CompletionAtOnceStillLoadsTheRewardedPlacement) {
    AdsSdk::Configure(settings);
    // A listener that ignores both results, needed only to bring the SDK up before any controller
    // exists.
    struct Nobody : IInitializationListener {
        void OnInitializationComplete() override {}
        void OnInitializationFailed(EInitializationError, const std::string&) override {}
    };
    LudraAds::Initialize("5550001", true, std::make_shared<Nobody>());
    // One second is well past the 0.1 s start latency set by the fixture.
    AdsSdk::Pump(1.0);
    ASSERT_TRUE(LudraAds::isInitialized());

    // Loads the scene directly, because Start would configure the SDK a second time after it is
    // already up.
    ASSERT_TRUE(LoadScene(R"({"objects": [)" + AdsObject({}) + "]}", "ads"));
    Run(1);
    EXPECT_TRUE(log.Contains(ELogLevel::Normal, "Video Loading Ad: Rewarded_Android"));
    Run(12);
    EXPECT_TRUE(LudraAds::isReady("Rewarded_Android"));
    EXPECT_FALSE(log.Contains("Error loading Ad Unit"));
}

} // namespace
} // namespace fen::test
