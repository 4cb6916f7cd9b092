/*
 * Tracks the level's state and runs the follow-up to a win or a loss. Callers set the state
 * through currentGameState, which refuses to swap one result for the other and starts the matching
 * routine. Each routine waits a moment and then shows its panel through the HUD's static handle.
 */
#include "hunt/GamePlay.h"

#include "hunt/gameplayUiManager.h"
#include "menus/gameUiManager.h"
#include "platform/base/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Reflect.h"

fen::Handle<GamePlay> GamePlay::instance;

const char* GameStateName(GameState state) {
    switch (state) {
    case GameState::START: return "START";
    case GameState::PLAYING: return "PLAYING";
    case GameState::PAUSE: return "PAUSE";
    case GameState::WIN: return "WIN";
    case GameState::LOSE: return "LOSE";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "";
}

void GamePlay::OnCreate() {
    instance = this;
    // The level runs from creation on; START is just the field's initial value.
    gameState = GameState::PLAYING;
}

void GamePlay::currentGameState(GameState value) {
    const bool lost = gameState == GameState::LOSE && value == GameState::WIN;
    const bool won = gameState == GameState::WIN && value == GameState::LOSE;
    if (lost || won)
        return;
    gameState = value;
    if (value == GameState::WIN)
        StartRoutine(OnGameWin());
    if (gameState == GameState::LOSE)
        StartRoutine(OnGameLose());
}

// Winning level 4 stores 1 under "Level5"; the unlock does not depend on the HUD being there.
fen::Routine GamePlay::OnGameWin() {
    // Stored before the wait, so leaving or pausing during it cannot lose the unlock.
    const std::string unlocked = "Level" + std::to_string(gameUiManager::currentSelectedLevel + 1);
    fen::Log::Normal("Level won, unlocking " + unlocked + " in: " + name());
    fen::Prefs::SetInt(unlocked, 1);
    co_await fen::WaitSeconds{1.5f};
    // Looked up after the wait, not before, because the HUD may have gone in the meantime.
    if (gameplayUiManager* hud = gameplayUiManager::instance.Get())
        if (fen::GameObject* panel = hud->gameWin.Get())
            panel->SetActive(true);
}

fen::Routine GamePlay::OnGameLose() {
    co_await fen::WaitSeconds{0.5f};
    if (gameplayUiManager* hud = gameplayUiManager::instance.Get())
        if (fen::GameObject* panel = hud->gameLoos.Get())
            panel->SetActive(true);
}

void GamePlay::Reflect(fen::TypeBuilder<GamePlay>& t) {
    t.Field("gameState", &GamePlay::gameState);
    t.Method("OnGameWin", &GamePlay::OnGameWin);
    t.Method("OnGameLose", &GamePlay::OnGameLose);
}
