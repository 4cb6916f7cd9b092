/*
 * Runs the loading panel and the surviving Instance object through scene loads with hand-picked
 * frame times. The loading tests build a scene whose panel starts inactive, step once with zero
 * time, activate the panel, then step on and read the bar, the panels, the pending load or the ad
 * canvas. The ad and Instance singletons are static, so the fixture clears them before and after a
 * test.
 */
#include "ads/AdsManager.h"
#include "ads/AdsTypes.h"
#include "menus/Instance.h"
#include "menus/MenuTypes.h"
#include "menus/loadingManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/services/AdsSdk.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSystem.h"
#include "support/SceneFixture.h"
#include "support/TempContentRoot.h"

#include <cmath>
#include <optional>

namespace {

class SceneFlowTest : public fen::test::SceneFixture {
protected:
    SceneFlowTest() {
        fen::RegisterUiTypes();
        fen::RegisterAdsTypes();
        RegisterMenuTypes();
        AdsManager::instance.Reset();
        Instance::instance.Reset();
        // Raises the limit on a frame's time well above the longest step used here, 2 s, so that
        // long steps count in full.
        fen::Time::maximumDeltaTime(100.0f);
    }
    ~SceneFlowTest() override {
        // The engine is destroyed while the content folder and the ad SDK still exist, since its
        // scenes and components may use them until then.
        engine.reset();
        m_Content.reset();
        fen::AdsSdk::Shutdown();
        AdsManager::instance.Reset();
        Instance::instance.Reset();
    }

