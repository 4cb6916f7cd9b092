/*
 * Runs the main menu from button presses: handlers registered in Reflect show and hide panels,
 * record the player's picks in static members and open links. OnStart fills the coin text and
 * opens or locks the level buttons from stored prefs, and OnFrame refreshes the coins when the ad
 * reward counter moves. A handler touches only the panels it names, so a step from one screen to
 * another needs a method that switches both.
 */
#include "menus/gameUiManager.h"

#include "ads/AdsManager.h"
#include "hunt/LevelGoal.h"

#include "platform/audio/AudioListener.h"
#include "platform/base/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"
#include "platform/services/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

fen::Handle<gameUiManager> gameUiManager::instance;
// Static, so the picks outlast the menu's scene and can be read after a scene change. They start
// at 0 in each run, and nothing here writes them to prefs.
int gameUiManager::currentSelectedArea = 0;
int gameUiManager::currentSelectedLevel = 0;
int gameUiManager::currentSelectGun = 0;

namespace {

// An unassigned or destroyed panel is skipped, so a menu that lacks one still works with the same
// handlers.
void Show(const fen::Handle<fen::GameObject>& panel, bool shown) {
    if (fen::GameObject* go = panel.Get())
        go->SetActive(shown);
}

void SetText(const fen::Handle<fen::Text>& text, std::string value) {
    if (fen::Text* t = text.Get())
        t->text = std::move(value);
}

} // namespace

void gameUiManager::OnCreate() { instance = this; }

void gameUiManager::OnStart() {
    // Taken as the starting point, so that OnFrame reacts only to rewards given from now on.
    m_RewardsSeen = AdsManager::rewardsGiven();
    SetText(coinCounterText, std::to_string(fen::Prefs::GetInt("Coins", 0)));
    // The first level is always open.
    fen::Prefs::SetInt("Level0", 1);
    // Each button's key is made from its index, so button 2 reads Level2. A missing key reads 0
    // and stays locked; only 1 opens the level. Level0 has to be written before this loop, or the
    // first button would be locked on a fresh install.
    for (size_t i = 0; i < arrayOfLevelButton.size(); ++i) {
        fen::Button* button = arrayOfLevelButton[i].Get();
        // An empty entry is skipped but keeps its index, so the buttons after it still match their
        // keys.
        if (!button)
            continue;
        if (fen::Prefs::GetInt("Level" + std::to_string(i), 0) == 1) {
            button->interactable = true;
            if (fen::Transform* lock = button->transform().Find("levelLock"))
                lock->gameObject().SetActive(false);
        } else {
            button->interactable = false;
        }
    }
}

// Rereads the stored coins only when the reward counter has moved. The coins must be stored before
// the new count is seen here, or the text stays old until the next reward.
void gameUiManager::OnFrame() {
    if (AdsManager::rewardsGiven() == m_RewardsSeen)
        return;
    m_RewardsSeen = AdsManager::rewardsGiven();
    SetText(coinCounterText, std::to_string(fen::Prefs::GetInt("Coins", 0)));
}

void gameUiManager::CurrentAreaNumber(int x) { currentSelectedArea = x; }

// Levels count from 0 but are shown from 1, so 4 appears as 5. The goal is read for
// currentSelectedArea, so CurrentAreaNumber has to be called first. An index outside textchange is
// logged and the description is not updated.
void gameUiManager::CurrentLevelNumber(int x) {
    currentSelectedLevel = x;
    Show(startGameBg, true);
    SetText(levelNumberText, std::to_string(x + 1));
    if (x >= 0 && static_cast<size_t>(x) < textchange.size())
        SetText(levelDescriptionText, textchange[static_cast<size_t>(x)]);
    else
        fen::Log::Error("No level description for level " + std::to_string(x) + " in: " + name());
    // The goal is read only if there is a text to show it in; when Read returns nothing, that text
    // is left as it was.
    if (levelGoalText.Get())
        if (std::optional<LevelGoal> goal = LevelGoal::Read(currentSelectedArea, x))
            SetText(levelGoalText, goal->Text());
}

