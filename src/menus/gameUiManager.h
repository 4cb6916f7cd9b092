#pragma once
// The menu scene's controller: shows the coin total, unlocks the level buttons the
// stored progress allows, records the area, level and gun chosen (statics that outlive
// the scene), and shows and hides the menu's panels.
#include "platform/core/Component.h"

#include <string>
#include <vector>

namespace fen {
template <class T> class TypeBuilder;
class Button;
class Text;
} // namespace fen

class gameUiManager : public fen::Behaviour {
public:
    static fen::Handle<gameUiManager> instance;

    // The player's choice, read by the hunting scene; never reset while the game runs.
    static int currentSelectedArea;
    static int currentSelectedLevel;
    static int currentSelectGun;

    std::vector<fen::Handle<fen::Button>> arrayOfLevelButton;
    fen::Handle<fen::GameObject> mainManue;
    fen::Handle<fen::GameObject> duckSelection;
    fen::Handle<fen::GameObject> settingpanel;
    fen::Handle<fen::GameObject> ratUsPanel;
    fen::Handle<fen::GameObject> gunSelection;
    fen::Handle<fen::GameObject> privacyPanel;
    fen::Handle<fen::GameObject> exitPanel;
    fen::Handle<fen::GameObject> shopNowPane;
    fen::Handle<fen::GameObject> assetspanel;
    fen::Handle<fen::GameObject> coins;
    fen::Handle<fen::GameObject> offers;
    fen::Handle<fen::GameObject> startGameBg;
    fen::Handle<fen::GameObject> buttonON;
    fen::Handle<fen::GameObject> buttonOff;
    fen::Handle<fen::GameObject> LevelSelection;
    fen::Handle<fen::Text> coinCounterText;
    fen::Handle<fen::Text> levelNumberText;
    fen::Handle<fen::Text> levelDescriptionText;
    // The Ready panel's line with the chosen level's kill target and time.
    fen::Handle<fen::Text> levelGoalText;
    std::vector<std::string> textchange;
    std::string moreGames;
    std::string RateUs;
    std::string privacyPolicy;

    void OnCreate() override;
    void OnStart() override;
    // Keeps the coin total current when a rewarded video adds coins while the menu is open.
    void OnFrame() override;

    // Selection.
    void CurrentAreaNumber(int x);
    void CurrentLevelNumber(int x);
    void OnGunSelectionChangeTo(int i);

    // Panels.
    void Main_manue_pan();
    void Setting_panel_show();
    void Setting_panel_Off();
    void privacy_panel_show();
    void privacy_panel_Off();
    void RateUs_panel_show();
    void RateUs_panel_Off();
    void showDuck_panel_show();
    void showDuck_panel_Oss();
    void gunSelection_panel_Off();
    void levelSelection_panel_off();
    void shop_panel_show();
    void shop_panel_Off();
    void assets_panel_Show();
    void assets_panel_off();
    void coins_panel_Show();
    void coins_panel_Off();
    void offers_panel_Show();
    void offers_panel_off();
    void offerpaneloff_coinstrue();
    void exit_panel_show();
    void exit_panel_off();

    // Other operations.
    void rateUs_yes_button();
    void Privacy_Button();
    void MoreGames();
    void music_on_button();
    void music_off_button();
    void Applicationquitfun();

    static void Reflect(fen::TypeBuilder<gameUiManager>& t);

private:
    int m_RewardsSeen = 0;
};
