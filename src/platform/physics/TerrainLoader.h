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
// number for a flat terrain. A bad file is reported once and loads as nothing.
#include "platform/assets/TerrainData.h"

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace fen {

class TerrainLoader {
public:
    static TerrainDataPtr Load(const std::string& name);
    // False with the reason when the JSON is not terrain data.
    static bool FromJson(const nlohmann::json& in, TerrainData& out, std::string& error);
};

} // namespace fen
