#include "hunt/HuntPauseLink.h"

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
    fen::GameObject* panel = hud->PausePanel.Get();
    auto panelShown = [panel] { return panel && panel->activeSelf(); };
    const bool kit = input.gameIsPaused();
    const bool game = panelShown();
    const bool kitMoved = kit != m_KitPaused;
    const bool gameMoved = game != m_PanelShown;
    if (kitMoved && !gameMoved) {
        if (kit)
            hud->pausePanel_show();
        else
            hud->pausePanel_Off();
        if (kit && !panelShown())
            input.Pause();
    } else if (gameMoved && !kitMoved) {
        // A dead player's manager refuses; its menu is up already.
        if (game != kit)
            input.Pause();
    } else if (kitMoved && gameMoved && kit != game) {
        // Paused on one side and resumed on the other in one frame: both resume.
        if (kit)
            input.Pause();
        else
            hud->pausePanel_Off();
    }
    // Time run again under the pause (Home and Replay do so while their scene loads): the
    // game plays on until then, so neither side may still hold the input.
    if (input.gameIsPaused() && panelShown() && fen::Time::timeScale() > 0.0f) {
        input.Pause();
        hud->pausePanel_Off();
    }
    m_KitPaused = input.gameIsPaused();
    m_PanelShown = panelShown();
    if (gameplayUiManager::LevelOver() || m_PanelShown)
        input.UnblockCursor();
}

void HuntPauseLink::Reflect(fen::TypeBuilder<HuntPauseLink>& t) { t.Field("player", &HuntPauseLink::player); }
