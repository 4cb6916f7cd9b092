/*
 * Builds rays and finds points along them; the normalised direction makes distance a true length.
 */
#include "platform/math/Ray.h"

#include "platform/math/Vector.h"

namespace fen {

Ray::Ray(const glm::vec3& origin_, const glm::vec3& direction_)
    : origin(origin_), direction(Vec::Normalize(direction_)) {}

glm::vec3 Ray::GetPoint(float distance) const { return origin + direction * distance; }

} // namespace fen
