/*
 * Lights the scene for the selected area: on creation each instance compares its own area with the
 * menu's static selection and switches its look object on or off.
 */
#include "hunt/AreaLook.h"

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "menus/gameUiManager.h"

void AreaLook::OnCreate() {
    fen::GameObject* light = look.Get();
    if (!light) {
        fen::Log::Error("Look is not setup in: " + name());
        return;
    }
    const int chosen = gameUiManager::currentSelectedArea;
    bool known = false;
    for (AreaLook* other : engine().FindObjectsOfType<AreaLook>(true))
        known = known || other->area == chosen;
    // With looks for areas 0 (the default) and 1, choosing 5 leaves known false and lights look 0;
    // choosing 1 lights look 1 alone.
    light->SetActive(chosen == area || (isDefault && !known));
}

void AreaLook::Reflect(fen::TypeBuilder<AreaLook>& t) {
    t.Field("area", &AreaLook::area);
    t.Field("isDefault", &AreaLook::isDefault);
    t.Field("look", &AreaLook::look);
}
