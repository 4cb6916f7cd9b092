#pragma once
// How many screen pixels one canvas unit covers, so a layout made for one screen fits
// any window or phone.
#include <glm/vec2.hpp>

#include <cstdint>

namespace fen {

enum class EScaleMode : uint8_t {
    // One unit is scaleFactor pixels.
    ConstantPixelSize,
    // The reference resolution fills the screen; matchWidthOrHeight 0 fits the width,
    // 1 the height, between them a logarithmic blend.
    ScaleWithScreenSize,
    // One unit is one density-independent pixel (1/160 inch) times scaleFactor.
    ConstantPhysicalSize,
};

inline constexpr float kDpPerInch = 160.0f;

struct CanvasScaling {
    EScaleMode mode = EScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;
    glm::vec2 referenceResolution{800.0f, 600.0f};
    float matchWidthOrHeight = 0.0f;
};

float ComputeScaleFactor(const CanvasScaling& scaling, glm::vec2 screenPixels, float screenDpi);

} // namespace fen
