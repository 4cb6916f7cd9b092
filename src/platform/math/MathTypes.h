#pragma once
// Vector, rotation and matrix types of the engine: plain GLM types.
// Axes are left-handed: +X right, +Y up, +Z forward. Rotations are unit quaternions
// (glm::quat, w first in its constructor) applied with q * v; positive angles turn
// +Z toward +X about +Y, +Z toward -Y about +X, and +Y toward -X about +Z.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/gtc/quaternion.hpp>

namespace fen {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

} // namespace fen
