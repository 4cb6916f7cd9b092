/*
 * Binds the hunt's component classes to string names, one registration per class, and ends by
 * letting the console register its own entries. Scene data refers to a component by its string
 * rather than by its C++ class, so the two can differ only if the string stays as the scenes have
 * it.
 */
#include "hunt/HuntTypes.h"

#include "hunt/AreaLook.h"
#include "hunt/DuckCarcass.h"
#include "hunt/GA_Manager.h"
#include "hunt/HuntAnalyticsRelay.h"
#include "hunt/GamePlay.h"
#include "hunt/GetPath.h"
#include "hunt/HuntConsole.h"
#include "hunt/HuntGuideOverlay.h"
#include "hunt/HuntPauseLink.h"
#include "hunt/MainController.h"
#include "hunt/MoveOnPointScript.h"
#include "hunt/ReleaseAfter.h"
#include "hunt/TimerScript.h"
#include "hunt/editFollowPath.h"
#include "hunt/gameplayUiManager.h"
#include "platform/core/Reflect.h"

void RegisterHuntTypes() {
    // The path baker also searches scene entries for this exact spelling, so a change here must
    // reach it and the saved scenes.
    fen::Types::Register<editFollowPath>("editFollowPath");
    fen::Types::Register<GetPath>("GetPath");
    fen::Types::Register<MainController>("MainController");
    fen::Types::Register<MoveOnPointScript>("MoveOnPointScript");
    fen::Types::Register<GamePlay>("GamePlay");
    fen::Types::Register<TimerScript>("TimerScript");
    fen::Types::Register<gameplayUiManager>("gameplayUiManager");
    // The analytics facade lives with the hunt; its scenes place it by this name.
    fen::Types::Register<GA_Manager>("GA_Manager");
    fen::Types::Register<HuntAnalyticsRelay>("HuntAnalyticsRelay");
    fen::Types::Register<HuntPauseLink>("HuntPauseLink");
    fen::Types::Register<HuntGuideOverlay>("HuntGuideOverlay");
    fen::Types::Register<DuckCarcass>("DuckCarcass");
    fen::Types::Register<ReleaseAfter>("ReleaseAfter");
    fen::Types::Register<AreaLook>("AreaLook");
    HuntConsole::Register();
}
