/*
 * Derives the contact speed as the length of the relative velocity.
 */
#include "platform/core/PhysicsEvents.h"

#include <glm/geometric.hpp>

namespace fen {

float Collision::relativeSpeed() const { return glm::length(relativeVelocity); }

} // namespace fen
