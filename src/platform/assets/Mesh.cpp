/*
 * Counts and locates triangles across a mesh's sub-meshes and computes its vertex bounds, scanning
 * the arrays afresh on each call.
 */
#include "platform/assets/Mesh.h"

#include <glm/common.hpp>

namespace fen {

int Mesh::TriangleCount() const {
    int n = 0;
    for (const SubMesh& s : subMeshes)
        n += static_cast<int>(s.indices.size() / 3);
    return n;
}

int Mesh::SubMeshOfTriangle(int triangleIndex) const {
    if (triangleIndex < 0)
        return -1;
    // first is the whole-mesh index of the current sub-mesh's first triangle: with counts 2 and 3,
    // triangle 4 fails 4 < 2, then passes 4 < 5, giving 1.
    int first = 0;
    for (int i = 0; i < subMeshCount(); ++i) {
        int count = static_cast<int>(subMeshes[static_cast<size_t>(i)].indices.size() / 3);
        if (triangleIndex < first + count)
            return i;
        first += count;
    }
    return -1;
}

void Mesh::Bounds(glm::vec3& outMin, glm::vec3& outMax) const {
    if (vertices.empty()) {
        outMin = outMax = glm::vec3(0.0f);
        return;
    }
    outMin = outMax = vertices.front();
    for (const glm::vec3& v : vertices) {
        outMin = glm::min(outMin, v);
        outMax = glm::max(outMax, v);
    }
}

} // namespace fen
