/*
 * Binds each class to a string equal to its own name; whatever looks a component up by name
 * depends on that exact spelling.
 */
#include "menus/MenuTypes.h"

#include "menus/Instance.h"
#include "menus/SceneSwitch.h"
#include "menus/SplashLoading.h"
#include "menus/gameUiManager.h"
#include "menus/loadingManager.h"
#include "platform/core/Reflect.h"

void RegisterMenuTypes() {
    fen::Types::Register<gameUiManager>("gameUiManager");
    fen::Types::Register<SplashLoading>("SplashLoading");
    fen::Types::Register<loadingManager>("loadingManager");
    fen::Types::Register<Instance>("Instance");
    fen::Types::Register<SceneSwitch>("SceneSwitch");
}
