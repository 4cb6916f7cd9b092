/*
 * Turns a canvas's scaling settings and the screen's size or density into pixels per canvas unit.
 */
#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace fen {

float ComputeScaleFactor(const CanvasScaling& s, glm::vec2 screenPixels, float screenDpi) {
    switch (s.mode) {
    case EScaleMode::ScaleWithScreenSize: {
        // A size of zero would break the division or the logarithm below.
        if (s.referenceResolution.x <= 0.0f || s.referenceResolution.y <= 0.0f || screenPixels.x <= 0.0f ||
            screenPixels.y <= 0.0f)
            return 1.0f;
        // Blending logarithms balances doubling against halving: 1600x300 on an 800x600 reference
        // gives 1 and -1, so match 0.5 yields scale 1.
        const float logW = std::log2(screenPixels.x / s.referenceResolution.x);
        const float logH = std::log2(screenPixels.y / s.referenceResolution.y);
        const float match = std::clamp(s.matchWidthOrHeight, 0.0f, 1.0f);
        return std::exp2(logW + (logH - logW) * match);
    }
    case EScaleMode::ConstantPhysicalSize:
        return (screenDpi > 0.0f ? screenDpi / kDpPerInch : 1.0f) * (s.scaleFactor > 0.0f ? s.scaleFactor : 1.0f);
    case EScaleMode::ConstantPixelSize:
    default: return s.scaleFactor > 0.0f ? s.scaleFactor : 1.0f;
    }
}

} // namespace fen
