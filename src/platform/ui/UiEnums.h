#pragma once
#include <cstdint>

namespace fen {

enum class ERenderMode : uint8_t {
    // Drawn over everything, after every camera.
    ScreenSpaceOverlay,
    // Drawn by its camera after the camera's scene (a HUD camera); hidden with it.
    ScreenSpaceCamera,
};

enum class EImageFill : uint8_t { None, Horizontal, Vertical, Radial360 };

enum class ETextAnchor : uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

enum class ESliderDirection : uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

} // namespace fen
