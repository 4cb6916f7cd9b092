/*
 * Turns terrain data into a grid mesh sampled from the heightmap and an image of layer weights.
 * The two functions share no state, but both cover the whole terrain, so the weights line up with
 * the mesh. Unusable data gives a flat quad or a one-layer image, not an error.
 */
#include "platform/render/TerrainMeshBuilder.h"

#include "platform/render/MeshFactory.h"

#include <algorithm>
#include <cmath>

namespace fen {

Mesh TerrainMeshBuilder::Build(const TerrainData& data, int maxSide) {
    Mesh m;
    m.name = "Terrain";
    m.subMeshes.resize(1);
    int res = data.heightmapResolution;
    // At least two vertices a side, so the divisions by side - 1 below never meet zero.
    int side = res >= 2 ? std::min(res, std::max(2, maxSide)) : 2;
    for (int z = 0; z < side; ++z)
        for (int x = 0; x < side; ++x) {
            float u = static_cast<float>(x) / static_cast<float>(side - 1);
            float v = static_cast<float>(z) / static_cast<float>(side - 1);
            float lx = u * data.size.x, lz = v * data.size.z;
            float h = res >= 2 ? data.HeightAt(lx, lz) : 0.0f;
            m.vertices.push_back({lx, h, lz});
            m.uvs.push_back({u, v});
        }
    auto& idx = m.subMeshes[0].indices;
    for (int z = 0; z + 1 < side; ++z)
        for (int x = 0; x + 1 < side; ++x) {
            // With side 3, cell x 1, z 0 gives a = 1, b = 2, c = 4, d = 5.
            std::uint32_t a = static_cast<std::uint32_t>(z * side + x);
            std::uint32_t b = a + 1, c = a + static_cast<std::uint32_t>(side), d = c + 1;
            // Seen from above (+Y) with +Z up the screen: a c d and a d b run clockwise.
            idx.insert(idx.end(), {a, c, d, a, d, b});
        }
    MeshFactory::ComputeNormals(m);
    return m;
}

TexturePtr TerrainMeshBuilder::BuildBlendTexture(const TerrainData& data) {
    auto t = std::make_shared<Texture>();
    t->name = "TerrainBlend";
    t->wrap = ETextureWrap::Clamp;
    t->mipmaps = false;
    int res = data.alphamapResolution;
    size_t layers = data.layers.size();
    // Without usable weights, one red pixel gives the first layer full weight everywhere.
    if (res <= 0 || layers == 0 ||
        data.alphamaps.size() < static_cast<size_t>(res) * static_cast<size_t>(res) * layers) {
        t->Resize(1, 1, glm::u8vec4(255, 0, 0, 0));
        return t;
    }
    t->Resize(res, res, glm::u8vec4(0));
    for (int z = 0; z < res; ++z)
        for (int x = 0; x < res; ++x) {
            glm::u8vec4 px(0);
            for (size_t l = 0; l < std::min<size_t>(layers, 4); ++l) {
                // Weights are interleaved by layer: with res 2 and 3 layers, x 0, z 1, layer 2 is
                // at (1 * 2 + 0) * 3 + 2 = 8.
                float w = data.alphamaps[(static_cast<size_t>(z) * static_cast<size_t>(res) + static_cast<size_t>(x)) *
                                             layers +
                                         l];
                px[static_cast<int>(l)] = static_cast<std::uint8_t>(std::lround(std::clamp(w, 0.0f, 1.0f) * 255.0f));
            }
            t->SetPixel(x, res - 1 - z, px);
        }
    // SetPixel leaves the version alone, so the writes since Resize are announced here.
    t->MarkChanged();
    return t;
}

} // namespace fen
