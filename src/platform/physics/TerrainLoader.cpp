#include "platform/physics/TerrainLoader.h"

#include "platform/base/Log.h"
#include "platform/core/Resources.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace fen {

namespace {

constexpr int kMaxResolution = 4097;

bool ReadVec3(const nlohmann::json& in, glm::vec3& out) {
    if (!in.is_array() || in.size() != 3)
        return false;
    for (size_t i = 0; i < 3; ++i) {
        if (!in[i].is_number())
            return false;
        out[static_cast<int>(i)] = in[i].get<float>();
    }
    return true;
}

bool ReadFloats(const nlohmann::json& in, std::vector<float>& out, size_t count, std::string& error, const char* what) {
    out.assign(count, 0.0f);
    if (in.is_number()) {
        std::fill(out.begin(), out.end(), in.get<float>());
        return true;
    }
    if (!in.is_array()) {
        error = std::string(what) + " must be a list of numbers";
        return false;
    }
    for (size_t i = 0; i < in.size() && i < count; ++i) {
        if (!in[i].is_number()) {
            error = std::string(what) + " must be a list of numbers";
            return false;
        }
        out[i] = in[i].get<float>();
    }
    return true;
}

} // namespace

bool TerrainLoader::FromJson(const nlohmann::json& in, TerrainData& out, std::string& error) {
    if (!in.is_object()) {
        error = "terrain data must be a JSON object";
        return false;
    }
    if (in.contains("size") && !ReadVec3(in["size"], out.size)) {
        error = "size must be [x, y, z]";
        return false;
    }
    const auto resolution = [&](const char* key, int& field) {
        if (!in.contains(key))
            return true;
        if (!in[key].is_number_integer() || in[key].get<int>() < 0 || in[key].get<int>() > kMaxResolution) {
            error = std::string(key) + " must be an integer 0.." + std::to_string(kMaxResolution);
            return false;
        }
        field = in[key].get<int>();
        return true;
    };
    if (!resolution("heightmapResolution", out.heightmapResolution) || !resolution("alphamapResolution", out.alphamapResolution))
        return false;
    const size_t samples = static_cast<size_t>(out.heightmapResolution) * static_cast<size_t>(out.heightmapResolution);
    if (in.contains("heights") && !ReadFloats(in["heights"], out.heights, samples, error, "heights"))
        return false;
    if (!in.contains("heights"))
        out.heights.assign(samples, 0.0f);
    out.layers.clear();
    if (in.contains("layers")) {
        if (!in["layers"].is_array()) {
            error = "layers must be a list";
            return false;
        }
        for (const nlohmann::json& l : in["layers"]) {
            TerrainLayer layer;
            if (!l.is_object()) {
                error = "each layer must be an object";
                return false;
            }
            layer.name = l.value("name", std::string());
            layer.texture = l.value("texture", std::string());
            layer.tileSize = l.value("tileSize", layer.tileSize);
            if (l.contains("color") && !ReadVec3(l["color"], layer.color)) {
                error = "a layer's color must be [r, g, b]";
                return false;
            }
            out.layers.push_back(layer);
        }
    }
    const size_t weights = static_cast<size_t>(out.alphamapResolution) * static_cast<size_t>(out.alphamapResolution) * out.layers.size();
    if (in.contains("alphamaps"))
        return ReadFloats(in["alphamaps"], out.alphamaps, weights, error, "alphamaps");
    out.alphamaps.assign(weights, 0.0f);
    return true;
}

TerrainDataPtr TerrainLoader::Load(const std::string& name) {
    auto path = Resources::PathOf("terrains", name, ".json");
    if (!path) {
        Log::Error(path.error());
        return nullptr;
    }
    auto json = Resources::LoadJsonFile(*path);
    std::string error = json.error();
    auto data = std::make_shared<TerrainData>();
    if (!json || !FromJson(*json, *data, error)) {
        Log::Error("Terrain data \"" + name + "\": " + error);
        return nullptr;
    }
    return data;
}

} // namespace fen
