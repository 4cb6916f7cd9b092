#pragma once
// Wavefront OBJ reading: positions, normals, texture coordinates, one sub-mesh per
// material group ("usemtl"). OBJ files are right-handed; x is mirrored on load so the
// model keeps its shape in the engine's left-handed space.
#include "platform/assets/Mesh.h"

#include <string>
#include <string_view>
#include <vector>

namespace fen {

struct ObjResult {
    MeshPtr mesh;
    // Material name of each sub-mesh, in sub-mesh order.
    std::vector<std::string> materialNames;
    // Empty on success; otherwise what failed, with the file and line.
    std::string error;
    bool ok() const { return mesh != nullptr; }
};

namespace ObjLoader {
ObjResult Parse(std::string_view text, const std::string& name);
ObjResult LoadFile(const std::string& path, const std::string& name);
} // namespace ObjLoader

} // namespace fen
