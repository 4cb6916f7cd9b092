/*
 * Answers height and texture-weight queries at world points by subtracting the object's position
 * and reading the terrain data; rotation and scale play no part. Queries that need the data fetch
 * it through data() on each call and return zeros or an empty list when there is none.
 */
#include "platform/physics/Terrain.h"

#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace fen {

void Terrain::Reflect(TypeBuilder<Terrain>& t) { t.Field("terrainData", &Terrain::terrainData); }

glm::vec3 Terrain::GetPosition() const { return transform().position(); }

float Terrain::SampleHeight(const glm::vec3& worldPosition) const {
    TerrainDataPtr d = data();
    if (!d)
        return 0.0f;
    const glm::vec3 local = worldPosition - GetPosition();
    return d->HeightAt(local.x, local.z);
}

int Terrain::alphamapWidth() const {
    TerrainDataPtr d = data();
    return d ? std::max(d->alphamapResolution, 0) : 0;
}

int Terrain::alphamapHeight() const { return alphamapWidth(); }

void Terrain::AlphamapCell(const glm::vec3& worldPoint, int& outColumn, int& outRow) const {
    outColumn = outRow = 0;
    TerrainDataPtr d = data();
    if (!d || d->alphamapResolution <= 0)
        return;
    const glm::vec3 local = worldPoint - GetPosition();
    const float res = static_cast<float>(d->alphamapResolution);
    const auto cell = [res](float offset, float size) {
        // Written as a negated test so that a NaN size is turned away too. A non-finite offset
        // must not reach the cast to int below.
        if (!(size > 0.0f) || !std::isfinite(offset))
            return 0;
        // nearbyint rounds ties to even in the default rounding mode.
        const float c = std::nearbyint(offset / size * res);
        // With size 200 and 32 cells, offset 15.625 gives 2.5 and so cell 2; offset 200 gives 32,
        // which is clamped to 31.
        return static_cast<int>(std::clamp(c, 0.0f, res - 1.0f));
    };
    outColumn = cell(local.x, d->size.x);
    outRow = cell(local.z, d->size.z);
}

std::vector<float> Terrain::GetAlphamapWeights(int column, int row) const {
    TerrainDataPtr d = data();
    if (!d)
        return {};
    std::vector<float> out(d->layers.size(), 0.0f);
    const int res = d->alphamapResolution;
    // A cell outside the map still yields one zero per layer, unlike missing data, which yields an
    // empty list.
    if (res <= 0 || column < 0 || row < 0 || column >= res || row >= res)
        return out;
    // With 32 cells per side and 3 layers, row 2 column 5 starts at (64 + 5) * 3 = 207.
    const size_t base =
        (static_cast<size_t>(row) * static_cast<size_t>(res) + static_cast<size_t>(column)) * d->layers.size();
    for (size_t l = 0; l < d->layers.size(); ++l)
        if (base + l < d->alphamaps.size())
            out[l] = d->alphamaps[base + l];
    return out;
}

std::vector<float> Terrain::WeightsAt(const glm::vec3& worldPoint) const {
    int column = 0, row = 0;
    AlphamapCell(worldPoint, column, row);
    return GetAlphamapWeights(column, row);
}

} // namespace fen
