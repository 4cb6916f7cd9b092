/*
 * Keeps the hunt's panel and the input manager's pause in step by comparing, after each frame, the
 * manager's flag, the time scale and m_PanelForPause. That member remembers that the panel was
 * opened for the current pause, so each change is acted on once. Without a usable player nothing
 * is touched, the weapons included.
 */
#include "hunt/HuntPauseLink.h"

#include "hunt/GamePlay.h"
#include "hunt/gameplayUiManager.h"
#include "kit/damage/PlayerCharacter.h"
#include "kit/input/KVNInputManager.h"
#include "kit/weapons/WeaponsManager.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"

void HuntPauseLink::OnAfterFrame() {
    fen::GameObject* p = player.Get();
    Korvane::KVNInputManager* input = p ? p->GetComponent<Korvane::KVNInputManager>() : nullptr;
    if (!input || !p->activeInHierarchy())
        return;
    FollowPause(*input);
    // Once won or lost the result panels are modal: the ducks fly on, the gun holds fire.
    if (auto* character = p->GetComponent<Korvane::PlayerCharacter>())
        if (Korvane::WeaponsManager* weapons = character->weaponsManager())
            weapons->enabled(!gameplayUiManager::LevelOver());
}

void HuntPauseLink::FollowPause(Korvane::KVNInputManager& input) {
    gameplayUiManager* hud = gameplayUiManager::instance.Get();
    if (!hud)
        return;
    const bool paused = input.gameIsPaused();
    // pausePanel_show has to leave time stopped by the next call, as a pause with time running is
    // read below as the resume button.
    if (paused && !m_PanelForPause) {
        m_PanelForPause = true;
        hud->pausePanel_show();
    } else if (paused && fen::Time::timeScale() > 0.0f) {
        // The panel's resume button ran the time again.
        m_PanelForPause = false;
        // Called while the manager is paused, so here it ends the pause.
        input.Pause();
    } else if (!paused && m_PanelForPause) {
        m_PanelForPause = false;
        hud->pausePanel_Off();
    }
    fen::GameObject* pausePanel = hud->PausePanel.Get();
    GamePlay* game = GamePlay::instance.Get();
    // Checked every frame, so the pointer stays free while a result stands.
    const bool over = game && (game->gameState == GameState::WIN || game->gameState == GameState::LOSE);
    if (over || (pausePanel && pausePanel->activeInHierarchy()))
        input.UnblockCursor();
}

void HuntPauseLink::Reflect(fen::TypeBuilder<HuntPauseLink>& t) { t.Field("player", &HuntPauseLink::player); }
