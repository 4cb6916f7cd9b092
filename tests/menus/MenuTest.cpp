/*
 * Checks the menu component against a scene generated as JSON text, from panel visibility and
 * level locks to coin text, global volume and opened addresses. A test loads the scene, steps the
 * engine once so the component can set itself up, then calls it through its static instance or by
 * method name and reads the outcome back from the scene objects. The selected level, area and gun,
 * the opened addresses and the volume are static and outlive a test, so the fixture, or the test
 * that changes them, resets them.
 */
#include "menus/MenuTypes.h"
#include "menus/gameUiManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioTypes.h"
#include "platform/core/Prefs.h"
#include "platform/core/Transform.h"
#include "platform/core/Types.h"
#include "platform/services/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "support/SceneFixture.h"

#include <functional>

namespace {

// These names serve twice: as object names in the scene and as field names of the menu component,
// so a rename must match the component. Their order is also the order in which ShownPanels
// reports.
const char* kPanels[] = {"mainManue",    "duckSelection", "settingpanel",   "ratUsPanel",  "gunSelection",
                         "privacyPanel", "exitPanel",     "shopNowPane",    "assetspanel", "coins",
                         "offers",       "startGameBg",   "LevelSelection", "buttonON",    "buttonOff"};

// Builds the scene by string joining. Entries in objects and fields may end in a comma because the
// Menu object and arrayOfLevelButton always follow them.
std::string MenuScene(int buttons) {
    std::string objects, fields, list;
    for (const char* p : kPanels) {
        objects += std::string(R"({"name": ")") + p + R"(", "active": false},)";
        fields += std::string("\"") + p + "\": \"@" + p + "\", ";
    }
    for (int i = 0; i < buttons; ++i) {
        std::string n = "Level" + std::to_string(i);
        objects +=
            R"({"name": ")" + n + R"(", "components": [{"type": "Button"}], "children": [{"name": "levelLock"}]},)";
        // The list closes right after its last entry, so the comma goes in front of later entries
        // instead. Two buttons give "@Level0", "@Level1".
        list += std::string(i ? ", " : "") + "\"@" + n + "\"";
    }
    objects +=
        R"({"name": "CoinText", "components": [{"type": "Text"}]}, {"name": "Number", "components": [{"type": "Text"}]},
                  {"name": "Description", "components": [{"type": "Text"}]},)";
    return R"({"objects": [)" + objects + R"({"name": "Menu", "components": [{"type": "gameUiManager", )" + fields +
           R"("arrayOfLevelButton": [)" + list + R"(], "coinCounterText": "@CoinText", "levelNumberText": "@Number",
           "levelDescriptionText": "@Description", "textchange": ["one", "two", "three", "four", "five"],
           "moreGames": "https://example.com/more", "RateUs": "https://example.com/rate",
           "privacyPolicy": "https://example.com/privacy"}]}]})";
}

class MenuTest : public fen::test::SceneFixture {
protected:
    // The types must be registered before a scene that names them is loaded. The static selection
    // and address list may hold values from an earlier test in the same process.
    MenuTest() {
        fen::RegisterUiTypes();
        fen::RegisterAudioTypes();
        RegisterMenuTypes();
        gameUiManager::currentSelectedLevel = 0;
        fen::Application::ClearOpenedUrls();
    }
    ~MenuTest() override {
        // The engine goes first, so anything the components do while being destroyed happens
        // before the statics are restored.
        engine.reset();
        fen::AudioListener::volume(1.0f);
        gameUiManager::currentSelectedLevel = 0;
    }
    gameUiManager* menu() { return gameUiManager::instance.Get(); }
    fen::Button* Level(int i) { return Find("Level" + std::to_string(i))->GetComponent<fen::Button>(); }
    bool LockShown(int i) { return Find("Level" + std::to_string(i) + "/levelLock")->activeSelf(); }
    std::string TextOf(const std::string& path) { return Find(path)->GetComponent<fen::Text>()->text; }
    // Gives the active panels in kPanels order, not the order in which they were shown, so
    // expected lists must use that order too.
    std::vector<std::string> ShownPanels() {
        std::vector<std::string> shown;
        for (const char* p : kPanels)
            if (Find(p)->activeSelf())
                shown.push_back(p);
        return shown;
    }
};

TEST_F(MenuTest, FirstRunUnlocksOnlyTheFirstLevelAndShowsNoCoins) {
    ASSERT_TRUE(LoadScene(MenuScene(3)));
    Step();
    // The test stores nothing itself: the menu has to write the 1 that unlocks the first level.
    EXPECT_EQ(fen::Prefs::GetInt("Level0"), 1);
    EXPECT_EQ(TextOf("CoinText"), "0");
    EXPECT_TRUE(Level(0)->interactable);
    EXPECT_FALSE(LockShown(0));
    for (int i : {1, 2}) {
        EXPECT_FALSE(Level(i)->interactable);
        EXPECT_TRUE(LockShown(i));
    }
}

TEST_F(MenuTest, StoredProgressUnlocksOnlyLevelsStoredAsOne) {
    fen::Prefs::SetInt("Coins", 1300);
    fen::Prefs::SetInt("Level1", 1);
    // A stored 2 tells a check for exactly 1 apart from a check for any non-zero value.
    fen::Prefs::SetInt("Level2", 2);
    ASSERT_TRUE(LoadScene(MenuScene(3)));
    Step();
    EXPECT_EQ(TextOf("CoinText"), "1300");
    EXPECT_TRUE(Level(1)->interactable);
    EXPECT_FALSE(LockShown(1));
    EXPECT_FALSE(Level(2)->interactable);
    EXPECT_TRUE(LockShown(2));
}

