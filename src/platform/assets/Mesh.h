#pragma once
// CPU-side mesh data shared by rendering (drawing) and physics (mesh colliders).
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fen {

struct SubMesh {
    // Triangle list, three indices per triangle, into the mesh's vertex arrays.
    std::vector<std::uint32_t> indices;
};

// Shared by its owners; draw lists refer to it by plain pointer, and the GPU copy finds
// out through weak_from_this() when the last owner let it go.
class Mesh : public std::enable_shared_from_this<Mesh> {
public:
    std::string name;
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colors; // optional, per vertex
    std::vector<SubMesh> subMeshes;

    int subMeshCount() const { return static_cast<int>(subMeshes.size()); }
    // Total triangle count over all sub-meshes, in sub-mesh order.
    int TriangleCount() const;
    // Sub-mesh that holds the triangle with the given index over the whole mesh, or -1.
    int SubMeshOfTriangle(int triangleIndex) const;
    // Object-space bounds of the vertices (min, max); both zero for an empty mesh.
    void Bounds(glm::vec3& outMin, glm::vec3& outMax) const;
    // Bumped on every edit so GPU copies know to re-upload.
    std::uint32_t version = 0;
};

using MeshPtr = std::shared_ptr<Mesh>;

} // namespace fen
