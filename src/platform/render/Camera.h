#pragma once
// A view of the scene: field of view, clipping planes, what it clears to, its order
// among cameras and the layers it draws. A HUD camera draws only its layers (and the
// camera canvases that name it) over the main camera.
#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/render/RenderFrame.h"

#include <cstdint>

namespace fen {

template <class T> class TypeBuilder;

class Camera : public Behaviour {
public:
    float fieldOfView = 60.0f; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    ECameraClear clearFlags = ECameraClear::Sky;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    float depth = 0.0f;
    std::uint32_t cullingMask = 0xFFFFFFFFu;
    // Normalised viewport (x, y, width, height) from the bottom-left.
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};

    static void Reflect(TypeBuilder<Camera>& t);

    // Of the running engine: the camera tagged "MainCamera", else the enabled camera with
    // the lowest depth; or null.
    static Camera* main();
    static const std::vector<Camera*>& allCameras();

    CameraView View() const;

    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;
};

} // namespace fen
