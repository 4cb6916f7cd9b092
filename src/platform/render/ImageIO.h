#pragma once
// PNG reading (stb_image) and writing (stb_image_write).
#include "platform/render/Texture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fen {

struct TextureResult {
    TexturePtr texture;
    std::string error;
    bool ok() const { return texture != nullptr; }
};

namespace ImageIO {
// Larger images are refused from their header, before any pixel memory is taken (64 MB).
constexpr int kMaxImageSide = 4096;
TextureResult DecodeImage(const std::vector<std::uint8_t>& bytes, const std::string& name);
TextureResult LoadImageFile(const std::string& path, const std::string& name);
// RGBA rows from the top. Returns false when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);
} // namespace ImageIO

} // namespace fen