TEST_F(MenuTest, ChoosingALevelShowsItsNumberAndDescription) {
    ASSERT_TRUE(LoadScene(MenuScene(3)));
    Step();
    menu()->CurrentAreaNumber(2);
    menu()->OnGunSelectionChangeTo(1);
    // Index 4 is shown as number 5 and picks the fifth entry of textchange. The scene has three
    // buttons, so the index needs no button of its own.
    menu()->CurrentLevelNumber(4);
    EXPECT_EQ(gameUiManager::currentSelectedArea, 2);
    EXPECT_EQ(gameUiManager::currentSelectGun, 1);
    EXPECT_EQ(gameUiManager::currentSelectedLevel, 4);
    EXPECT_TRUE(Find("startGameBg")->activeSelf());
    EXPECT_EQ(TextOf("Number"), "5");
    EXPECT_EQ(TextOf("Description"), "five");
    // The fixture resets the selected level but not these two. The EXPECT checks above don't
    // return on failure, so this still runs after one.
    gameUiManager::currentSelectedArea = 0;
    gameUiManager::currentSelectGun = 0;
}

// One row: a method name, the panels active before the call and the full set active after it. A
// panel left out of shownAfter must be hidden, so {"offers"} to {"coins"} demands that offers
// closes as well as that coins opens.
struct PanelCase {
    const char* operation;
    std::vector<std::string> shownBefore;
    std::vector<std::string> shownAfter;
};

TEST_F(MenuTest, PanelOperationsShowAndHideExactlyTheirPanels) {
    const PanelCase cases[] = {
        {"Main_manue_pan", {}, {"mainManue"}},
        {"Setting_panel_show", {}, {"settingpanel"}},
        {"Setting_panel_Off", {"settingpanel"}, {}},
        {"privacy_panel_show", {}, {"privacyPanel"}},
        {"privacy_panel_Off", {"privacyPanel"}, {}},
        {"RateUs_panel_show", {}, {"ratUsPanel"}},
        {"RateUs_panel_Off", {"ratUsPanel"}, {}},
        {"showDuck_panel_show", {}, {"duckSelection"}},
        {"showDuck_panel_Oss", {"duckSelection"}, {}},
        {"gunSelection_panel_Off", {"gunSelection"}, {"mainManue"}},
        {"levelSelection_panel_off", {"LevelSelection"}, {"gunSelection"}},
        {"shop_panel_show", {}, {"shopNowPane"}},
        {"shop_panel_Off", {"shopNowPane"}, {}},
        {"assets_panel_Show", {}, {"assetspanel"}},
        {"assets_panel_off", {"shopNowPane", "assetspanel"}, {"assetspanel"}},
        {"coins_panel_Show", {}, {"coins"}},
        {"coins_panel_Off", {"coins"}, {}},
        {"offers_panel_Show", {}, {"offers"}},
        {"offers_panel_off", {"offers"}, {}},
        {"offerpaneloff_coinstrue", {"offers"}, {"coins"}},
        {"exit_panel_show", {}, {"exitPanel"}},
        {"exit_panel_off", {"exitPanel"}, {}},
    };
    ASSERT_TRUE(LoadScene(MenuScene(1)));
    Step();
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(c.operation);
        // The cases share one loaded scene, so panels left open by the previous case are closed
        // before the starting set is opened.
        for (const char* p : kPanels)
            Find(p)->SetActive(false);
        for (const std::string& p : c.shownBefore)
            Find(p)->SetActive(true);
        // Called by name, as a button bound in the scene calls it.
        fen::Types::SendMessage(*Find("Menu"), c.operation);
        // Vector comparison depends on order, so shownAfter is rebuilt in kPanels order and the
        // table rows may list panels in any order.
        std::vector<std::string> expected;
        for (const char* p : kPanels)
            for (const std::string& s : c.shownAfter)
                if (s == p)
                    expected.push_back(p);
        EXPECT_EQ(ShownPanels(), expected);
    }
}

TEST_F(MenuTest, TheSoundSwitchSetsTheGlobalVolumeAndSwapsItsButtons) {
    ASSERT_TRUE(LoadScene(MenuScene(1)));
    Step();
    // The button left showing is the one for the opposite action: switching the sound off shows
    // buttonON. Both start inactive, so the second half also proves that buttonON is hidden again.
    menu()->music_off_button();
    EXPECT_EQ(fen::AudioListener::volume(), 0.0f);
    EXPECT_EQ(ShownPanels(), (std::vector<std::string>{"buttonON"}));
    menu()->music_on_button();
    EXPECT_EQ(fen::AudioListener::volume(), 1.0f);
    EXPECT_EQ(ShownPanels(), (std::vector<std::string>{"buttonOff"}));
}

TEST_F(MenuTest, WebButtonsOpenTheirAddresses) {
    ASSERT_TRUE(LoadScene(MenuScene(1)));
    Step();
    menu()->rateUs_yes_button();
    menu()->Privacy_Button();
    menu()->MoreGames();
    // The list keeps call order, so the expected addresses follow the three calls above, not the
    // order of the scene's fields.
    EXPECT_EQ(fen::Application::OpenedUrls(),
              (std::vector<std::string>{"https://example.com/rate", "https://example.com/privacy",
                                        "https://example.com/more"}));
}

} // namespace
