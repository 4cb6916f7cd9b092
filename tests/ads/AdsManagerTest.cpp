/*
 * Runs the ads facade inside a real engine and checks what each route shows, logs and leaves
 * loaded. Most tests start the facade, run twelve frames so that the networks have their ads
 * ready, then call a route and look at FullScreenAd and the captured log. The loading screen tests
 * use frames of 0.25 seconds, so the slider can be followed step by step. The overlay tests switch
 * self-closing off and press the close button through the UI. The last suite drives the same
 * facade by console command and reads the results from the report.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "AdsTestFixture.h"
#include "ads/AdOverlay.h"
#include "ads/AdsLoader.h"
#include "platform/core/Console.h"
#include "platform/core/Report.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputState.h"
#include "platform/services/LudraAds.h"
#include "platform/services/MobileAds.h"
#include "platform/ui/Slider.h"

namespace fen::test {
namespace {

class AdsManagerTest : public AdsFixture {
protected:
    GameObject* loading() { return Find("Ads/Loading"); }
    // Resolves the handle on each call and gives null when the scene has no slider.
    Slider* slider() { return manager().loadingSlider.Get(); }
};

TEST_F(AdsManagerTest, BothRouteFallsBackToTheSecondNetworkInTheSameCall) {
    // A fill rate of zero leaves the first network with nothing to show, which forces the
    // fallback.
    settings.mobileAds.interstitial.fillRate = 0.0;
    ASSERT_TRUE(Start());
    Run(12);
    auto before = admob().interstitialAd;
    // Cleared so that the log checks below see the output of this one call and not that of
    // start-up.
    log.Clear();
    manager().ShowBothInterstitial();
    EXPECT_NE(admob().interstitialAd, before) << "a new first-network interstitial is requested";
    EXPECT_TRUE(log.Contains(ELogLevel::Normal, "Showing Ad: Interstitial_Android"));
    EXPECT_TRUE(FullScreenAd::IsShowing());
    EXPECT_EQ(FullScreenAd::Current().network, "ludraAds");
}

TEST_F(AdsManagerTest, RoutesWhenTheFirstNetworkIsReady) {
    ASSERT_TRUE(Start());
    Run(12);
    ASSERT_TRUE(admob().IsInterstitialReady());
    auto loaded = admob().interstitialAd;
    manager().ShowAdmobInterstitial();
    EXPECT_EQ(admob().interstitialAd, loaded);
    EXPECT_EQ(FullScreenAd::Current().network, "mobileAds");
    // Runs 0.3 seconds past the ad's duration, so it has closed by itself before the next route is
    // tried.
    RunSeconds(static_cast<float>(settings.mobileAds.fullScreen.duration) + 0.3f);
    // Route 1 with nothing loaded only asks for a new one.
    manager().ShowAdmobInterstitial();
    // The loaded ad was used up by the first show, so this call finds none and leaves a fresh
    // request behind.
    EXPECT_NE(admob().interstitialAd, loaded);
    EXPECT_FALSE(FullScreenAd::IsShowing());
    EXPECT_FALSE(log.Contains("Showing Ad:"));
    manager().ShowLudraInterstitial();
    EXPECT_TRUE(log.Contains(ELogLevel::Normal, "Showing Ad: Interstitial_Android"));
    EXPECT_EQ(manager().index, 2);
}

TEST_F(AdsManagerTest, RewardedFallsBackToTheSecondNetworkInTheSameCall) {
    settings.mobileAds.rewarded.fillRate = 0.0;
    ASSERT_TRUE(Start());
    Run(12);
    auto before = admob().rewardedAd;
    manager().ShowRewarded();
    EXPECT_NE(admob().rewardedAd, before);
    EXPECT_TRUE(log.Contains(ELogLevel::Normal, "Showing Ad: Rewarded_Android"));
    RunSeconds(static_cast<float>(settings.ludraAds.fullScreen.duration) + 0.3f);
    // Counted after the ad has run out, so an error logged during the show or at its end would
    // also be caught.
    EXPECT_EQ(log.Count(ELogLevel::Error, "Rewarded"), 1);
}

TEST_F(AdsManagerTest, LoadingScreenCountsRealTimeWhilePaused) {
    ASSERT_TRUE(Start({.loadingBeforeInterstitial = true, .loadingTime = 3.0f}));
    Run(12, 0.25f);
    ASSERT_NE(slider(), nullptr);
    EXPECT_EQ(slider()->maxValue(), 3.0f);
    // Scaled time now stands still, so whatever moves the slider must be real time.
    Time::timeScale(0.0f);
    manager().ShowBothInterstitial();
    EXPECT_TRUE(loading()->activeSelf());
    EXPECT_EQ(slider()->value(), 0.25f) << "the first step adds the current frame's real time";
    // The call itself brings the slider to 0.25 and each frame adds 0.25: 0.5 after frame 1, 3.0
    // after frame 11. At 3.0 the bar is full but the screen is still up; the twelfth frame, run
    // after the loop, hides it and shows the ad. Multiples of 0.25 are exact in a float, so plain
    // equality works.
    for (int frame = 1; frame <= 11; ++frame) {
        Run(1, 0.25f);
        EXPECT_TRUE(loading()->activeSelf()) << frame;
        EXPECT_EQ(slider()->value(), 0.25f * static_cast<float>(frame + 1)) << frame;
    }
    EXPECT_FALSE(FullScreenAd::IsShowing()) << "the route waits for the screen";
    Run(1, 0.25f);
    EXPECT_FALSE(loading()->activeSelf());
    EXPECT_TRUE(FullScreenAd::IsShowing());
    EXPECT_EQ(FullScreenAd::Current().network, "mobileAds");
    Time::timeScale(1.0f);
}

TEST_F(AdsManagerTest, OverlappingLoadingScreensEachRunTheLatestRoute) {
    ASSERT_TRUE(Start({.loadingBeforeInterstitial = true, .loadingTime = 1.0f}));
    Run(12, 0.25f);
    manager().ShowAdmobInterstitial();
    Run(2, 0.25f);
    manager().ShowLudraInterstitial();
    // The route lives in one shared index and not in each loading screen, so the second call
    // changes what the first screen will run.
    EXPECT_EQ(manager().index, 2);
    log.Clear();
    // With a loading time of 1.0 the first screen ends four frames after its call: two ran before
    // the second call and two run here.
    Run(2, 0.25f);
    // The first routine ends, hides the screen and runs route 2, the latest.
    EXPECT_FALSE(loading()->activeSelf());
    EXPECT_EQ(log.Count(ELogLevel::Normal, "Showing Ad: Interstitial_Android"), 1);
    EXPECT_TRUE(admob().IsInterstitialReady()) << "route 1 never ran";
    // The ad holds the game, the second screen among it, until it closes.
    for (int frame = 0; frame < 100 && FullScreenAd::IsShowing(); ++frame)
        Run(1, 0.25f);
    EXPECT_FALSE(FullScreenAd::IsShowing());
    EXPECT_EQ(log.Count(ELogLevel::Normal, "Showing Ad: Interstitial_Android"), 1);
    Run(2, 0.25f);
    // The second screen ends now and runs route 2 again, since the index still says 2.
    EXPECT_EQ(log.Count(ELogLevel::Normal, "Showing Ad: Interstitial_Android"), 2);
    Run(1, 0.25f);
    // The placement was used by the first show.
    EXPECT_TRUE(log.Contains(ELogLevel::Normal, "Error showing Ad Unit Interstitial_Android: NOT_READY"));
}

TEST_F(AdsManagerTest, MissingCanvasOrSliderIsReportedOnceAndTheRouteRuns) {
    struct Case {
        bool withCanvas;
        bool withSlider;
        const char* error;
    } cases[] = {{false, false, "Loading canvas is not setup in: Ads"},
                 {true, false, "Loading slider is not found in: Ads"}};
    for (const Case& c : cases) {
        // Dropped before the new engine is made, because assigning make_unique directly would
        // build the second engine while the first was still alive. The facade handle and the log
        // are cleared too, so each case starts afresh.
        engine.reset();
        AdsManager::instance.Reset();
        engine = std::make_unique<Engine>();
        log.Clear();
        ASSERT_TRUE(Start({.loadingBeforeInterstitial = true,
                           .loadingTime = 0.5f,
                           .withCanvas = c.withCanvas,
                           .withSlider = c.withSlider}));
        Run(12, 0.25f);
        manager().ShowLudraInterstitial();
        Run(3, 0.25f);
        // Lets the first ad finish, so the second call meets the same broken set-up with no ad in
        // its way.
        RunSeconds(static_cast<float>(settings.ludraAds.fullScreen.duration) + 0.5f);
        manager().ShowLudraInterstitial();
        Run(3, 0.25f);
        // Counts errors of every kind over both calls: the second must not repeat the message or
        // add another. The two shows below prove that the route ran each time regardless.
        EXPECT_EQ(log.Count(ELogLevel::Error), 1) << c.error;
        EXPECT_TRUE(log.Contains(ELogLevel::Error, c.error));
        EXPECT_EQ(log.Count(ELogLevel::Normal, "Showing Ad: Interstitial_Android"), 2) << c.error;
    }
}

TEST_F(AdsManagerTest, SecondFacadeRemovesItselfWithoutTouchingTheSdks) {
    ASSERT_TRUE(Start());
    Run(12);
    AdsManager* first = AdsManager::instance.Get();
    // Loads a scene with a second facade while the first is still the registered instance.
    ASSERT_TRUE(LoadScene(R"({"objects": [)" + AdsObject({.objectName = "Ads copy"}) + "]}", "next"));
    Run(12);
    EXPECT_EQ(AdsManager::instance.Get(), first);
    EXPECT_NE(Find("Ads"), nullptr);
    EXPECT_EQ(Find("Ads copy"), nullptr);
    // A count of one covers both scenes, so the copy cannot have initialised the network a second
    // time before it was removed.
    EXPECT_EQ(log.Count(ELogLevel::Normal, "Ludra Ads initialization complete."), 1);
    EXPECT_EQ(log.Count(ELogLevel::Normal, "HandleRewardBasedVideoLoaded event received"), 1);
    // The first one keeps serving, also through a loader of the new scene.
    GameObject* buttons = Create("Buttons");
    buttons->AddComponent<AdsLoader>()->ShowLudraInterstitial();
    EXPECT_TRUE(log.Contains(ELogLevel::Normal, "Showing Ad: Interstitial_Android"));
}

TEST_F(AdsManagerTest, LoaderForwardsToTheFacade) {
    // The checks below read both banner views, so this scene is started with banners on.
    ASSERT_TRUE(Start({.useBanners = true}));
    Run(12);
    GameObject* buttons = Create("Buttons");
    auto* loader = buttons->AddComponent<AdsLoader>();
    loader->Show_Banner();
    EXPECT_TRUE(admob().bannerView->isVisible());
    loader->Hide_Banner();
    EXPECT_FALSE(admob().bannerView->isVisible());
    loader->Show_Big_Banner();
    EXPECT_TRUE(admob().bigBannerView->isVisible());
    loader->Hide_Big_Banner();
    EXPECT_FALSE(admob().bigBannerView->isVisible());
    loader->ShowRewardedAd();
    EXPECT_EQ(FullScreenAd::Current().kind, EAdKind::Rewarded);
}

// The windowed game: the ad stays until its close button, which shows after a delay;
// meanwhile nothing the player holds reaches the game.
TEST_F(AdsManagerTest, OverlayClosesThroughItsButtonAndHoldsInputBack) {
    // Otherwise the ad could end on its own and the test would not show that the button closed it.
    FullScreenAd::SetSelfClosing(false);
    settings.mobileAds.fullScreen.closeButtonDelay = 1.0;
    ASSERT_TRUE(Start());
    Run(12);
    InputState* input = Input::state();
    ASSERT_NE(input, nullptr);
    // Locked beforehand, so that the ad has a lock to lift.
    input->cursorLockState(ECursorLockMode::Locked);
    manager().ShowAdmobInterstitial();
    Run(1);
    EXPECT_EQ(Input::cursorLockState(), ECursorLockMode::None) << "the pointer must reach the close button";
    AdOverlay* overlay = Find("Ad Overlay")->GetComponent<AdOverlay>();
    ASSERT_TRUE(overlay->adPanel()->activeSelf());
    EXPECT_FALSE(overlay->closeButton()->activeSelf());
    // Click refuses an object that is not active in the hierarchy, so the console cannot close the
    // ad early either.
    EXPECT_FALSE(UiSystem::Current()->Click("/Ad Overlay/Ad/Close").ok);

    const double gameTime = engine->time().time;
    input->SetKey(Input::KeyCode("W"), true);
    // The key is down in the input state, yet the game's query must still say no while the ad is
    // up.
    Run(2);
    EXPECT_FALSE(Input::GetKey("W"));
    RunSeconds(1.0f);
    // The game stands behind the ad while its overlay counts real time to the close button.
    EXPECT_EQ(engine->time().time, gameTime);
    EXPECT_TRUE(overlay->closeButton()->activeSelf());
    auto click = UiSystem::Current()->Click("/Ad Overlay/Ad/Close");
    EXPECT_TRUE(click.ok) << click.output;
    Run(1);
    EXPECT_FALSE(FullScreenAd::IsShowing());
    EXPECT_FALSE(overlay->adPanel()->activeSelf());
    // Game time stood still during the ad, so the whole difference is the one frame run after the
    // click.
    EXPECT_NEAR(engine->time().time - gameTime, 0.1, 1e-6) << "one ordinary frame after the close";
    // Pressed anew, so the check does not depend on what became of the press made during the ad.
    input->SetKey(Input::KeyCode("W"), true);
    Run(2);
    EXPECT_TRUE(Input::GetKey("W"));
}

// A finger or the mouse on the close button, held for a few frames as a person would:
// let go on it, the ad closes; let go after sliding off it, the ad stays. A finger that
// was down before the ad came up is let go with the game and presses nothing on the ad.
TEST_F(AdsManagerTest, TheCloseButtonTakesATapAndAClick) {
    // The commands carry %X and %Y for the position and may hold several steps split by
    // semicolons. Of the flags, offBeforeLettingGo moves the release away from the button, and
    // downBeforeTheAd starts the touch before the ad exists.
    struct Case {
        const char* name;
        const char* down;
        const char* up;
        bool offBeforeLettingGo;
        bool downBeforeTheAd;
        bool closes;
    };
    const Case cases[] = {
        {"finger", "touch down 1 %X %Y", "touch up 1 %X %Y", false, false, true},
        {"mouse", "mouse pos %X %Y;mouse down 0", "mouse pos %X %Y;mouse up 0", false, false, true},
        {"finger slid off", "touch down 1 %X %Y", "touch up 1 %X %Y", true, false, false},
        {"mouse slid off", "mouse pos %X %Y;mouse down 0", "mouse pos %X %Y;mouse up 0", true, false, false},
        {"finger down before the ad", "touch down 1 %X %Y", "touch up 1 %X %Y", false, true, false},
    };
    FullScreenAd::SetSelfClosing(false);
    settings.mobileAds.fullScreen.closeButtonDelay = 1.0;
    ASSERT_TRUE(Start());
    Run(12);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto run = [](std::string line, glm::vec2 at) {
            // Replaces every placeholder before splitting. The inserted numbers contain no percent
            // sign, so the inner search comes to an end.
            for (const auto& [from, to] : {std::pair{"%X", at.x}, std::pair{"%Y", at.y}})
                for (size_t i; (i = line.find(from)) != std::string::npos;)
                    line.replace(i, 2, std::to_string(to));
            // At (640, 200), "mouse pos %X %Y;mouse down 0" runs as "mouse pos 640.000000
            // 200.000000" and then "mouse down 0". For the last part find returns npos, which min
            // cuts to the line's length; start then passes the end and the loop stops.
            for (size_t start = 0; start <= line.size();) {
                const size_t end = std::min(line.find(';', start), line.size());
                const CommandResult r = Console::Run(line.substr(start, end - start));
                EXPECT_TRUE(r.ok) << r.output;
                start = end + 1;
            }
        };
        const glm::vec2 off(640.0f, 200.0f);
        // This finger goes down while the game still has the input, and one frame lets the game
        // see it.
        if (c.downBeforeTheAd) {
            run(c.down, off);
            Run(1);
        }
        ASSERT_TRUE(FullScreenAd::Begin("Test network", "test-unit", EAdKind::Interstitial, 30.0, 1.0, {}));
        // The where command fails for a hidden object, so the wait must outlast the one-second
        // delay of the close button.
        RunSeconds(1.2f);
        ASSERT_TRUE(FullScreenAd::IsShowing());
        const CommandResult where = Console::Run("where \"/Ad Overlay/Ad/Close\"");
        ASSERT_TRUE(where.ok) << where.output;
        glm::vec2 x;
        // The command prints the centre as two numbers with a space between, in the same pixels
        // that the touch and mouse commands take.
        ASSERT_EQ(std::sscanf(where.output.c_str(), "%f %f", &x.x, &x.y), 2) << where.output;
        if (c.downBeforeTheAd) {
            // The old finger slides onto the button and lifts there. Because its press began
            // before the ad, the lift must not count as a tap.
            run("touch move 1 %X %Y", x);
            Run(3);
        } else {
            run(c.down, x);
            // Held for three frames, so press and release fall in different frames, as with a real
            // tap.
            Run(3);
        }
        run(c.up, c.offBeforeLettingGo ? off : x);
        Run(2);
        EXPECT_EQ(FullScreenAd::IsShowing(), !c.closes);
        // Cases that leave the ad up close it by command, so the next case can begin its own.
        if (FullScreenAd::IsShowing()) {
            ASSERT_TRUE(Console::Run("ads close").ok);
            Run(2);
        }
    }
}

} // namespace
} // namespace fen::test

namespace fen::test {
namespace {

class AdsConsoleTest : public AdsFixture {};

TEST_F(AdsConsoleTest, ConsoleDrivesTheFacadeAndTheReportShowsIt) {
    FullScreenAd::SetSelfClosing(false);
    settings.mobileAds.fullScreen.closeButtonDelay = 1.0;
    ASSERT_TRUE(Start());
    // The command needs an argument, so on its own it is refused.
    EXPECT_FALSE(Console::Run("ads").ok);
    Run(12);
    EXPECT_FALSE(Console::Run("ads close").ok) << "nothing is showing";
    // Kept as a baseline, so the final check compares the count with its earlier value instead of
    // assuming zero.
    const int rewardsBefore = Report::Build(*engine)["ads"]["rewards"];
    ASSERT_TRUE(Console::Run("ads rewarded").ok);
    // The console obeys the same delay as the player: closing is refused until the button is up,
    // and allowed after the 1.2 seconds below.
    EXPECT_FALSE(Console::Run("ads close").ok) << "no close button yet";
    RunSeconds(1.2f);
    nlohmann::json status = Report::Build(*engine)["ads"];
    EXPECT_EQ(status["showing"], true);
    EXPECT_EQ(status["kind"], "rewarded");
    EXPECT_EQ(status["closeButton"], true);
    EXPECT_TRUE(Console::Run("ads close").ok);
    Run(2);
    // The report is a snapshot, so it has to be built again to see the closed ad.
    status = Report::Build(*engine)["ads"];
    EXPECT_EQ(status["showing"], false);
    // An ad closed early still counts as shown, while the reward count stays where it was.
    EXPECT_EQ(status["shown"], 1);
    EXPECT_EQ(status["rewards"], rewardsBefore) << "closed before the end";
}

} // namespace
} // namespace fen::test
