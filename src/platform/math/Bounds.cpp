/*
 * Axis-aligned box kept as a centre and half sizes. Corners are derived on demand, and growing the
 * box goes through them: take the outer corners, then convert back with SetMinMax.
 */
#include "platform/math/Bounds.h"

#include <glm/common.hpp>

namespace fen {

Bounds::Bounds(const glm::vec3& center_, const glm::vec3& size_) : center(center_), extents(size_ * 0.5f) {}

glm::vec3 Bounds::min() const { return center - extents; }

glm::vec3 Bounds::max() const { return center + extents; }

glm::vec3 Bounds::size() const { return extents * 2.0f; }

void Bounds::SetMinMax(const glm::vec3& min, const glm::vec3& max) {
    // Expects min <= max on each axis, or the extents turn negative. From 2 to 6 gives extent 2
    // and centre 4.
    extents = (max - min) * 0.5f;
    center = min + extents;
}

// The old box always stays inside, so a zero-size box at the origin keeps the origin.
void Bounds::Encapsulate(const glm::vec3& point) { SetMinMax(glm::min(min(), point), glm::max(max(), point)); }

void Bounds::Encapsulate(const Bounds& other) { SetMinMax(glm::min(min(), other.min()), glm::max(max(), other.max())); }

// Amount is added to the full size: 2 moves each face out by 1.
void Bounds::Expand(float amount) { extents += glm::vec3(amount * 0.5f); }

bool Bounds::Contains(const glm::vec3& point) const {
    glm::vec3 lo = min();
    glm::vec3 hi = max();
    return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
           point.z <= hi.z;
}

// Boxes that merely touch count as intersecting.
bool Bounds::Intersects(const Bounds& other) const {
    glm::vec3 lo = min();
    glm::vec3 hi = max();
    glm::vec3 otherLo = other.min();
    glm::vec3 otherHi = other.max();
    return lo.x <= otherHi.x && hi.x >= otherLo.x && lo.y <= otherHi.y && hi.y >= otherLo.y && lo.z <= otherHi.z &&
           hi.z >= otherLo.z;
}

glm::vec3 Bounds::ClosestPoint(const glm::vec3& point) const { return glm::clamp(point, min(), max()); }

float Bounds::SqrDistance(const glm::vec3& point) const {
    // Zero for points inside.
    glm::vec3 d = ClosestPoint(point) - point;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

} // namespace fen
