#include "GameFixture.h"

#include "hunt/MoveOnPointScript.h"
#include "hunt/TimerScript.h"
#include "hunt/editFollowPath.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Prefs.h"
#include "platform/core/Transform.h"

#include <algorithm>

namespace hunt::test {
namespace {

class HuntFlowTest : public GameFixture {};

TEST_F(HuntFlowTest, SplashMenuHuntWinAndBackToTheMenu) {
    ASSERT_TRUE(engine->scenes().LoadNow("splash"));
    Seconds(2.9f);
    EXPECT_EQ(engine->scenes().activeScene(), "splash");
    Seconds(0.2f);
    ASSERT_EQ(engine->scenes().activeScene(), "MainManue");
    Seconds(0.2f);

    nlohmann::json menu = Game();
    EXPECT_EQ(menu["coinText"], "0");
    // Checked against the hunting scene's levels once it has loaded.
    ASSERT_GE(menu["levelButtons"].size(), 2u);
    EXPECT_EQ(menu["levelButtons"][0]["interactable"], true);
    EXPECT_EQ(menu["levelButtons"][1]["interactable"], false);
    EXPECT_EQ(menu["levelButtons"][1]["lockShown"], true);
    EXPECT_EQ(menu["panels"]["mainManue"], true);

    Do("click /Canvas/mainManue/Play");
    Step();
    Do("click /Canvas/duckSelection/Area1");
    Step();
    Do("click /Canvas/gunSelection/Gun2");
    Step();
    // The gun is readied behind a short bar before the levels show.
    EXPECT_EQ(Game()["panels"]["LevelSelection"], false);
    Seconds(1.2f);
    EXPECT_EQ(Game()["panels"]["LevelSelection"], true);
    EXPECT_EQ(Game()["panels"]["gunSelection"], false);
    // A locked level does not start.
    EXPECT_FALSE(fen::Console::Run("click /Canvas/LevelSelection/Grid/Level2").ok);
    Do("click /Canvas/LevelSelection/Grid/Level1");
    Step();
    EXPECT_EQ(Game()["panels"]["startGameBg"], true);
    // The second gun is slot 1: the menu stores the slot before it.
    EXPECT_EQ(gameUiManager::currentSelectGun, 0);
    Do("click /Canvas/startGameBg/Start");
    Seconds(2.0f);
    EXPECT_EQ(engine->scenes().activeScene(), "MainManue");
    // The interstitial asked for one second into the loading is up; the loading waits behind it.
    EXPECT_TRUE(fen::FullScreenAd::IsShowing());
    for (int frame = 0; frame < 600 && fen::FullScreenAd::IsShowing(); ++frame)
        Step(1, 1.0f / 30.0f);
    EXPECT_EQ(engine->scenes().activeScene(), "MainManue");
    Seconds(1.7f);
    ASSERT_EQ(engine->scenes().activeScene(), "fenlow");
    Seconds(0.5f);

    // A level button for every level of the area with the most.
    const std::vector<size_t> levels = LevelsPerArea();
    ASSERT_FALSE(levels.empty());
    EXPECT_EQ(menu["levelButtons"].size(), *std::max_element(levels.begin(), levels.end()));

    nlohmann::json hunt = Game();
    EXPECT_EQ(hunt["area"], 0);
    EXPECT_EQ(hunt["level"], 0);
    EXPECT_EQ(hunt["gun"], 0);
    EXPECT_EQ(hunt["hunter"]["weapon"], "Rifle");
    EXPECT_EQ(hunt["state"], "PLAYING");
    const int target = hunt["target"];
    EXPECT_EQ(target, 3);
    EXPECT_EQ(hunt["liveDucks"], target);
    EXPECT_EQ(hunt["killText"], "0 / 3");
    EXPECT_EQ(hunt["timerText"].get<std::string>().substr(0, 4), "01:2");

    // Every duck follows a path of the chosen area and is on its way.
    std::vector<glm::vec3> before;
    for (MoveOnPointScript* duck : engine->FindObjectsOfType<MoveOnPointScript>()) {
        ASSERT_NE(duck->pathToFollow.Get(), nullptr);
        EXPECT_TRUE(duck->pathToFollow.Get()->transform().IsChildOf(Find("HomeLake/Paths")->transform()));
        before.push_back(duck->transform().position());
    }
    Seconds(1.0f);
    size_t i = 0;
    for (MoveOnPointScript* duck : engine->FindObjectsOfType<MoveOnPointScript>())
        EXPECT_GT(glm::length(duck->transform().position() - before[i++]), 1.0f);

    Do("hunt kill 2");
    EXPECT_EQ(Game()["state"], "PLAYING");
    Do("hunt kill 1");
    hunt = Game();
    EXPECT_EQ(hunt["state"], "WIN");
    EXPECT_EQ(hunt["kills"], 3);
    EXPECT_EQ(hunt["coinsShown"], 300);
    EXPECT_EQ(hunt["coinsStored"], 300);
    EXPECT_EQ(fen::Prefs::GetInt("Level1"), 1);
    EXPECT_EQ(hunt["panels"]["gameWin"], false);
    Seconds(1.6f);
    hunt = Game();
    EXPECT_EQ(hunt["panels"]["gameWin"], true);
    EXPECT_EQ(hunt["liveDucks"], 0);

    Do("click /HUD/gameWin/Home");
    Seconds(0.5f);
    ASSERT_EQ(engine->scenes().activeScene(), "MainManue");
    Seconds(0.2f);
    menu = Game();
    EXPECT_EQ(menu["coinText"], "300");
    EXPECT_EQ(menu["levelButtons"][1]["interactable"], true);
    EXPECT_EQ(menu["levelButtons"][1]["lockShown"], false);
    EXPECT_EQ(menu["levelButtons"][2]["interactable"], false);
}

// On a phone the game is suspended while a full-screen ad is in front. The interstitial
// asked for one second into the loading screen must not eat the level's countdown: while
// it shows nothing of the game runs, and the level starts once it has closed.
TEST_F(HuntFlowTest, TheLoadingInterstitialHoldsTheGameWhileItShows) {
    ASSERT_TRUE(engine->scenes().LoadNow("splash"));
    Seconds(3.2f);
    ASSERT_EQ(engine->scenes().activeScene(), "MainManue");
    Seconds(0.2f);
    for (const char* click : {"/Canvas/mainManue/Play", "/Canvas/duckSelection/Area1", "/Canvas/gunSelection/Gun1"}) {
        Do(std::string("click ") + click);
        Step();
    }
    Seconds(1.2f);
    Do("click /Canvas/LevelSelection/Grid/Level1");
    Step();
    const int shownBefore = fen::FullScreenAd::shownCount();
    Do("click /Canvas/startGameBg/Start");

    const float dt = 1.0f / 30.0f;
    int adFrames = 0, huntFramesAfterAd = 0, timeBehindAd = 0, countdownBehindAd = 0;
    bool adSeen = false;
    for (int frame = 0; frame < 600 && huntFramesAfterAd < 60; ++frame) {
        const double gameTime = engine->time().time;
        const bool adBefore = fen::FullScreenAd::IsShowing();
        const TimerScript* timer = engine->FindObjectOfType<TimerScript>();
        const float remaining = timer ? timer->remainingTime : 0.0f;
        Step(1, dt);
        const bool adAfter = fen::FullScreenAd::IsShowing();
        adSeen = adSeen || adAfter;
        if (adBefore && adAfter) {
            // A frame that began and ended behind the ad.
            ++adFrames;
            timeBehindAd += engine->time().time != gameTime;
            countdownBehindAd += timer && timer->remainingTime != remaining;
        }
        if (adSeen && !adAfter && engine->scenes().activeScene() == "fenlow")
            ++huntFramesAfterAd;
    }
    ASSERT_TRUE(adSeen) << "the loading screen shows an interstitial";
    EXPECT_EQ(fen::FullScreenAd::shownCount(), shownBefore + 1);
    EXPECT_GT(adFrames, 30);
    EXPECT_EQ(timeBehindAd, 0) << "frames behind the ad in which game time passed";
    EXPECT_EQ(countdownBehindAd, 0) << "frames behind the ad in which the countdown ran";
    ASSERT_EQ(engine->scenes().activeScene(), "fenlow");
    // The level's clock: its start time less the time played in it, not a second more.
    const TimerScript* timer = engine->FindObjectOfType<TimerScript>();
    ASSERT_NE(timer, nullptr);
    EXPECT_NEAR(timer->remainingTime, static_cast<float>(timer->startTime) - fen::Time::timeSinceLevelLoad(), 1e-3f);
    EXPECT_NEAR(fen::Time::timeSinceLevelLoad(), 60 * dt, 2 * dt);
    // Real time went on behind the ad.
    EXPECT_GT(engine->time().unscaledTime - engine->time().time, adFrames * dt - 1e-3);
}

// The music object is kept from the splash on; the copies in later scenes must not start
// their own music, not even for the frame before they go.
TEST_F(HuntFlowTest, TheMusicPlaysOnceAcrossSceneChanges) {
    fen::AudioSystem* audio = engine->GetSystem<fen::AudioSystem>();
    ASSERT_NE(audio, nullptr);
    ASSERT_TRUE(engine->scenes().LoadNow("splash"));
    Step();
    EXPECT_EQ(audio->mixer().ActiveVoices(), 1);
    for (const char* scene : {"MainManue", "fenlow", "MainManue"}) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(engine->scenes().LoadNow(scene));
        EXPECT_EQ(audio->mixer().ActiveVoices(), 1);
        Step();
        EXPECT_EQ(audio->mixer().ActiveVoices(), 1);
    }
}

} // namespace
} // namespace hunt::test
