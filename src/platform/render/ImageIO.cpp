#include "platform/render/ImageIO.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <iterator>

namespace fen {

TextureResult ImageIO::DecodeImage(const std::vector<std::uint8_t>& bytes, const std::string& name) {
    TextureResult r;
    // Textures are PNG files. The library reads other formats too, and its PNM reader
    // crashes on a header with a huge maximum value: nothing but PNG reaches it.
    static constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < sizeof kPngSignature ||
        !std::equal(std::begin(kPngSignature), std::end(kPngSignature), bytes.begin())) {
        r.error = name + ": not a PNG image";
        return r;
    }
    // Every chunk must end inside the file: the library grows its buffer to a chunk's
    // declared length before it reads the chunk, so a length past the end asks for gigabytes.
    for (std::size_t at = sizeof kPngSignature; at + 8 <= bytes.size();) {
        const std::size_t length = std::size_t(bytes[at]) << 24 | std::size_t(bytes[at + 1]) << 16 |
                                   std::size_t(bytes[at + 2]) << 8 | bytes[at + 3];
        if (length > bytes.size() - at - 8 || bytes.size() - at - 8 - length < 4) {
            r.error = name + ": not a readable image (a chunk runs past the end of the file)";
            return r;
        }
        if (std::equal(bytes.begin() + static_cast<std::ptrdiff_t>(at + 4),
                       bytes.begin() + static_cast<std::ptrdiff_t>(at + 8), "IEND"))
            break;
        at += 12 + length;
    }
    int w = 0, h = 0, channels = 0;
    // The size the header declares, checked before the decoder allocates for it.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) ||
        !stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels)) {
        r.error = name + ": not a readable image (" +
                  std::string(stbi_failure_reason() ? stbi_failure_reason() : "unknown") + ")";
        return r;
    }
    if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide) {
        r.error = name + ": refused: " + std::to_string(w) + " x " + std::to_string(h) + " pixels, more than " +
                  std::to_string(kMaxImageSide) + " on a side";
        return r;
    }
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data) {
        r.error = name + ": not a readable image (" +
                  std::string(stbi_failure_reason() ? stbi_failure_reason() : "unknown") + ")";
        return r;
    }
    auto t = std::make_shared<Texture>();
    t->name = name;
    t->width = w;
    t->height = h;
    t->pixels.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    t->MarkChanged();
    stbi_image_free(data);
    r.texture = t;
    return r;
}

TextureResult ImageIO::LoadImageFile(const std::string& path, const std::string& name) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        TextureResult r;
        r.error = name + ": cannot open " + path;
        return r;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return DecodeImage(bytes, name);
}

bool ImageIO::WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    // A buffer longer than needed is accepted and its tail ignored; a shorter one would be read
    // past its end.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return false;
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

} // namespace fen