    // A loading panel (inactive until started) over a bar, two menu panels and an ad
    // facade whose loading canvas shows each interstitial request.
    std::string LoadingScene(float loadingTime, bool panelMode, bool ad) {
        // The time goes in through std::to_string, so 0.5 becomes 0.500000, still a valid JSON
        // number. panelMode chooses between swapping panels and loading scene number 2.
        return R"({"objects": [
            {"name": "Ads", "components": [{"type": "AdsManager", "settingsAsset": "", "LoadingBeforeInterstitial": true, "loadingTime": 1000,
              "loadingCanvas": "@Ads/Canvas"}], "children": [{"name": "Canvas", "active": false, "children": [{"name": "Panel",
              "children": [{"name": "Bar", "components": [{"type": "RectTransform"}, {"type": "Slider"}]}]}]}]},
            {"name": "Previous"}, {"name": "Next", "active": false},
            {"name": "Bar", "components": [{"type": "RectTransform"}, {"type": "Slider"}]},
            {"name": "Loading", "active": false, "components": [{"type": "loadingManager", "LoadingTime": )" +
               std::to_string(loadingTime) + R"(, "loadingSlider": "@Bar", "NextScen": 2, "IsNextPanel": )" +
               (panelMode ? "true" : "false") +
               R"(, "NextPanal": "@Next", "PreviousPanal": "@Previous", "showAd_int": )" + (ad ? "true" : "false") +
               "}]}]}";
    }
    // A content root holding only a tiny "fenlow" scene, so a load can complete.
    void UseTinyContent() {
        // Scene number 2 resolves to "fenlow", so the file must carry that name for the load to
        // find it.
        m_Content.emplace("flow");
        m_Content->Write("scenes/fenlow.json", R"({"objects": [{"name": "Hunt"}]})");
    }
    std::optional<fen::test::TempContentRoot> m_Content;

    // Loading is looked up while inactive as well, so Find has to return inactive objects.
    loadingManager* loading() { return Find("Loading")->GetComponent<loadingManager>(); }
    // The ad canvas holds a deeper object also called Bar; the value wanted is that of the root
    // one, which loadingSlider points to.
    float Bar() { return Find("Bar")->GetComponent<fen::Slider>()->value(); }
    // Reads and clears in one go, so the next call reports only requests made since this one. Two
    // requests between calls would look like one.
    bool TakeInterstitialRequest() {
        fen::GameObject* canvas = Find("Ads/Canvas");
        bool shown = canvas->activeSelf();
        canvas->SetActive(false);
        return shown;
    }
};

TEST_F(SceneFlowTest, TheBarRisesInFrameStepsAndTheLoadBeginsOnceTheTimeHasGathered) {
    UseTinyContent();
    ASSERT_TRUE(LoadScene(LoadingScene(2.0f, false, false)));
    Step(1, 0.0f);
    Find("Loading")->SetActive(true);
    const float dt = 1.0f / 64.0f; // exact in binary, so 128 frames make 2 s
    std::vector<float> bars;
    // The bar shows the time gathered before the current frame is added: frame n shows n / 128, so
    // the first gives 0 and the last 127/128. That last frame brings the total to 128/64 = 2 s and
    // starts the load.
    for (int frame = 0; frame < 128; ++frame) {
        Step(1, dt);
        bars.push_back(Bar());
        if (frame < 127) {
            EXPECT_FALSE(engine->scenes().pending()) << frame;
        }
    }
    EXPECT_FLOAT_EQ(bars[0], 0.0f);
    EXPECT_NEAR(bars[1] - bars[0], dt / 2.0f, 1e-6f);
    EXPECT_NEAR(bars.back(), 127.0f / 128.0f, 1e-6f);
    EXPECT_TRUE(loading()->isLoading);
    EXPECT_TRUE(engine->scenes().pending());
    // The load is only pending so far; a few more frames let it finish and make the new scene
    // active.
    Step(5, dt);
    EXPECT_EQ(engine->scenes().activeScene(), "fenlow");
    EXPECT_NE(Find("Hunt"), nullptr);
}

TEST_F(SceneFlowTest, ALoadingTimeOfZeroShowsAnEmptyBar) {
    ASSERT_TRUE(LoadScene(LoadingScene(0.0f, true, false)));
    Step(1, 0.0f);
    Find("Loading")->SetActive(true);
    // No time gathered over a loading time of zero would be 0/0, which is NaN. The bar must read 0
    // instead, and the panel still finishes at once.
    Step(1, 0.0f);
    EXPECT_FALSE(std::isnan(Bar()));
    EXPECT_EQ(Bar(), 0.0f);
    EXPECT_TRUE(Find("Next")->activeSelf());
}

TEST_F(SceneFlowTest, PanelModeSwapsThePanelsAndLoadsNothing) {
    ASSERT_TRUE(LoadScene(LoadingScene(0.5f, true, false)));
    Step(1, 0.0f);
    Find("Loading")->SetActive(true);
    // 40 frames of 1/60 s make about 0.67 s, past the 0.5 s loading time.
    Step(40, 1.0f / 60.0f);
    EXPECT_TRUE(Find("Next")->activeSelf());
    EXPECT_FALSE(Find("Previous")->activeSelf());
    EXPECT_FALSE(Find("Loading")->activeSelf());
    EXPECT_FALSE(engine->scenes().pending());
}

TEST_F(SceneFlowTest, TheInterstitialIsRequestedOneSecondAfterEachEnable) {
    ASSERT_TRUE(LoadScene(LoadingScene(5.0f, true, true)));
    Step(1, 0.0f);
    Find("Loading")->SetActive(true);
    Step(1, 0.5f);
    EXPECT_FALSE(TakeInterstitialRequest());
    EXPECT_NEAR(loading()->CurrentTime, 0.5f, 1e-6f);
    // Shown again: counts from 0 and schedules another request.
    Find("Loading")->SetActive(false);
    // The first request is due at 1.0 s. This second enable happens at 0.5 s, so its request is
    // due at 1.5 s. Hiding the panel does not cancel the first, so the next two half-second steps
    // find one request apiece and the final 2 s find none. The total of 3.5 s stays below the 5 s
    // loading time.
    Find("Loading")->SetActive(true);
    EXPECT_EQ(loading()->CurrentTime, 0.0f);
    Step(1, 0.5f);
    EXPECT_TRUE(TakeInterstitialRequest());
    Step(1, 0.5f);
    EXPECT_TRUE(TakeInterstitialRequest());
    Step(1, 2.0f);
    EXPECT_FALSE(TakeInterstitialRequest());
}

TEST_F(SceneFlowTest, WithoutTheAdFlagNoInterstitialIsRequested) {
    ASSERT_TRUE(LoadScene(LoadingScene(5.0f, true, false)));
    Step(1, 0.0f);
    Find("Loading")->SetActive(true);
    // Three seconds pass the one-second mark without reaching the 5 s loading time.
    Step(3, 1.0f);
    EXPECT_FALSE(TakeInterstitialRequest());
}

TEST_F(SceneFlowTest, TheFirstInstanceSurvivesAndLaterCopiesRemoveThemselves) {
    const std::string scene = R"({"objects": [{"name": "Keeper", "components": [{"type": "Instance"}]}]})";
    ASSERT_TRUE(LoadScene(scene, "one"));
    Step();
    Instance* first = Instance::instance.Get();
    // Without this stop, two null pointers would compare equal further down.
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(LoadScene(scene, "two"));
    Step();
    // The same pointer shows that the first object outlived the scene change; the count of one
    // shows that the second scene's copy is gone.
    EXPECT_EQ(Instance::instance.Get(), first);
    int keepers = 0;
    for (fen::GameObject* root : engine->RootObjects())
        keepers += root->name() == "Keeper";
    EXPECT_EQ(keepers, 1);
}

} // namespace
