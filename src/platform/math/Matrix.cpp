/*
 * Builds, applies, inverts and reads 4x4 transforms on top of GLM. Column layout carries the
 * meaning: columns 0 to 2 are the scaled axes and column 3 is the position.
 */
#include "platform/math/Matrix.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace fen::Mat {

glm::mat4 TRS(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
    glm::mat4 r = glm::mat4_cast(rotation);
    // Scaling columns multiplies by the scale on the right, so it acts before the rotation.
    r[0] *= scale.x;
    r[1] *= scale.y;
    r[2] *= scale.z;
    r[3] = glm::vec4(position, 1.0f);
    return r;
}

glm::vec3 MultiplyPoint(const glm::mat4& m, const glm::vec3& point) {
    glm::vec4 p = m * glm::vec4(point, 1.0f);
    // With w at zero there is no finite point, so xyz is returned undivided.
    if (p.w == 0.0f)
        return glm::vec3(p);
    return glm::vec3(p) / p.w;
}

glm::vec3 MultiplyPoint3x4(const glm::mat4& m, const glm::vec3& point) { return glm::vec3(m * glm::vec4(point, 1.0f)); }

glm::vec3 MultiplyVector(const glm::mat4& m, const glm::vec3& vector) { return glm::mat3(m) * vector; }

glm::mat4 Inverse(const glm::mat4& m) { return glm::inverse(m); }

glm::mat4 InverseAffine(const glm::mat4& m) { return glm::affineInverse(m); }

glm::vec3 GetPosition(const glm::mat4& m) { return glm::vec3(m[3]); }

// Lengths lose the sign: a scale of (-2, 1, 1) reads back as (2, 1, 1).
glm::vec3 GetLossyScale(const glm::mat4& m) {
    return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}

} // namespace fen::Mat
