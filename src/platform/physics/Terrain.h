#pragma once
// A terrain: its data (heights, size, texture layers and their alpha maps) placed with
// its minimum corner at the object's position. Terrains are not turned. The terrain
// collider and renderer on the object read the same data.
#include "platform/assets/TerrainData.h"
#include "platform/core/Component.h"
#include "platform/core/AssetRef.h"

#include <vector>

namespace fen {

template <class T> class TypeBuilder;

class Terrain : public Behaviour {
public:
    // By name from content/terrains (see TerrainLoader); code may set data() instead.
    AssetRef<TerrainData> terrainData;

    static void Reflect(TypeBuilder<Terrain>& t);

    TerrainDataPtr data() const { return m_Data ? m_Data : terrainData.asset; }
    void data(TerrainDataPtr value) { m_Data = std::move(value); }

    glm::vec3 GetPosition() const;
    // World height of the ground under a world point (clamped to the terrain's edges).
    float SampleHeight(const glm::vec3& worldPosition) const;
    int alphamapWidth() const;
    int alphamapHeight() const;
    // Alpha-map cell under a world point: terrain-local x over the width times the map's
    // width, rounded to nearest with ties to even, kept inside the map (likewise z).
    void AlphamapCell(const glm::vec3& worldPoint, int& outColumn, int& outRow) const;
    // One weight per texture layer for a cell, read as [row][column][layer].
    std::vector<float> GetAlphamapWeights(int column, int row) const;
    std::vector<float> WeightsAt(const glm::vec3& worldPoint) const;

private:
    TerrainDataPtr m_Data;
};

} // namespace fen
