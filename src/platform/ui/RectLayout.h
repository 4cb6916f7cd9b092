#pragma once
// Layout maths of UI rectangles: anchors, pivot, size and anchored position, placed
// inside the parent's rectangle, down to screen pixels (bottom-left origin, y up).
//
// A rectangle's anchors are fractions of the parent's rectangle (anchorMin..anchorMax).
// Its size is the anchors' span plus sizeDelta, so with both anchors at one point the
// size is sizeDelta itself. Its pivot (fractions of its own size) sits at the anchors'
// reference point (the anchor span interpolated by the pivot) plus anchoredPosition.
// The object's own transform then adds its local position (x, y), rotation and scale
// about the pivot, so code can sway or turn an element without touching its layout.
#include <glm/mat2x2.hpp>
#include <glm/mat3x3.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>

namespace fen {

struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool operator==(const UiRect&) const = default;
};

struct RectGeometry {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 sizeDelta{100.0f};
    glm::vec2 anchoredPosition{0.0f};
    bool operator==(const RectGeometry&) const = default;
};

// The object transform's part in the layout.
struct RectPose {
    glm::vec2 offset{0.0f};
    // Rotation and scale as seen on the screen plane (out-of-plane tilts foreshorten).
    glm::mat2 linear{1.0f};

    static RectPose FromTransform(const glm::vec3& localPosition, const glm::quat& localRotation,
                                  const glm::vec3& localScale);
};

struct RectPlacement {
    // The rectangle in its own units, relative to its pivot.
    UiRect rect;
    // Own units (pivot at 0) to screen pixels.
    glm::mat3 toScreen{1.0f};
    // Screen corners: bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec2, 4> corners{};
    // The screen box around the corners.
    UiRect screenBounds;
    // A fresh stamp from each placing: a child placed against an older one (its parent
    // changed, perhaps while the child was hidden) is placed again.
    std::uint64_t version = 0;

    glm::vec2 ScreenToLocal(glm::vec2 screenPoint) const;
    // Whether a screen point falls inside the (possibly turned) rectangle.
    bool Contains(glm::vec2 screenPoint) const;
};

// The root of a canvas: the whole screen, in canvas units of scaleFactor pixels each.
RectPlacement PlaceCanvasRoot(glm::vec2 screenPixels, float scaleFactor);
// A child rectangle inside its parent's placement.
RectPlacement PlaceRect(const RectPlacement& parent, const RectGeometry& geometry, const RectPose& pose);

} // namespace fen
