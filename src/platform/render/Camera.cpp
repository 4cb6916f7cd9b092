/*
 * Finds cameras through the current RenderSystem and packs a camera's settings and transform into
 * a CameraView. A camera joins the system when enabled and leaves when disabled or destroyed.
 */
#include "platform/render/Camera.h"

#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderSystem.h"

namespace fen {

void Camera::Reflect(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("depth", &Camera::depth)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("rect", &Camera::rect);
}

Camera* Camera::main() {
    Camera* best = nullptr;
    // A tagged camera ends the search at once, whatever its depth. Otherwise the strict comparison
    // keeps the earlier of two equals: depths 2, 0, 0 pick the second camera.
    for (Camera* c : allCameras()) {
        if (!c->isActiveAndEnabled())
            continue;
        if (c->gameObject().CompareTag("MainCamera"))
            return c;
        if (!best || c->depth < best->depth)
            best = c;
    }
    return best;
}

const std::vector<Camera*>& Camera::allCameras() {
    // Gives the returned reference something lasting to point at when no render system is running.
    static const std::vector<Camera*> none;
    RenderSystem* render = RenderSystem::Current();
    return render ? render->Enabled<Camera>() : none;
}

CameraView Camera::View() const {
    CameraView v;
    v.position = transform().position();
    v.rotation = transform().rotation();
    v.fieldOfView = fieldOfView;
    v.nearClip = nearClipPlane;
    v.farClip = farClipPlane;
    v.clear = clearFlags;
    v.clearColor = backgroundColor.ToVec4();
    v.depth = depth;
    v.cullingMask = cullingMask;
    v.viewport = rect;
    return v;
}

void Camera::OnEnable() { RenderSystem::Join(*this); }
void Camera::OnDisable() { RenderSystem::Leave(*this); }
// Covers destruction without a prior OnDisable; after one, Leave is called a second time for the
// same camera.
Camera::~Camera() { RenderSystem::Leave(*this); }

} // namespace fen
