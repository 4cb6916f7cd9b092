// The generated models (the player's body, the knife, the range's props) face outward as the
// loader gives them to the renderer: it mirrors the file's x, so a generator that winds its
// faces for the file's own frame draws its model inside out (far inner walls, dark, lit from
// the wrong side). The renderer's front is the face whose (b - a) x (c - a) points outward.
#include "platform/render/ObjLoader.h"

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include <filesystem>

namespace Korvane::test::player {
namespace {

struct Facing {
    int triangles = 0, inward = 0;
    double volume = 0.0;
};

Facing Measure(const fen::Mesh& mesh) {
    Facing f;
    for (const fen::SubMesh& sm : mesh.subMeshes)
        for (std::size_t i = 0; i + 2 < sm.indices.size(); i += 3) {
            const std::uint32_t ia = sm.indices[i], ib = sm.indices[i + 1], ic = sm.indices[i + 2];
            const glm::vec3 a = mesh.vertices[ia], b = mesh.vertices[ib], c = mesh.vertices[ic];
            const glm::vec3 face = glm::cross(b - a, c - a);
            const glm::vec3 normals = mesh.normals[ia] + mesh.normals[ib] + mesh.normals[ic];
            ++f.triangles;
            // Slivers at a pole have no direction of their own.
            if (glm::length(face) > 1e-9f && glm::dot(glm::normalize(face), glm::normalize(normals)) < 0.0f)
                ++f.inward;
            f.volume += glm::dot(a, glm::cross(b, c)) / 6.0;
        }
    return f;
}

TEST(ModelsFaceOutward, EveryContentModelAsLoaded) {
    const std::filesystem::path dir = std::filesystem::path(FENLOW_SOURCE_DIR) / "content" / "models";
    int models = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".obj")
            continue;
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        const fen::ObjResult r = fen::ObjLoader::LoadFile(entry.path().string(), name);
        ASSERT_TRUE(r.ok()) << r.error;
        const Facing f = Measure(*r.mesh);
        EXPECT_GT(f.triangles, 0);
        EXPECT_EQ(f.inward, 0) << "of " << f.triangles << " triangles wound against their normals";
        // Closed solids: the signed volume is positive only when the faces wind outward, whatever
        // the normals say.
        EXPECT_GT(f.volume, 0.0);
        ++models;
    }
    EXPECT_GE(models, 11) << "the body's segments at least";
}

TEST(ModelsFaceOutward, TheMeasureTellsAnInsideOutCubeCorner) {
    // One corner of a cube at the origin, as a file would wind it (counter-clockwise from outside,
    // normals outward): once loaded, with x mirrored, that winding faces in.
    const char* kTetra = "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\n"
                         "vn -1 -1 -1\nvn 1 0 0\nvn 0 1 0\nvn 0 0 1\n";
    const std::string fileCcw = std::string(kTetra) + "f 1//1 3//3 2//2\nf 1//1 2//2 4//4\nf 1//1 4//4 3//3\n"
                                                      "f 2//2 3//3 4//4\n";
    const std::string fileCw = std::string(kTetra) + "f 1//1 2//2 3//3\nf 1//1 4//4 2//2\nf 1//1 3//3 4//4\n"
                                                     "f 2//2 4//4 3//3\n";
    const Facing insideOut = Measure(*fen::ObjLoader::Parse(fileCcw, "ccw").mesh);
    const Facing right = Measure(*fen::ObjLoader::Parse(fileCw, "cw").mesh);
    EXPECT_EQ(insideOut.inward, 4);
    EXPECT_LT(insideOut.volume, 0.0);
    EXPECT_EQ(right.inward, 0);
    EXPECT_GT(right.volume, 0.0);
}

} // namespace
} // namespace Korvane::test::player