void gameUiManager::OnGunSelectionChangeTo(int i) { currentSelectGun = i; }

void gameUiManager::Main_manue_pan() { Show(mainManue, true); }
void gameUiManager::Setting_panel_show() { Show(settingpanel, true); }
void gameUiManager::Setting_panel_Off() { Show(settingpanel, false); }
void gameUiManager::privacy_panel_show() { Show(privacyPanel, true); }
void gameUiManager::privacy_panel_Off() { Show(privacyPanel, false); }
void gameUiManager::RateUs_panel_show() { Show(ratUsPanel, true); }
void gameUiManager::RateUs_panel_Off() { Show(ratUsPanel, false); }
void gameUiManager::showDuck_panel_show() { Show(duckSelection, true); }
void gameUiManager::showDuck_panel_Oss() { Show(duckSelection, false); }

// The way back has two steps: levelSelection_panel_off returns to gun selection, and this returns
// to the main menu.
void gameUiManager::gunSelection_panel_Off() {
    Show(gunSelection, false);
    Show(mainManue, true);
}

void gameUiManager::levelSelection_panel_off() {
    Show(LevelSelection, false);
    Show(gunSelection, true);
}

void gameUiManager::shop_panel_show() { Show(shopNowPane, true); }
void gameUiManager::shop_panel_Off() { Show(shopNowPane, false); }
void gameUiManager::assets_panel_Show() { Show(assetspanel, true); }
// Closes the shop that the assets panel sits in, not the assets panel itself.
void gameUiManager::assets_panel_off() { Show(shopNowPane, false); }
void gameUiManager::coins_panel_Show() { Show(coins, true); }
void gameUiManager::coins_panel_Off() { Show(coins, false); }
void gameUiManager::offers_panel_Show() { Show(offers, true); }
void gameUiManager::offers_panel_off() { Show(offers, false); }

// Swaps the two panels in one press; coins_panel_Show alone would leave the offers panel up.
void gameUiManager::offerpaneloff_coinstrue() {
    Show(offers, false);
    Show(coins, true);
}

void gameUiManager::exit_panel_show() { Show(exitPanel, true); }
void gameUiManager::exit_panel_off() { Show(exitPanel, false); }

// The addresses used by these three handlers are reflected fields, so they can be set as data
// without a code change.
void gameUiManager::rateUs_yes_button() { fen::Application::OpenURL(RateUs); }
void gameUiManager::Privacy_Button() { fen::Application::OpenURL(privacyPolicy); }
void gameUiManager::MoreGames() { fen::Application::OpenURL(moreGames); }

// The volume is global but not stored: every run starts at full.
void gameUiManager::music_on_button() {
    // The visible button is the one for the opposite state: with sound on, buttonOff shows and
    // buttonON is hidden, and music_off_button reverses that.
    Show(buttonOff, true);
    Show(buttonON, false);
    fen::AudioListener::volume(1.0f);
}

// Sets the volume to 0 without stopping any sound, so music_on_button only has to raise it again.
void gameUiManager::music_off_button() {
    Show(buttonON, true);
    Show(buttonOff, false);
    fen::AudioListener::volume(0.0f);
}

void gameUiManager::Applicationquitfun() { fen::Application::Quit(engine()); }

