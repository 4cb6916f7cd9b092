/*
 * Load passes the reflected sceneName to the engine's scene loader, so each component can carry
 * its own target.
 */
#include "menus/SceneSwitch.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/core/Scenes.h"

void SceneSwitch::Load() { engine().scenes().LoadScene(sceneName); }

void SceneSwitch::Reflect(fen::TypeBuilder<SceneSwitch>& t) {
    t.Field("sceneName", &SceneSwitch::sceneName);
    t.Method("Load", &SceneSwitch::Load);
}
