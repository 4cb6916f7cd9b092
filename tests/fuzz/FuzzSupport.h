#pragma once
// What the fuzz targets share: quiet logs, the input as text or JSON, and a scratch content
// folder for readers that only take an asset name.
#include "platform/base/Log.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fen::fuzz {

inline std::string Text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// The input as JSON, or a discarded value when it is not JSON.
inline nlohmann::json Json(const std::uint8_t* data, std::size_t size) {
    return nlohmann::json::parse(data, data + size, nullptr, false);
}

inline void Quiet() { Log::SetConsoleEnabled(false); }

// Each exec's warnings and errors would otherwise pile up in the report capture.
inline void EndExec() { Log::ClearReport(); }

// A content folder of this process with the given subfolders, for loaders that read by name.
inline std::filesystem::path ScratchContent() {
    static const std::filesystem::path root = [] {
        auto p = std::filesystem::temp_directory_path() / ("fenlow-fuzz-" + std::to_string(::getpid()));
        for (const char* sub :
             {"scenes", "templates", "resources", "materials", "textures", "models", "terrains", "audio"})
            std::filesystem::create_directories(p / sub);
        return p;
    }();
    return root;
}

inline void WriteFile(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

} // namespace fen::fuzz