// The strings repeat the member names exactly, odd spellings included; whatever refers to a field
// or method by name depends on them.
void gameUiManager::Reflect(fen::TypeBuilder<gameUiManager>& t) {
    t.Field("arrayOfLevelButton", &gameUiManager::arrayOfLevelButton);
    t.Field("mainManue", &gameUiManager::mainManue);
    t.Field("duckSelection", &gameUiManager::duckSelection);
    t.Field("settingpanel", &gameUiManager::settingpanel);
    t.Field("ratUsPanel", &gameUiManager::ratUsPanel);
    t.Field("gunSelection", &gameUiManager::gunSelection);
    t.Field("privacyPanel", &gameUiManager::privacyPanel);
    t.Field("exitPanel", &gameUiManager::exitPanel);
    t.Field("shopNowPane", &gameUiManager::shopNowPane);
    t.Field("assetspanel", &gameUiManager::assetspanel);
    t.Field("coins", &gameUiManager::coins);
    t.Field("offers", &gameUiManager::offers);
    t.Field("startGameBg", &gameUiManager::startGameBg);
    t.Field("buttonON", &gameUiManager::buttonON);
    t.Field("buttonOff", &gameUiManager::buttonOff);
    t.Field("LevelSelection", &gameUiManager::LevelSelection);
    t.Field("coinCounterText", &gameUiManager::coinCounterText);
    t.Field("levelNumberText", &gameUiManager::levelNumberText);
    t.Field("levelDescriptionText", &gameUiManager::levelDescriptionText);
    t.Field("levelGoalText", &gameUiManager::levelGoalText);
    t.Field("textchange", &gameUiManager::textchange);
    t.Field("moreGames", &gameUiManager::moreGames);
    t.Field("RateUs", &gameUiManager::RateUs);
    t.Field("privacyPolicy", &gameUiManager::privacyPolicy);

    t.Method("CurrentAreaNumber", &gameUiManager::CurrentAreaNumber);
    t.Method("CurrentLevelNumber", &gameUiManager::CurrentLevelNumber);
    t.Method("OnGunSelectionChangeTo", &gameUiManager::OnGunSelectionChangeTo);
    t.Method("Main_manue_pan", &gameUiManager::Main_manue_pan);
    t.Method("Setting_panel_show", &gameUiManager::Setting_panel_show);
    t.Method("Setting_panel_Off", &gameUiManager::Setting_panel_Off);
    t.Method("privacy_panel_show", &gameUiManager::privacy_panel_show);
    t.Method("privacy_panel_Off", &gameUiManager::privacy_panel_Off);
    t.Method("RateUs_panel_show", &gameUiManager::RateUs_panel_show);
    t.Method("RateUs_panel_Off", &gameUiManager::RateUs_panel_Off);
    t.Method("showDuck_panel_show", &gameUiManager::showDuck_panel_show);
    t.Method("showDuck_panel_Oss", &gameUiManager::showDuck_panel_Oss);
    t.Method("gunSelection_panel_Off", &gameUiManager::gunSelection_panel_Off);
    t.Method("levelSelection_panel_off", &gameUiManager::levelSelection_panel_off);
    t.Method("shop_panel_show", &gameUiManager::shop_panel_show);
    t.Method("shop_panel_Off", &gameUiManager::shop_panel_Off);
    t.Method("assets_panel_Show", &gameUiManager::assets_panel_Show);
    t.Method("assets_panel_off", &gameUiManager::assets_panel_off);
    t.Method("coins_panel_Show", &gameUiManager::coins_panel_Show);
    t.Method("coins_panel_Off", &gameUiManager::coins_panel_Off);
    t.Method("offers_panel_Show", &gameUiManager::offers_panel_Show);
    t.Method("offers_panel_off", &gameUiManager::offers_panel_off);
    t.Method("offerpaneloff_coinstrue", &gameUiManager::offerpaneloff_coinstrue);
    t.Method("exit_panel_show", &gameUiManager::exit_panel_show);
    t.Method("exit_panel_off", &gameUiManager::exit_panel_off);
    t.Method("rateUs_yes_button", &gameUiManager::rateUs_yes_button);
    t.Method("Privacy_Button", &gameUiManager::Privacy_Button);
    t.Method("MoreGames", &gameUiManager::MoreGames);
    t.Method("music_on_button", &gameUiManager::music_on_button);
    t.Method("music_off_button", &gameUiManager::music_off_button);
    t.Method("Applicationquitfun", &gameUiManager::Applicationquitfun);
}
