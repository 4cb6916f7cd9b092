// The one pause of the hunt: the kit's Pause action and the game's II button open the same
// pause (the kit's menu with the game's Resume, Replay and Home), and however it was begun
// it ends as a whole, whichever way it is ended.
#include "GameFixture.h"

#include "hunt/GamePlay.h"
#include "hunt/MainController.h"
#include "hunt/gameplayUiManager.h"
#include "kit/input/InputSettings.h"
#include "kit/input/KVNInputManager.h"
#include "kit/menu/MenuElements.h"
#include "platform/input/Input.h"
#include "platform/services/FullScreenAd.h"

namespace hunt::test {
namespace {

class HuntPauseTest : public GameFixture {
protected:
    HuntPauseTest() { Korvane::InputSettings::Unload(); }
    ~HuntPauseTest() override { Korvane::InputSettings::Unload(); }

    void StartHunt() {
        gameUiManager::currentSelectGun = -1;
        ASSERT_TRUE(engine->scenes().LoadNow("fenlow"));
        Seconds(0.2f);
        ASSERT_NE(Manager(), nullptr);
        ASSERT_NE(Menu(), nullptr);
        EXPECT_EQ(Menu()->input(), Manager()) << "the scene's menu, the one with the game's buttons";
        // Every pause's interstitial may show (none is capped), once the first has loaded.
        ASSERT_NE(AdsManager::instance.Get(), nullptr);
        AdsManager::instance.Get()->interstitialMinInterval = 0.0f;
        Seconds(2.0f);
    }
    Korvane::KVNInputManager* Manager() {
        MainController* c = MainController::instance.Get();
        fen::GameObject* p = c ? c->mainCharacter.Get() : nullptr;
        return p ? p->GetComponent<Korvane::KVNInputManager>() : nullptr;
    }
    Korvane::MenuElements* Menu() { return engine->FindObjectOfType<Korvane::MenuElements>(true); }
    bool PanelShown() { return Game()["panels"]["PausePanel"].get<bool>(); }
    void Escape() {
        Do("key down Escape");
        Step();
        Do("key up Escape");
        Step();
    }
    // The interstitial asked for by the pause holds the game until it closes by itself.
    void PastTheAd() {
        for (int i = 0; i < 2000 && fen::FullScreenAd::IsShowing(); ++i)
            Step();
        ASSERT_FALSE(fen::FullScreenAd::IsShowing());
        Step();
    }
    void ExpectPaused(const std::string& how) {
        SCOPED_TRACE(how);
        EXPECT_TRUE(Manager()->gameIsPaused());
        EXPECT_EQ(fen::Time::timeScale(), 0.0f);
        EXPECT_TRUE(Menu()->gameObject().activeSelf());
        EXPECT_TRUE(PanelShown());
        EXPECT_EQ(fen::Input::cursorLockState(), fen::ECursorLockMode::None);
    }
    void ExpectRunning(const std::string& how) {
        SCOPED_TRACE(how);
        Step();
        EXPECT_FALSE(Manager()->gameIsPaused());
        EXPECT_EQ(fen::Time::timeScale(), 1.0f);
        EXPECT_FALSE(Menu()->gameObject().activeSelf());
        EXPECT_FALSE(PanelShown());
        EXPECT_EQ(fen::Input::cursorLockState(), fen::ECursorLockMode::Locked);
        // The input steps run again: a look reaches the manager.
        Do("axis Gamepad Right X 1");
        Step();
        EXPECT_NEAR(Manager()->lookHorizontal(), 1.0f, 1e-4f);
        Do("axis Gamepad Right X 0");
        Step();
    }
};

TEST_F(HuntPauseTest, EitherPauseOpensTheMenuAndEitherResumeEndsIt) {
    StartHunt();
    struct Case {
        const char* pause;
        const char* resume;
    };
    const Case cases[] = {
        {"escape", "escape"},
        {"escape", "/PauseMenu/Box/Resume"},
        {"/HUD/TopBar/PauseButton", "escape"},
        {"/HUD/TopBar/PauseButton", "/PauseMenu/Box/Resume"},
    };
    auto use = [this](const std::string& how) {
        if (how == "escape") {
            Escape();
        } else {
            Do("click " + how);
            Step();
        }
    };
    for (const Case& c : cases) {
        const std::string name = std::string(c.pause) + " then " + c.resume;
        const int ads = fen::FullScreenAd::shownCount();
        use(c.pause);
        PastTheAd();
        ExpectPaused(name);
        // An ad network without a loaded ad shows none; two would mean two requests.
        EXPECT_LE(fen::FullScreenAd::shownCount(), ads + 1) << name << ": one interstitial at most per pause";
        // Time stands still behind the menu.
        const float remaining = Game()["remainingTime"].get<float>();
        Seconds(0.5f);
        EXPECT_EQ(Game()["remainingTime"].get<float>(), remaining) << name;
        ExpectPaused(name);
        use(c.resume);
        ExpectRunning(name);
    }
}

TEST_F(HuntPauseTest, NoPauseOnceTheLevelHasItsResult) {
    StartHunt();
    Do("hunt kill 100");
    Seconds(3.0f);
    ASSERT_EQ(Game()["state"], "WIN");
    ASSERT_TRUE(Game()["panels"]["gameWin"].get<bool>());
    const int ads = fen::FullScreenAd::shownCount();
    Escape();
    EXPECT_FALSE(Manager()->gameIsPaused());
    EXPECT_EQ(fen::Time::timeScale(), 1.0f) << "the ducks fly on behind the result";
    EXPECT_FALSE(Menu()->gameObject().activeSelf());
    EXPECT_FALSE(PanelShown());
    gameplayUiManager::instance.Get()->pausePanel_show();
    Step();
    EXPECT_FALSE(Manager()->gameIsPaused());
    EXPECT_EQ(fen::FullScreenAd::shownCount(), ads);
    // The result's buttons take the free pointer.
    EXPECT_EQ(fen::Input::cursorLockState(), fen::ECursorLockMode::None);
    Do("click /HUD/gameWin/Replay");
    Seconds(0.5f);
    EXPECT_EQ(engine->scenes().activeScene(), "fenlow");
    EXPECT_EQ(Game()["state"], "PLAYING");
}

TEST_F(HuntPauseTest, AResultReachedDuringThePauseShowsOnceItEnds) {
    StartHunt();
    Escape();
    PastTheAd();
    ExpectPaused("paused");
    Do("hunt kill 100");
    Seconds(3.0f);
    EXPECT_FALSE(Game()["panels"]["gameWin"].get<bool>()) << "the win waits for the time to run";
    Do("click /PauseMenu/Box/Resume");
    Step();
    EXPECT_FALSE(Manager()->gameIsPaused());
    EXPECT_EQ(fen::Time::timeScale(), 1.0f);
    EXPECT_FALSE(Menu()->gameObject().activeSelf());
    Seconds(3.0f);
    EXPECT_TRUE(Game()["panels"]["gameWin"].get<bool>());
    Escape();
    EXPECT_FALSE(Manager()->gameIsPaused());
    EXPECT_EQ(fen::Time::timeScale(), 1.0f);
}

TEST_F(HuntPauseTest, TheAdHoldsThePauseAndKeysPressedBehindItDoNothing) {
    StartHunt();
    Do("click /HUD/TopBar/PauseButton");
    Step();
    ASSERT_TRUE(fen::FullScreenAd::IsShowing()) << "the pause asks for an interstitial";
    // Escape behind the ad: the game is held and never sees it.
    Escape();
    ASSERT_TRUE(fen::FullScreenAd::IsShowing());
    PastTheAd();
    ExpectPaused("after the ad");
    Escape();
    ExpectRunning("resumed after the ad");
}

TEST_F(HuntPauseTest, HomeFromThePauseLeavesWithTheTimeRunning) {
    StartHunt();
    Escape();
    PastTheAd();
    Do("click /PauseMenu/Box/Home");
    Step();
    EXPECT_EQ(fen::Time::timeScale(), 1.0f);
    // Until the menu scene is in, the hunt plays on: nothing may hold its input.
    EXPECT_FALSE(Manager() && Manager()->gameIsPaused());
    Seconds(1.0f);
    EXPECT_EQ(engine->scenes().activeScene(), "MainManue");
    EXPECT_EQ(fen::Time::timeScale(), 1.0f);
}

} // namespace
} // namespace hunt::test
