/*
 * Looks up ground height and texture-layer weights at terrain-local positions. Positions in metres
 * are scaled by size into grid units; HeightAt blends the four surrounding samples taken through
 * HeightSample, while WeightsAt copies the weights of the one cell AlphamapCell picks. Positions
 * outside the terrain read its edge.
 */
#include "platform/assets/TerrainData.h"

#include <algorithm>
#include <cmath>

namespace fen {

float TerrainData::HeightSample(int x, int z) const {
    if (heightmapResolution <= 0 || heights.empty())
        return 0.0f;
    x = std::clamp(x, 0, heightmapResolution - 1);
    z = std::clamp(z, 0, heightmapResolution - 1);
    size_t i = static_cast<size_t>(z) * static_cast<size_t>(heightmapResolution) + static_cast<size_t>(x);
    // A heights array shorter than the resolution promises reads as 0 for the absent samples.
    return i < heights.size() ? heights[i] : 0.0f;
}

float TerrainData::HeightAt(float localX, float localZ) const {
    if (heightmapResolution < 2 || size.x <= 0.0f || size.z <= 0.0f)
        return heightmapResolution == 1 ? HeightSample(0, 0) * size.y : 0.0f;
    // Samples sit on the edges, so n samples span n - 1 intervals: with 3 samples over 100 m, x =
    // 25 gives gx 0.5, halfway between samples 0 and 1.
    float gx = std::clamp(localX / size.x, 0.0f, 1.0f) * static_cast<float>(heightmapResolution - 1);
    float gz = std::clamp(localZ / size.z, 0.0f, 1.0f) * static_cast<float>(heightmapResolution - 1);
    int x0 = static_cast<int>(std::floor(gx));
    int z0 = static_cast<int>(std::floor(gz));
    float fx = gx - static_cast<float>(x0);
    float fz = gz - static_cast<float>(z0);
    // On the far edge x0 + 1 lies past the grid; HeightSample clamps it back to the last sample.
    float h00 = HeightSample(x0, z0), h10 = HeightSample(x0 + 1, z0);
    float h01 = HeightSample(x0, z0 + 1), h11 = HeightSample(x0 + 1, z0 + 1);
    float h = (h00 * (1 - fx) + h10 * fx) * (1 - fz) + (h01 * (1 - fx) + h11 * fx) * fz;
    return h * size.y;
}

void TerrainData::AlphamapCell(float localX, float localZ, int& outX, int& outZ) const {
    int res = std::max(alphamapResolution, 1);
    float u = size.x > 0.0f ? localX / size.x : 0.0f;
    float v = size.z > 0.0f ? localZ / size.z : 0.0f;
    // Cells fill areas, so the scale is res, not res - 1; the far edge itself gives res and is
    // clamped into the last cell.
    outX = std::clamp(static_cast<int>(u * static_cast<float>(res)), 0, res - 1);
    outZ = std::clamp(static_cast<int>(v * static_cast<float>(res)), 0, res - 1);
}

std::vector<float> TerrainData::WeightsAt(float localX, float localZ) const {
    std::vector<float> out(layers.size(), 0.0f);
    if (layers.empty() || alphamapResolution <= 0)
        return out;
    int cx = 0, cz = 0;
    AlphamapCell(localX, localZ, cx, cz);
    size_t base =
        (static_cast<size_t>(cz) * static_cast<size_t>(alphamapResolution) + static_cast<size_t>(cx)) * layers.size();
    for (size_t l = 0; l < layers.size(); ++l)
        if (base + l < alphamaps.size())
            out[l] = alphamaps[base + l];
    return out;
}

} // namespace fen
