#pragma once
// 4x4 transform helpers in fen::Mat over column-major glm::mat4 (m[column][row]);
// a point p maps to m * vec4(p, 1).
#include "platform/math/MathTypes.h"

namespace fen::Mat {

// Scale first, then rotate, then translate.
glm::mat4 TRS(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale);
// Full point transform with the perspective divide (w != 1 for projections).
glm::vec3 MultiplyPoint(const glm::mat4& m, const glm::vec3& point);
// Affine point transform, ignoring the bottom row.
glm::vec3 MultiplyPoint3x4(const glm::mat4& m, const glm::vec3& point);
// Direction transform: no translation.
glm::vec3 MultiplyVector(const glm::mat4& m, const glm::vec3& vector);
glm::mat4 Inverse(const glm::mat4& m);
// Inverse of a matrix without projection (faster, exact for TRS).
glm::mat4 InverseAffine(const glm::mat4& m);
glm::vec3 GetPosition(const glm::mat4& m);
// Column lengths: the scale of a TRS matrix without shear.
glm::vec3 GetLossyScale(const glm::mat4& m);

} // namespace fen::Mat
