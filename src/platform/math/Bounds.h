#pragma once
// World-space axis-aligned box kept as centre and extents (half the size).
#include "platform/math/MathTypes.h"

namespace fen {

struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};

    Bounds() = default;
    // Takes the full size, like the box's own description.
    Bounds(const glm::vec3& center, const glm::vec3& size);

    glm::vec3 min() const;
    glm::vec3 max() const;
    glm::vec3 size() const;
    void SetMinMax(const glm::vec3& min, const glm::vec3& max);
    void Encapsulate(const glm::vec3& point);
    void Encapsulate(const Bounds& other);
    // Grows the size by amount on every axis.
    void Expand(float amount);

    // Faces count as inside.
    bool Contains(const glm::vec3& point) const;
    // Touching faces count as intersecting.
    bool Intersects(const Bounds& other) const;
    // The point itself when inside.
    glm::vec3 ClosestPoint(const glm::vec3& point) const;
    float SqrDistance(const glm::vec3& point) const;

    bool operator==(const Bounds&) const = default;
};

} // namespace fen
