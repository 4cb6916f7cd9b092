/*
 * Takes the level selection once at start, then polls the game's state each frame until it has one
 * result to report. OnStart leaves m_Mission at -1 when no mission began, and OnFrame then stays
 * idle. The index is kept from the start, so the result carries the same number as the mission
 * start even if the menu's selection changes meanwhile.
 */
#include "hunt/HuntAnalyticsRelay.h"

#include "hunt/GA_Manager.h"
#include "hunt/GamePlay.h"
#include "hunt/GameState.h"
#include "hunt/MainController.h"
#include "menus/gameUiManager.h"
#include "platform/core/Reflect.h"

#include <string>

std::string HuntAnalyticsRelay::AreaEventName(int area) { return "area" + std::to_string(area); }

void HuntAnalyticsRelay::OnStart() {
    MainController* controller = MainController::instance.Get();
    GA_Manager* analytics = GA_Manager::instance.Get();
    // A selection that cannot be played spawns nothing, so no mission begins.
    if (!controller || !analytics || !controller->SelectionPlayable())
        return;
    m_Mission = gameUiManager::currentSelectedLevel;
    analytics->TriggerDesignEvent(AreaEventName(gameUiManager::currentSelectedArea));
    analytics->TriggerMissionStart(m_Mission);
}

void HuntAnalyticsRelay::OnFrame() {
    if (m_Reported || m_Mission < 0)
        return;
    GamePlay* game = GamePlay::instance.Get();
    if (!game)
        return;
    const GameState state = game->currentGameState();
    if (state != GameState::WIN && state != GameState::LOSE)
        return;
    // Set before the facade is looked up, so a result met without one is dropped, not retried.
    m_Reported = true;
    GA_Manager* analytics = GA_Manager::instance.Get();
    if (!analytics)
        return;
    if (state == GameState::WIN)
        analytics->TriggerMissionComplete(m_Mission);
    else
        analytics->TriggerMissionFailed(m_Mission);
}

void HuntAnalyticsRelay::Reflect(fen::TypeBuilder<HuntAnalyticsRelay>& t) { (void)t; }
