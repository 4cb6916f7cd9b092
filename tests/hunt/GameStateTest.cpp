/*
 * Tests the level's rules on a hunt built in code: the countdown, the win and the loss, the coins,
 * the pause and the HUD's exits. A test loads a small level through Start, moves time on with Step
 * and reports duck deaths with Kill, then reads the game state, the HUD texts and panels, and the
 * stored preferences. Level choice, time scale and preferences are reached statically, so the
 * order of setting them, loading and stepping matters.
 */
#include "HuntFixture.h"
#include "support/TempContentRoot.h"

#include "platform/core/Scenes.h"

namespace hunt::test {
namespace {

class GameStateTest : public HuntFixture {
protected:
    // Each entry of levels is the number of ducks in one level of area 0, picked by
    // currentSelectedLevel. Returns false when the hunt does not load, so callers wrap it in
    // ASSERT_TRUE.
    bool Start(int startTime = 90, std::vector<float> levels = {3}, bool withAds = true) {
        HuntSetup setup;
        setup.startTime = startTime;
        setup.areas[0].levels = std::move(levels);
        setup.withAds = withAds;
        if (!LoadHunt(setup))
            return false;
        // One frame of zero length lets the level begin without using up the countdown, so the
        // times stepped afterwards count from the full startTime.
        Step(1, 0.0f);
        return true;
    }
    // Calls the death handler directly, without a shot or damage. The list is fetched anew for
    // each kill because a killed duck must not be picked twice. A failed ASSERT leaves only this
    // helper, not the calling test.
    void Kill(int n) {
        for (int i = 0; i < n; ++i) {
            auto live = ducks();
            ASSERT_FALSE(live.empty());
            live.front()->OnDuckDeath();
        }
    }
};

struct CountdownCase {
    int startTime;
    float played;
    const char* text;
};

TEST_F(GameStateTest, CountdownShowsWholeMinutesAndSeconds) {
    // Fractions of a second are cut off: 90 less one frame is about 89.98 and reads 01:29, and 90
    // less 30.5 is 59.5 and reads 00:59. Minutes do not wrap into hours, so 6060 gives 100:59, and
    // a start of zero stays at 00:00 instead of going negative.
    const CountdownCase cases[] = {
        {90, 1.0f / 60.0f, "01:29"}, {600, 1.0f / 60.0f, "09:59"}, {6060, 1.0f / 60.0f, "100:59"},
        {90, 30.5f, "00:59"},        {0, 1.0f / 60.0f, "00:00"},
    };
    for (const CountdownCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.startTime) + " after " + std::to_string(c.played));
        Fresh();
        ASSERT_TRUE(Start(c.startTime));
        Step(1, c.played);
        EXPECT_EQ(TextAt("HUD/Timer"), c.text);
    }
}

TEST_F(GameStateTest, TimeRunningOutLosesAndShowsTheLosePanelHalfASecondLater) {
    ASSERT_TRUE(Start(90));
    // 89 of the 90 seconds are used up, so the level is still open with one second left; the next
    // step brings it to exactly zero.
    Step(89, 1.0f);
    EXPECT_EQ(game()->currentGameState(), GameState::PLAYING);
    Step(1, 1.0f);
    EXPECT_EQ(game()->currentGameState(), GameState::LOSE);
    EXPECT_EQ(TextAt("HUD/Timer"), "00:00");
    // Two quarter seconds bracket the delay: the panel is still hidden at 0.25 and visible at 0.5.
    Step(1, 0.25f);
    EXPECT_FALSE(Shown("HUD/Lose"));
    Step(1, 0.25f);
    EXPECT_TRUE(Shown("HUD/Lose"));
    // The countdown stands still once the level has ended; nothing is unlocked.
    Step(10, 1.0f);
    EXPECT_EQ(TextAt("HUD/Timer"), "00:00");
    EXPECT_EQ(fen::Prefs::GetInt("Level1"), 0);
}

TEST_F(GameStateTest, StartTimeZeroLosesInTheFirstFrame) {
    ASSERT_TRUE(Start(0));
    Step(1, 1.0f / 60.0f);
    EXPECT_EQ(game()->currentGameState(), GameState::LOSE);
}

TEST_F(GameStateTest, TheWinStoresTheUnlockAtOnceAndShowsThePanelAfterTheDelay) {
    // Index 2 picks the third entry of the levels, three ducks, and its win is stored under
    // "Level3": the key's number is the index plus one.
    gameUiManager::currentSelectedLevel = 2;
    ASSERT_TRUE(Start(90, {1, 1, 3}));
    Kill(3);
    // No frame has run since the last kill, so both the result and the unlock must be set within
    // the death call itself.
    EXPECT_EQ(game()->currentGameState(), GameState::WIN);
    EXPECT_EQ(fen::Prefs::GetInt("Level3"), 1);
    // The win panel's delay lies above 1.0 and at most 1.5 seconds. Three kills at 100 coins each
    // give the 300 shown.
    Step(1, 1.0f);
    EXPECT_FALSE(Shown("HUD/Win"));
    Step(1, 0.5f);
    EXPECT_TRUE(Shown("HUD/Win"));
    EXPECT_EQ(TextAt("HUD/Win/Kills"), "3 / 3");
    EXPECT_EQ(TextAt("HUD/Win/Coins"), "300");
    EXPECT_EQ(TextAt("HUD/Win/Objective"), "300");
}

