/*
 * Turns anchors, pivot, size and pose into placements that map a rectangle's own units to screen
 * pixels. PlaceCanvasRoot makes the first placement and PlaceRect multiplies each child onto its
 * parent's matrix, so a parent has to be placed before its children. Both finish in FillCorners,
 * which stamps a version from a shared counter. Hit tests run the other way, through the inverse
 * matrix.
 */
#include "platform/ui/RectLayout.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/mat3x3.hpp>

#include <algorithm>

namespace fen {
namespace {

glm::vec2 Apply(const glm::mat3& m, glm::vec2 p) {
    const glm::vec3 r = m * glm::vec3(p, 1.0f);
    return {r.x, r.y};
}

// Incremented before use, so the first placement gets 1 and 0 stays the mark of one that was never
// placed.
std::uint64_t s_LastVersion = 0;

// Corners, bounds and a fresh version: the end of every placing.
void FillCorners(RectPlacement& out) {
    out.version = ++s_LastVersion;
    const UiRect& r = out.rect;
    out.corners = {Apply(out.toScreen, r.min), Apply(out.toScreen, {r.min.x, r.max.y}), Apply(out.toScreen, r.max),
                   Apply(out.toScreen, {r.max.x, r.min.y})};
    out.screenBounds.min = out.screenBounds.max = out.corners[0];
    for (const glm::vec2& c : out.corners) {
        out.screenBounds.min = glm::min(out.screenBounds.min, c);
        out.screenBounds.max = glm::max(out.screenBounds.max, c);
    }
}

} // namespace

RectPose RectPose::FromTransform(const glm::vec3& localPosition, const glm::quat& localRotation,
                                 const glm::vec3& localScale) {
    RectPose pose;
    pose.offset = {localPosition.x, localPosition.y};
    // Each scaled axis is rotated in 3D and then loses its z: a 60 degree turn about y leaves the
    // x axis at 0.5, half the width.
    const glm::vec3 x = localRotation * glm::vec3(localScale.x, 0.0f, 0.0f);
    const glm::vec3 y = localRotation * glm::vec3(0.0f, localScale.y, 0.0f);
    pose.linear = glm::mat2(glm::vec2(x.x, x.y), glm::vec2(y.x, y.y));
    return pose;
}

glm::vec2 RectPlacement::ScreenToLocal(glm::vec2 screenPoint) const {
    return Apply(glm::inverse(toScreen), screenPoint);
}

bool RectPlacement::Contains(glm::vec2 screenPoint) const {
    // The box is a cheap early exit; alone it would also accept the empty corners around a turned
    // rectangle.
    if (!screenBounds.Contains(screenPoint))
        return false;
    // A rectangle squashed to nothing (scale 0) takes no clicks.
    if (glm::determinant(toScreen) == 0.0f)
        return false;
    return rect.Contains(ScreenToLocal(screenPoint));
}

RectPlacement PlaceCanvasRoot(glm::vec2 screenPixels, float scaleFactor) {
    const float s = scaleFactor > 0.0f ? scaleFactor : 1.0f;
    RectPlacement out;
    out.rect = {glm::vec2(0.0f), screenPixels / s};
    out.toScreen = glm::mat3(glm::vec3(s, 0, 0), glm::vec3(0, s, 0), glm::vec3(0, 0, 1));
    FillCorners(out);
    return out;
}

RectPlacement PlaceRect(const RectPlacement& parent, const RectGeometry& g, const RectPose& pose) {
    const glm::vec2 parentSize = parent.rect.size();
    const glm::vec2 anchorMin = parent.rect.min + parentSize * g.anchorMin;
    const glm::vec2 anchorMax = parent.rect.min + parentSize * g.anchorMax;
    // With a parent spanning 0..200, anchors 0.25 and 0.75, sizeDelta 20 and pivot 0.5, the span
    // is 100, the size 120, the pivot lands at 100 and rect becomes -60..60.
    const glm::vec2 size = anchorMax - anchorMin + g.sizeDelta;
    const glm::vec2 pivotAt = anchorMin + (anchorMax - anchorMin) * g.pivot + g.anchoredPosition + pose.offset;

    glm::mat3 local(1.0f);
    local[0] = glm::vec3(pose.linear[0], 0.0f);
    local[1] = glm::vec3(pose.linear[1], 0.0f);
    local[2] = glm::vec3(pivotAt, 1.0f);

    RectPlacement out;
    out.rect = {-size * g.pivot, size * (glm::vec2(1.0f) - g.pivot)};
    out.toScreen = parent.toScreen * local;
    FillCorners(out);
    return out;
}

} // namespace fen
