#pragma once
// Terrain data assets: content/terrains/<name>.json, loaded by name.
//
//   {
//     "size": [200, 20, 200],            // metres: x width, y maximum height, z length
//     "heightmapResolution": 65,          // samples per side
//     "heights": [0.0, 0.1, ...],         // res x res values 0..1 of size.y, rows by z then x
//     "alphamapResolution": 32,           // cells per side
//     "layers": [{"name": "grass", "texture": "grass", "color": [0.3, 0.5, 0.2], "tileSize": 4}],
//     "alphamaps": [1, 0, ...]            // res x res cells x layers weights, rows by z then x
//   }
//
// Missing heights read as 0 and missing weights as 0; "heights" may also be a single
// number for a flat terrain. A bad file is reported once and loads as nothing: a field of
// the wrong type or out of range, resolutions past 4097, more than kMaxLayers layers, or
// alpha maps of more than kMaxAlphamapWeights weights (refused before anything is allocated).
#include "platform/assets/TerrainData.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <string>

namespace fen {

class TerrainLoader {
public:
    static constexpr int kMaxLayers = 16;
    // 64 MB of weights: 4096 x 4096 cells of one layer, 1024 x 1024 of sixteen.
    static constexpr size_t kMaxAlphamapWeights = size_t{1} << 24;

    static TerrainDataPtr Load(const std::string& name);
    // False with the reason ("file: /: field: reason") when the JSON is not terrain data.
    static bool FromJson(const nlohmann::json& in, TerrainData& out, std::string& error,
                         const std::string& file = "terrain data");
};

} // namespace fen
