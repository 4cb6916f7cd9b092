// The shipped menu scene, clicked where a person clicks.
#include "hunt/GameFixture.h"

#include "hunt/LevelGoal.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Console.h"
#include "platform/core/Prefs.h"
#include "platform/services/Application.h"
#include "platform/ui/Text.h"

namespace hunt::test {
namespace {

class MenuContentTest : public GameFixture {
protected:
    void SetUp() override {
        // The list of opened addresses is shared between tests, and one test compares it whole.
        fen::Application::ClearOpenedUrls();
        // A fatal failure here keeps the test body from running against a menu that did not load.
        ASSERT_TRUE(engine->scenes().LoadNow("MainManue"));
        Step(2);
    }
    // The volume is global, so a test that stops while muted must not silence the next one.
    void TearDown() override { fen::AudioListener::volume(1.0f); }
    std::vector<std::string> Shown() {
        std::vector<std::string> out;
        // Kept in a local so that items() walks an object that lives through the loop. Its keys
        // come out sorted, capitals first, so the expected lists must be written in that order.
        const nlohmann::json panels = Game()["panels"];
        for (auto& [name, shown] : panels.items())
            if (shown.get<bool>())
                out.push_back(name);
        return out;
    }
    // "wait" lets the gun page's loading bar run out instead of clicking.
    void Click(const std::string& path) {
        if (path == "wait") {
            // Longer than the loading bar takes, so the level page is open afterwards.
            Seconds(1.2f);
            return;
        }
        Do("click " + path);
        // One frame lets the click take effect before the panels are read.
        Step();
    }
};

struct ClickCase {
    std::vector<std::string> clicks;
    std::vector<std::string> shown;
};

TEST_F(MenuContentTest, EveryPanelOpensAndClosesFromItsButtons) {
    const std::vector<std::string> start = {"mainManue"};
    // Each row is a full path from the main menu. Some ways back skip a step: Done on the gear
    // panel closes the shop too, and Back on the gun page leads to the main menu, not to the area
    // page. Opening the shop a second time must not bring the gear panel back. buttonOff, the mute
    // button, is reported among the panels.
    const ClickCase cases[] = {
        {{"/Canvas/mainManue/Settings"}, {"buttonOff", "mainManue", "settingpanel"}},
        {{"/Canvas/mainManue/Settings", "/Canvas/settingpanel/Done"}, start},
        {{"/Canvas/mainManue/Shop"}, {"mainManue", "shopNowPane"}},
        {{"/Canvas/mainManue/Shop", "/Canvas/shopNowPane/Gear"}, {"assetspanel", "mainManue", "shopNowPane"}},
        {{"/Canvas/mainManue/Shop", "/Canvas/shopNowPane/Gear", "/Canvas/shopNowPane/assetspanel/Done"}, start},
        {{"/Canvas/mainManue/Shop", "/Canvas/shopNowPane/Gear", "/Canvas/shopNowPane/assetspanel/Done",
          "/Canvas/mainManue/Shop"},
         {"mainManue", "shopNowPane"}},
        {{"/Canvas/mainManue/Shop", "/Canvas/shopNowPane/Close"}, start},
        {{"/Canvas/mainManue/RateUs"}, {"mainManue", "ratUsPanel"}},
        {{"/Canvas/mainManue/RateUs", "/Canvas/ratUsPanel/Later"}, start},
        {{"/Canvas/mainManue/Privacy"}, {"mainManue", "privacyPanel"}},
        {{"/Canvas/mainManue/Privacy", "/Canvas/privacyPanel/Close"}, start},
        {{"/Canvas/mainManue/Exit"}, {"exitPanel", "mainManue"}},
        {{"/Canvas/mainManue/Exit", "/Canvas/exitPanel/No"}, start},
        {{"/Canvas/CoinBar/Add"}, {"coins", "mainManue"}},
        {{"/Canvas/CoinBar/Add", "/Canvas/coins/Offers"}, {"coins", "mainManue", "offers"}},
        {{"/Canvas/OffersButton", "/Canvas/offers/Get"}, {"coins", "mainManue"}},
        {{"/Canvas/OffersButton", "/Canvas/offers/Close"}, start},
        {{"/Canvas/mainManue/Play"}, {"duckSelection"}},
        {{"/Canvas/mainManue/Play", "/Canvas/duckSelection/Back"}, start},
        {{"/Canvas/mainManue/Play", "/Canvas/duckSelection/Area3"}, {"gunSelection"}},
        {{"/Canvas/mainManue/Play", "/Canvas/duckSelection/Area3", "/Canvas/gunSelection/Back"}, start},
        // The gun page stays under its loading bar until the bar has run out.
        {{"/Canvas/mainManue/Play", "/Canvas/duckSelection/Area3", "/Canvas/gunSelection/Gun3"}, {"gunSelection"}},
        {{"/Canvas/mainManue/Play", "/Canvas/duckSelection/Area3", "/Canvas/gunSelection/Gun3", "wait"},
         {"LevelSelection"}},
        {{"/Canvas/mainManue/Play", "/Canvas/duckSelection/Area3", "/Canvas/gunSelection/Gun3", "wait",
          "/Canvas/LevelSelection/Back"},
         {"gunSelection"}},
    };
    for (const ClickCase& c : cases) {
        std::string trace;
        for (const auto& p : c.clicks)
            trace += p + " ";
        SCOPED_TRACE(trace);
        // Starts each row from a new game, so that panels and choices of the row before do not
        // carry over.
        Fresh();
        ASSERT_TRUE(engine->scenes().LoadNow("MainManue"));
        Step(2);
        for (const auto& p : c.clicks)
            Click(p);
        EXPECT_EQ(Shown(), c.shown);
    }
    // Both checks read what the last row left behind, so a row added at the end must also choose
    // Area3 and Gun3. Areas are stored from zero, which makes Area3 a 2.
    EXPECT_EQ(gameUiManager::currentSelectedArea, 2);
    // The third gun is slot 2: the menu stores the slot before it.
    EXPECT_EQ(gameUiManager::currentSelectGun, 1);
}

// A panel shown over another dims it with a full-screen backdrop that takes the clicks:
// what lies below cannot be pressed until the panel closes.
TEST_F(MenuContentTest, APanelOverAnotherCoversEverythingBelowIt) {
    struct Case {
        std::vector<std::string> open;
        std::string below;
    };
    // The buttons below are not just those of the main panel: the coin bar and the offers button
    // lie outside it and must be covered as well. In the two rows with two clicks the second panel
    // covers the first one's own Close.
    const Case cases[] = {
        {{"/Canvas/mainManue/Settings"}, "/Canvas/mainManue/Play"},
        {{"/Canvas/mainManue/Settings"}, "/Canvas/CoinBar/Add"},
        {{"/Canvas/mainManue/Exit"}, "/Canvas/mainManue/Shop"},
        {{"/Canvas/mainManue/RateUs"}, "/Canvas/mainManue/Exit"},
        {{"/Canvas/mainManue/Privacy"}, "/Canvas/OffersButton"},
        {{"/Canvas/mainManue/Shop"}, "/Canvas/mainManue/Settings"},
        {{"/Canvas/mainManue/Shop", "/Canvas/shopNowPane/Gear"}, "/Canvas/shopNowPane/Close"},
        {{"/Canvas/CoinBar/Add"}, "/Canvas/mainManue/Play"},
        {{"/Canvas/CoinBar/Add", "/Canvas/coins/Offers"}, "/Canvas/coins/Close"},
        {{"/Canvas/OffersButton"}, "/Canvas/mainManue/Exit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.open.back() + " over " + c.below);
        Fresh();
        ASSERT_TRUE(engine->scenes().LoadNow("MainManue"));
        Step(2);
        const std::vector<std::string> shownBefore = Shown();
        for (const auto& p : c.open)
            Click(p);
        const std::vector<std::string> shown = Shown();
        // Run directly and not through Click, because the refusal and its text are the result
        // wanted here.
        const fen::CommandResult r = fen::Console::Run("click " + c.below);
        EXPECT_FALSE(r.ok);
        // Tells a covered button from other refusals, such as a path that does not exist.
        EXPECT_NE(r.output.find("is covered by"), std::string::npos) << r.output;
        // Gives a click that slipped through a frame to show its effect.
        Step();
        EXPECT_EQ(Shown(), shown) << "the click below changed nothing";
    }
    // The Ready panel over the level page.
    Fresh();
    ASSERT_TRUE(engine->scenes().LoadNow("MainManue"));
    Step(2);
    // The level page is reached only after the loading bar, hence the wait before Level1.
    for (const char* p : {"/Canvas/mainManue/Play", "/Canvas/duckSelection/Area1", "/Canvas/gunSelection/Gun1", "wait",
                          "/Canvas/LevelSelection/Grid/Level1"})
        Click(p);
    EXPECT_FALSE(fen::Console::Run("click /Canvas/LevelSelection/Back").ok);
}

// The exit panel's Yes ends the run: the engine is asked to quit after this frame.
TEST_F(MenuContentTest, ExitYesQuitsTheGame) {
    // No must leave the game running and the panel able to open again; just the second visit
    // answers Yes.
    Click("/Canvas/mainManue/Exit");
    EXPECT_FALSE(engine->quitRequested());
    Click("/Canvas/exitPanel/No");
    EXPECT_FALSE(engine->quitRequested());
    Click("/Canvas/mainManue/Exit");
    Click("/Canvas/exitPanel/Yes");
    EXPECT_TRUE(engine->quitRequested());
}

TEST_F(MenuContentTest, TheSoundSwitchAndTheWebButtons) {
    Click("/Canvas/mainManue/Settings");
    Click("/Canvas/settingpanel/buttonOff");
    EXPECT_EQ(fen::AudioListener::volume(), 0.0f);
    Click("/Canvas/settingpanel/buttonON");
    EXPECT_EQ(fen::AudioListener::volume(), 1.0f);
    // Settings has to be closed first, as its backdrop would take the click on MoreGames.
    Click("/Canvas/settingpanel/Done");
    Click("/Canvas/mainManue/MoreGames");
    Click("/Canvas/mainManue/RateUs");
    // Yes must also close the rating panel, or the Privacy button below it would be covered.
    Click("/Canvas/ratUsPanel/Yes");
    Click("/Canvas/mainManue/Privacy");
    Click("/Canvas/privacyPanel/Read");
    // The addresses are compared in click order, so one opened twice or by the wrong button fails
    // too. The extra parentheses keep the commas in the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(fen::Application::OpenedUrls(),
              (std::vector<std::string>{"https://fenlow.example.com/games", "https://fenlow.example.com/rate",
                                        "https://fenlow.example.com/privacy"}));
}

TEST_F(MenuContentTest, ChoosingALevelShowsItsNumberAndDescription) {
    // SetUp has already loaded the menu without this value, so it is set first and the scene is
    // then loaded again.
    fen::Prefs::SetInt("Level3", 1);
    engine->scenes().LoadNow("MainManue");
    Step(2);
    for (const char* p : {"/Canvas/mainManue/Play", "/Canvas/duckSelection/Area2", "/Canvas/gunSelection/Gun1", "wait",
                          "/Canvas/LevelSelection/Grid/Level4"})
        Click(p);
    // Levels are stored from zero but shown from one: Level4 is stored as 3 and its label reads 4.
    EXPECT_EQ(gameUiManager::currentSelectedLevel, 3);
    fen::GameObject* number = Find("Canvas/startGameBg/LevelNumber");
    EXPECT_EQ(number->GetComponent<fen::Text>()->text, "4");
    EXPECT_EQ(Find("Canvas/startGameBg/Description")->GetComponent<fen::Text>()->text,
              "The flock grows: keep an eye on the sky.");
    // The target and the time are the hunting scene's own for area 2 (index 1), level 4.
    const std::optional<LevelGoal> goal = LevelGoal::Read(1, 3);
    ASSERT_TRUE(goal.has_value());
    // An empty goal would let the text comparison below pass without a real target.
    EXPECT_GT(goal->kills, 0);
    EXPECT_EQ(Find("Canvas/startGameBg/Goal")->GetComponent<fen::Text>()->text, goal->Text());
    Click("/Canvas/startGameBg/Close");
    EXPECT_EQ(Game()["panels"]["startGameBg"], false);
}

TEST_F(MenuContentTest, TheReadyPanelsGoalIsTheOneTheHuntCounts) {
    // Seconds are padded to two digits, so 65 reads 1:05, and a single duck drops the plural s.
    // The parentheses around the braces protect the comma from the macro.
    EXPECT_EQ((LevelGoal{3, 90}).Text(), "Shoot 3 ducks in 1:30");
    EXPECT_EQ((LevelGoal{1, 65}).Text(), "Shoot 1 duck in 1:05");
    // An area or a level outside the scene's lists gives an empty result, not a goal of zero.
    EXPECT_FALSE(LevelGoal::Read(99, 0).has_value());
    EXPECT_FALSE(LevelGoal::Read(0, -1).has_value());
    const std::optional<LevelGoal> goal = LevelGoal::Read(2, 5);
    ASSERT_TRUE(goal.has_value());
    // The choice is normally left by the menu. Here it is set by hand, before the load, so that
    // the hunt starts on the same area and level as the goal read above.
    gameUiManager::currentSelectedArea = 2;
    gameUiManager::currentSelectedLevel = 5;
    ASSERT_TRUE(engine->scenes().LoadNow("fenlow"));
    Step(2);
    EXPECT_EQ(Game()["target"], goal->kills);
    // The tolerance leaves room for the two frames the clock has already run.
    EXPECT_NEAR(Game()["remainingTime"].get<double>(), goal->seconds, 0.1);
}

} // namespace
} // namespace hunt::test
