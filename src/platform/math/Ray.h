#pragma once
// A half-line with a unit direction (normalised on construction; a zero direction stays zero).
#include "platform/math/MathTypes.h"

namespace fen {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};

    Ray() = default;
    Ray(const glm::vec3& origin, const glm::vec3& direction);

    glm::vec3 GetPoint(float distance) const;
};

} // namespace fen
