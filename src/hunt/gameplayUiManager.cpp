/*
 * Keeps the hunt's kill and coin counters, shows them on the HUD and win popup, and runs the pause
 * and exit buttons. The counter setters do more than store: KillCount requests the win once the
 * target is met, and CoinCount also updates the saved coin total. Pausing sets the global time
 * scale to 0, so the resume and exit handlers all set it back to 1.
 */
#include "hunt/gameplayUiManager.h"

#include "ads/AdsManager.h"
#include "hunt/GamePlay.h"
#include "hunt/MainController.h"
#include "menus/all_Scen.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/Prefs.h"
#include "platform/core/Reflect.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <limits>

fen::Handle<gameplayUiManager> gameplayUiManager::instance;

namespace {

void SetText(const fen::Handle<fen::Text>& text, const std::string& value) {
    if (fen::Text* t = text.Get())
        t->text = value;
}

void LoadAsync(fen::Engine& engine, all_Scen scene) { engine.scenes().LoadSceneAsync(SceneNameOf(scene)); }

// A missing ad facade is only logged, so pausing or leaving the level carries on without it.
void ShowInterstitial(const std::string& owner) {
    if (AdsManager* ads = AdsManager::instance.Get())
        ads->ShowBothInterstitial();
    else
        fen::Log::Error("No ad facade for the interstitial in: " + owner);
}

} // namespace

void gameplayUiManager::OnCreate() { instance = this; }

// Goes through the setter so the texts show the target from the start. A playable level with a
// target of 0 asks for the win right here.
void gameplayUiManager::OnStart() { KillCount(0); }

// -1 marks an unplayable selection, which keeps it apart from a real target of 0.
int gameplayUiManager::KillTarget() const {
    MainController* controller = MainController::instance.Get();
    if (!controller || !controller->SelectionPlayable())
        return -1;
    // SelectedLevel needs no null test: SelectionPlayable has just checked the same two indices.
    return static_cast<int>(controller->SelectedLevel()->numberOfDucks);
}

void gameplayUiManager::KillCount(int value) {
    killCount = value;
    const int target = KillTarget();
    const std::string text = std::to_string(killCount) + " / " + std::to_string(target < 0 ? 0 : target);
    SetText(killCountText, text);
    SetText(TotalDuckCounterWin, text);
    // An unplayable level shows "0 / 0" but can never be won, as its target of -1 fails the first
    // test.
    if (target >= 0 && killCount >= target)
        if (GamePlay* game = GamePlay::instance.Get())
            game->currentGameState(GameState::WIN);
}

// Takes the new hunt total, not an amount to add. Only the difference goes to the saved coins:
// moving from 200 to 300 with 1000 saved stores 1100. The difference must therefore be taken
// before coinCount is overwritten.
void gameplayUiManager::CoinCount(int value) {
    // Widened: a stored total near the integer maximum stays there instead of wrapping negative.
    const long long change = static_cast<long long>(value) - coinCount;
    coinCount = value;
    const std::string text = std::to_string(coinCount);
    SetText(PointCountText, text);
    SetText(PointCountTextwinpopup, text);
    SetText(pointsObjectiveWinpopup, text);
    const long long stored = fen::Prefs::GetInt("Coins", 0) + change;
    // The sum is made in long long and clamped before narrowing, so the saved total stops at the
    // integer limits.
    fen::Prefs::SetInt("Coins", static_cast<int>(std::clamp<long long>(stored, std::numeric_limits<int>::min(),
                                                                       std::numeric_limits<int>::max())));
}

// Without a GamePlay the level counts as still running, so pausing stays possible.
bool gameplayUiManager::LevelOver() {
    GamePlay* game = GamePlay::instance.Get();
    return game && (game->gameState == GameState::WIN || game->gameState == GameState::LOSE);
}

// Refused once the level is won or lost, which also keeps the interstitial and the time stop from
// happening then.
void gameplayUiManager::pausePanel_show() {
    if (LevelOver())
        return;
    fen::Time::timeScale(0.0f);
    ShowInterstitial(name());
    if (fen::GameObject* panel = PausePanel.Get())
        panel->SetActive(true);
}

void gameplayUiManager::pausePanel_Off() {
    fen::Time::timeScale(1.0f);
    if (fen::GameObject* panel = PausePanel.Get())
        panel->SetActive(false);
}

void gameplayUiManager::Home_Function() {
    // The time scale outlives the scene, so it is restored before the load is requested.
    fen::Time::timeScale(1.0f);
    LoadAsync(engine(), all_Scen::MainManue);
}

// Reloads the hunting scene without touching the menu's selection, so the same area and level are
// resolved again.
void gameplayUiManager::Replay_fun() {
    fen::Time::timeScale(1.0f);
    LoadAsync(engine(), all_Scen::fenlow);
}

void gameplayUiManager::Selection_Next_panel_open() {
    // Leaving a paused level must not start the menu frozen.
    fen::Time::timeScale(1.0f);
    LoadAsync(engine(), all_Scen::MainManue);
    ShowInterstitial(name());
}

void gameplayUiManager::Reflect(fen::TypeBuilder<gameplayUiManager>& t) {
    t.Field("PausePanel", &gameplayUiManager::PausePanel);
    t.Field("gameWin", &gameplayUiManager::gameWin);
    t.Field("gameLoos", &gameplayUiManager::gameLoos);
    t.Field("killCountText", &gameplayUiManager::killCountText);
    t.Field("PointCountText", &gameplayUiManager::PointCountText);
    t.Field("TotalDuckCounterWin", &gameplayUiManager::TotalDuckCounterWin);
    t.Field("PointCountTextwinpopup", &gameplayUiManager::PointCountTextwinpopup);
    t.Field("pointsObjectiveWinpopup", &gameplayUiManager::pointsObjectiveWinpopup);
    t.Field("killCount", &gameplayUiManager::killCount);
    t.Field("coinCount", &gameplayUiManager::coinCount);
    t.Method("pausePanel_show", &gameplayUiManager::pausePanel_show);
    t.Method("pausePanel_Off", &gameplayUiManager::pausePanel_Off);
    t.Method("Home_Function", &gameplayUiManager::Home_Function);
    t.Method("Replay_fun", &gameplayUiManager::Replay_fun);
    t.Method("Selection_Next_panel_open", &gameplayUiManager::Selection_Next_panel_open);
}
