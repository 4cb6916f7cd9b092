#pragma once
// A terrain's heightfield and texture-layer blend weights (alpha maps), shared by
// the terrain collider (physics), the terrain renderer and surface detection.
#include <glm/vec3.hpp>

#include <memory>
#include <string>
#include <vector>

namespace fen {

struct TerrainLayer {
    std::string name;      // texture or surface name of the layer
    std::string texture;   // texture asset name for drawing
    glm::vec3 color{0.5f}; // tint when no texture is given
    float tileSize = 4.0f; // metres per texture repeat
};

class TerrainData {
public:
    // Size of the terrain in metres: x width, y maximum height, z length.
    glm::vec3 size{100.0f, 10.0f, 100.0f};
    // heightmapResolution x heightmapResolution samples, each 0..1 of size.y, row-major by z then x.
    int heightmapResolution = 0;
    std::vector<float> heights;
    // alphamapResolution x alphamapResolution cells, each with one weight per layer
    // (layers.size() floats per cell), row-major by z then x.
    int alphamapResolution = 0;
    std::vector<TerrainLayer> layers;
    std::vector<float> alphamaps;

    // Height (0..1 of size.y) at sample (x, z), clamped to the grid.
    float HeightSample(int x, int z) const;
    // World-free interpolated height in metres at terrain-local (x, z) metres.
    float HeightAt(float localX, float localZ) const;
    // Blend weights of every layer for the alpha-map cell under terrain-local (x, z) metres.
    std::vector<float> WeightsAt(float localX, float localZ) const;
    // Alpha-map cell (x, z) under terrain-local (x, z) metres, clamped.
    void AlphamapCell(float localX, float localZ, int& outX, int& outZ) const;
};

using TerrainDataPtr = std::shared_ptr<TerrainData>;

} // namespace fen