TEST_F(GameStateTest, HaltedTimeDuringTheWinDelayHoldsThePanelButKeepsTheUnlock) {
    ASSERT_TRUE(Start(90, {2}));
    Kill(2);
    fen::Time::timeScale(0.0f);
    // Two seconds of frames would outlast the delay if it ignored the time scale. The panel stays
    // hidden, so the delay runs on scaled time, while the unlock was already written at the kill.
    Step(120, 1.0f / 60.0f);
    EXPECT_FALSE(Shown("HUD/Win"));
    EXPECT_EQ(fen::Prefs::GetInt("Level1"), 1);
    fen::Time::timeScale(1.0f);
    // 100 frames are about 1.67 seconds, just past the delay once time runs again.
    Step(100, 1.0f / 60.0f);
    EXPECT_TRUE(Shown("HUD/Win"));
}

// The result panels are modal: once won or lost, the pause no longer opens over them.
TEST_F(GameStateTest, ThePauseButtonStopsOnceTheLevelHasAResult) {
    struct Case {
        const char* name;
        GameState result;
        bool pauses;
    };
    const Case cases[] = {
        {"playing", GameState::PLAYING, true},
        {"won", GameState::WIN, false},
        {"lost", GameState::LOSE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        ASSERT_TRUE(Start(90, {5}));
        // Start already leaves the level in PLAYING, so only the two results are set by hand.
        if (c.result != GameState::PLAYING)
            game()->currentGameState(c.result);
        hud()->pausePanel_show();
        EXPECT_EQ(Shown("HUD/Pause"), c.pauses);
        EXPECT_EQ(fen::Time::timeScale(), c.pauses ? 0.0f : 1.0f);
        // The time scale is global; the case that pauses would otherwise leave it at zero.
        fen::Time::timeScale(1.0f);
    }
}

TEST_F(GameStateTest, AResultOnceReachedStays) {
    struct Case {
        const char* name;
        GameState first, second;
        bool winPanel, losePanel;
    };
    const Case cases[] = {
        {"win after loss", GameState::LOSE, GameState::WIN, false, true},
        {"loss after win", GameState::WIN, GameState::LOSE, true, false},
        {"win twice", GameState::WIN, GameState::WIN, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        ASSERT_TRUE(Start(90, {5}));
        game()->currentGameState(c.first);
        game()->currentGameState(c.second);
        EXPECT_EQ(game()->currentGameState(), c.first);
        // Two seconds outlast both panel delays, so a panel wrongly queued by the second result
        // would show up here as well.
        Step(1, 2.0f);
        EXPECT_EQ(Shown("HUD/Win"), c.winPanel);
        EXPECT_EQ(Shown("HUD/Lose"), c.losePanel);
        // The unlock follows the first result: a win after a loss stores nothing, and a loss after
        // a win does not take it back.
        EXPECT_EQ(fen::Prefs::GetInt("Level1"), c.winPanel ? 1 : 0);
    }
}

TEST_F(GameStateTest, KillsAfterTheLossStillStoreTheirCoins) {
    ASSERT_TRUE(Start(1, {4}));
    Step(1, 1.0f);
    ASSERT_EQ(game()->currentGameState(), GameState::LOSE);
    // Set after the loss, so the four later kills alone raise it: 10 + 4 * 100 = 410. Reaching the
    // kill target now changes neither the result nor the unlock.
    fen::Prefs::SetInt("Coins", 10);
    Kill(4);
    EXPECT_EQ(game()->currentGameState(), GameState::LOSE);
    EXPECT_EQ(fen::Prefs::GetInt("Coins"), 410);
    EXPECT_EQ(fen::Prefs::GetInt("Level1"), 0);
}

TEST_F(GameStateTest, KillCounterShowsTheTargetAndTheLastKillWins) {
    ASSERT_TRUE(Start(90, {10}));
    EXPECT_EQ(TextAt("HUD/Kills"), "0 / 10");
    // The coin texts keep the scene's text until the first kill.
    EXPECT_EQ(TextAt("HUD/Coins"), "--");
    Kill(9);
    EXPECT_EQ(game()->currentGameState(), GameState::PLAYING);
    Kill(1);
    EXPECT_EQ(TextAt("HUD/Kills"), "10 / 10");
    EXPECT_EQ(game()->currentGameState(), GameState::WIN);
}

// There is no kill to trigger the check against the target, so the win has to come from the
// level's start, within Start's zero-length frame.
TEST_F(GameStateTest, ALevelWithoutDucksIsWonAtTheStart) {
    ASSERT_TRUE(Start(90, {0}));
    EXPECT_EQ(game()->currentGameState(), GameState::WIN);
    EXPECT_EQ(TextAt("HUD/Kills"), "0 / 0");
}

TEST_F(GameStateTest, StoredCoinsGrowByExactlyTheCoinsEarned) {
    fen::Prefs::SetInt("Coins", 1000);
    ASSERT_TRUE(Start(90, {5}));
    Kill(3);
    // The HUD counts this level's coins only, while the stored total adds them to what was there:
    // 1000 + 300 = 1300.
    EXPECT_EQ(TextAt("HUD/Coins"), "300");
    EXPECT_EQ(fen::Prefs::GetInt("Coins"), 1300);
}

TEST_F(GameStateTest, PauseHaltsTheLevelAndAsksForOneInterstitial) {
    ASSERT_TRUE(Start(90));
    Step(1, 1.0f);
    const std::string shown = TextAt("HUD/Timer");
    hud()->pausePanel_show();
    EXPECT_EQ(fen::Time::timeScale(), 0.0f);
    EXPECT_TRUE(Shown("HUD/Pause"));
    EXPECT_TRUE(TakeInterstitialRequest());
    Step(60, 1.0f / 60.0f);
    EXPECT_EQ(TextAt("HUD/Timer"), shown);
    EXPECT_EQ(game()->currentGameState(), GameState::PLAYING);
    // The pause's request was already taken above, so a request found here would mean the paused
    // frames had asked again.
    EXPECT_FALSE(TakeInterstitialRequest());
    hud()->pausePanel_Off();
    EXPECT_EQ(fen::Time::timeScale(), 1.0f);
    EXPECT_FALSE(Shown("HUD/Pause"));
}

TEST_F(GameStateTest, WithoutAnAdFacadeThePauseIsReportedAndStillPauses) {
    ASSERT_TRUE(Start(90, {3}, false));
    hud()->pausePanel_show();
    EXPECT_TRUE(log.Contains(fen::ELogLevel::Error, "No ad facade for the interstitial in: HUD"));
    EXPECT_EQ(fen::Time::timeScale(), 0.0f);
    EXPECT_TRUE(Shown("HUD/Pause"));
}

// The exits load scenes by name: a content root with two tiny scenes lets the loads finish.
class HudExitTest : public GameStateTest {
protected:
    HudExitTest() {
        m_Root.Write("scenes/MainManue.json", R"({"objects": [{"name": "MenuMarker"}]})");
        m_Root.Write("scenes/fenlow.json", R"({"objects": [{"name": "HuntMarker"}]})");
    }
    // The engine goes before the root it loaded from is put back.
    ~HudExitTest() override { engine.reset(); }
    // This member is destroyed right after the destructor's body, but the engine belongs to a base
    // class and would outlive it; hence the explicit reset there.
    fen::test::TempContentRoot m_Root{"exits"};
};

TEST_F(HudExitTest, ExitsLoadTheirSceneResetTheTimeScaleAndOnlyNextShowsAnAd) {
    struct Case {
        const char* name;
        void (gameplayUiManager::*exit)();
        const char* scene;
        const char* marker;
        bool interstitial;
    };
    const Case cases[] = {
        {"home", &gameplayUiManager::Home_Function, "MainManue", "MenuMarker", false},
        {"replay", &gameplayUiManager::Replay_fun, "fenlow", "HuntMarker", false},
        {"next", &gameplayUiManager::Selection_Next_panel_open, "MainManue", "MenuMarker", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        gameUiManager::currentSelectedArea = 0;
        gameUiManager::currentSelectedLevel = 1;
        ASSERT_TRUE(Start(90, {2, 2}));
        // Pausing first sets the time scale to zero, so the exit has something to reset. The
        // pause's own ad request is taken next, leaving only the exit's to be seen.
        hud()->pausePanel_show();
        ASSERT_TRUE(TakeInterstitialRequest());
        (hud()->*c.exit)();
        EXPECT_EQ(fen::Time::timeScale(), 1.0f);
        // The old scene is still shown while the load runs: the request comes from it.
        EXPECT_EQ(TakeInterstitialRequest(), c.interstitial);
        // The exits only start the load; these frames let it finish before the active scene and
        // its marker are looked up.
        Step(3);
        EXPECT_EQ(engine->scenes().activeScene(), c.scene);
        EXPECT_NE(Find(c.marker), nullptr);
        // The "next" exit must leave the chosen level alone too: it goes back to the menu scene
        // with index 1 unchanged.
        EXPECT_EQ(gameUiManager::currentSelectedLevel, 1);
    }
}

} // namespace
} // namespace hunt::test
