#pragma once
// The root of a UI tree: how it is drawn (over everything or by a camera), its order
// among canvases and how its units scale to the screen. Canvases nested in another
// canvas's tree are part of that tree.
#include "platform/core/Component.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/UiEnums.h"

namespace fen {

template <class T> class TypeBuilder;
class GameObject;

class Canvas : public Behaviour {
public:
    ERenderMode renderMode = ERenderMode::ScreenSpaceOverlay;
    // Higher draws later, on top; overlay canvases lie above camera canvases.
    int sortOrder = 0;
    // The camera's object for camera canvases; the canvas hides while it is inactive.
    Handle<GameObject> worldCamera;
    float planeDistance = 1.0f;
    EScaleMode scaleMode = EScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;
    glm::vec2 referenceResolution{800.0f, 600.0f};
    float matchWidthOrHeight = 0.0f;

    static void Reflect(TypeBuilder<Canvas>& t);

    CanvasScaling scaling() const { return {scaleMode, scaleFactor, referenceResolution, matchWidthOrHeight}; }
    // Pixels per canvas unit and the root rectangle, from the last layout.
    float pixelScale() const { return m_PixelScale; }
    const RectPlacement& rootPlacement() const { return m_Root; }
    // Shown: enabled, active, and for a camera canvas its camera object active.
    bool IsShown() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UiSystem;
    float m_PixelScale = 1.0f;
    RectPlacement m_Root;
    glm::vec2 m_RootScreen{-1.0f};
};

} // namespace fen
