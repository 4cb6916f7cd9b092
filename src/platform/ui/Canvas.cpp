/*
 * Describes a canvas's stored fields and keeps its registration with the UI system in step with
 * its being enabled.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/Reflect.h"
#include "platform/ui/UiSystem.h"

namespace fen {

void Canvas::Reflect(TypeBuilder<Canvas>& t) {
    t.Field("renderMode", &Canvas::renderMode)
        .Field("sortOrder", &Canvas::sortOrder)
        .Field("worldCamera", &Canvas::worldCamera)
        .Field("planeDistance", &Canvas::planeDistance)
        .Field("scaleMode", &Canvas::scaleMode)
        .Field("scaleFactor", &Canvas::scaleFactor)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
}

bool Canvas::IsShown() const {
    if (!isActiveAndEnabled())
        return false;
    // A camera canvas with no camera set skips this test and counts as shown; one whose camera
    // object is gone does not.
    if (renderMode == ERenderMode::ScreenSpaceCamera && static_cast<bool>(worldCamera.id())) {
        GameObject* cam = worldCamera.Get();
        return cam && cam->activeInHierarchy();
    }
    return true;
}

void Canvas::OnEnable() {
    if (UiSystem* ui = UiSystem::Ensure(engine()))
        ui->Register(*this);
}

void Canvas::OnDisable() {
    // Without a current system there is nothing to unregister from.
    if (UiSystem* ui = UiSystem::Current())
        ui->Unregister(*this);
}

} // namespace fen
