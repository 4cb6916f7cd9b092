/*
 * Plays the ludra ad calls through with simulated time: initialise, load a placement, show it, and
 * compare the callbacks with an expected list. A single Recorder listens to all three stages, so
 * the order between them is checked too. Settings changed by a test take effect only through
 * Apply, which resets the SDKs and therefore has to come before initialisation. Calls queue work
 * that mostly needs a Pump to come through, so the tests pump between asking and checking.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AdsSdkTestSupport.h"
#include "platform/services/LudraAds.h"

namespace fen {
namespace {

using namespace fen::ludra;

// Records every callback as one line of text, in order.
struct Recorder : IInitializationListener, ILoadListener, IShowListener {
    std::vector<std::string> calls;
    void OnInitializationComplete() override { calls.push_back("init complete"); }
    // Keeps the message as well as the code, while the load and show failures below record the
    // code alone.
    void OnInitializationFailed(EInitializationError e, const std::string& m) override {
        calls.push_back(std::string("init failed ") + ToString(e) + " " + m);
    }
    void OnAdLoaded(const std::string& id) override { calls.push_back("loaded " + id); }
    void OnAdFailedToLoad(const std::string& id, ELoadError e, const std::string&) override {
        calls.push_back("load failed " + id + " " + ToString(e));
    }
    void OnShowFailure(const std::string& id, EShowError e, const std::string&) override {
        calls.push_back("show failed " + id + " " + ToString(e));
    }
    void OnShowStart(const std::string& id) override { calls.push_back("start " + id); }
    void OnShowClick(const std::string& id) override { calls.push_back("click " + id); }
    void OnShowComplete(const std::string& id, EShowCompletionState s) override {
        calls.push_back("complete " + id + " " + ToString(s));
    }
};

class LudraAdsTest : public testing::AdsSdkTest {
protected:
    std::shared_ptr<Recorder> rec = std::make_shared<Recorder>();
    // The load is requested before initialisation has had any time to finish. The 2 seconds, 20
    // steps of 0.1, must cover both latencies one after the other.
    void InitAndLoad(const std::string& id) {
        LudraAds::Initialize("1234567", true, rec);
        LudraAds::Load(id, rec);
        Pump(2.0);
    }
};

TEST_F(LudraAdsTest, LoadAskedDuringInitialisationWaitsForIt) {
    InitAndLoad("Rewarded_Android");
    // The order is the point: the early load is neither refused nor answered before initialisation
    // is complete.
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"init complete", "loaded Rewarded_Android"}));
    EXPECT_TRUE(LudraAds::isReady("Rewarded_Android"));
    EXPECT_EQ(LudraAds::gameId(), "1234567");
    EXPECT_TRUE(LudraAds::testMode());
}

TEST_F(LudraAdsTest, InitialisingAgainCompletesAtOnce) {
    InitAndLoad("Interstitial_Android");
    rec->calls.clear();
    LudraAds::Initialize("1234567", true, rec);
    // There is no Pump in between, so the callback has to arrive before Initialize returns.
    EXPECT_EQ(rec->calls, std::vector<std::string>{"init complete"});
}

// One way for a load to go wrong. The expected list holds the full sequence of callbacks, so an
// extra or missing call fails the case too.
struct FailureCase {
    const char* name;
    bool initFails;
    const char* placement;
    double fillRate;
    std::vector<std::string> expected;
};

class LudraAdsFailureTest : public LudraAdsTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(LudraAdsFailureTest, FailedLoadThenShow) {
    const FailureCase& c = GetParam();
    settings.ludraAds.initFails = c.initFails;
    // The error name and message are set in every case but show up only where initFails is true.
    settings.ludraAds.initErrorName = "AD_BLOCKER_DETECTED";
    settings.ludraAds.initErrorMessage = "blocked";
    // Only configured placements get the fill rate. "Banner_Android" is not among them, so it
    // fails as an invalid argument even with a rate of 1.0.
    for (auto& [id, unit] : settings.ludraAds.placements)
        unit.fillRate = c.fillRate;
    Apply();
    InitAndLoad(c.placement);
    // Showing after the failed load must fail as well, with a code that tells the cause:
    // NOT_INITIALIZED after a failed initialisation, NOT_READY after no fill, INVALID_ARGUMENT for
    // an unknown placement.
    LudraAds::Show(c.placement, rec);
    Pump(0.2);
    EXPECT_EQ(rec->calls, c.expected);
    EXPECT_FALSE(FullScreenAd::IsShowing());
}

INSTANTIATE_TEST_SUITE_P(Cases, LudraAdsFailureTest,
                         ::testing::Values(FailureCase{"initFailed",
                                                       true,
                                                       "Interstitial_Android",
                                                       1.0,
                                                       {"init failed AD_BLOCKER_DETECTED blocked",
                                                        "load failed Interstitial_Android INITIALIZE_FAILED",
                                                        "show failed Interstitial_Android NOT_INITIALIZED"}},
                                           FailureCase{"noFill",
                                                       false,
                                                       "Interstitial_Android",
                                                       0.0,
                                                       {"init complete", "load failed Interstitial_Android NO_FILL",
                                                        "show failed Interstitial_Android NOT_READY"}},
                                           FailureCase{"unknownPlacement",
                                                       false,
                                                       "Banner_Android",
                                                       1.0,
                                                       {"init complete", "load failed Banner_Android INVALID_ARGUMENT",
                                                        "show failed Banner_Android INVALID_ARGUMENT"}},
                                           FailureCase{"emptyPlacement",
                                                       false,
                                                       "",
                                                       1.0,
                                                       {"init complete", "load failed  INVALID_ARGUMENT",
                                                        "show failed  INVALID_ARGUMENT"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LudraAdsTest, EmptyGameIdFailsInitialisation) {
    LudraAds::Initialize("", false, rec);
    Pump(1.0);
    EXPECT_EQ(rec->calls, std::vector<std::string>{"init failed INVALID_ARGUMENT Game id is empty"});
}

TEST_F(LudraAdsTest, ShowFailureOnPurposeUsesTheConfiguredCode) {
    // The failure is set for the show stage only, so the load still succeeds and the configured
    // code appears in the last callback.
    settings.ludraAds.placements["Interstitial_Android"].failure = EAdFailure::Show;
    settings.ludraAds.placements["Interstitial_Android"].errorName = "VIDEO_PLAYER_ERROR";
    Apply();
    InitAndLoad("Interstitial_Android");
    LudraAds::Show("Interstitial_Android", rec);
    Pump(0.2);
    EXPECT_EQ(rec->calls.back(), "show failed Interstitial_Android VIDEO_PLAYER_ERROR");
}

TEST_F(LudraAdsTest, WatchedPlacementCompletesAndIsUsedUp) {
    InitAndLoad("Rewarded_Android");
    rec->calls.clear();
    LudraAds::Show("Rewarded_Android", rec);
    // The ad is on screen as soon as Show returns, before any time is pumped.
    EXPECT_EQ(FullScreenAd::Current().kind, EAdKind::Rewarded);
    Pump(0.2);
    FullScreenAd::Click();
    // With the 0.2 seconds already pumped this passes the ad's full length. The fixture has
    // switched self-closing on, so the ad ends without a Close call and counts as watched.
    Pump(settings.ludraAds.fullScreen.duration);
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"start Rewarded_Android", "click Rewarded_Android",
                                                    "complete Rewarded_Android COMPLETED"}));
    rec->calls.clear();
    // The placement was not loaded again, so a finished show must have used it up.
    LudraAds::Show("Rewarded_Android", rec);
    Pump(0.2);
    EXPECT_EQ(rec->calls, std::vector<std::string>{"show failed Rewarded_Android NOT_READY"});
}

TEST_F(LudraAdsTest, ClosedBeforeTheEndIsSkipped) {
    // Self-closing is off so that the Close call ends the ad. At 1.5 seconds the close button, due
    // at 1.0, is available, while the end at 5.0 is still far off, hence SKIPPED and not
    // COMPLETED.
    FullScreenAd::SetSelfClosing(false);
    settings.ludraAds.fullScreen.closeButtonDelay = 1.0;
    settings.ludraAds.fullScreen.duration = 5.0;
    Apply();
    InitAndLoad("Rewarded_Android");
    LudraAds::Show("Rewarded_Android", rec);
    Pump(1.5);
    FullScreenAd::Close();
    Pump(0.2);
    EXPECT_EQ(rec->calls.back(), "complete Rewarded_Android SKIPPED");
}

TEST_F(LudraAdsTest, SecondShowWhileAnAdIsOnScreenFails) {
    LudraAds::Initialize("1234567", true, rec);
    LudraAds::Load("Rewarded_Android", rec);
    LudraAds::Load("Interstitial_Android", rec);
    Pump(2.0);
    LudraAds::Show("Rewarded_Android", rec);
    // Both placements are loaded, so the refusal can only come from the ad already on screen.
    LudraAds::Show("Interstitial_Android", rec);
    Pump(0.2);
    EXPECT_EQ(rec->calls.back(), "show failed Interstitial_Android ALREADY_SHOWING");
    // A refused show does not use the ad up; it can still be shown later.
    EXPECT_TRUE(LudraAds::isReady("Interstitial_Android"));
}

} // namespace
} // namespace fen
