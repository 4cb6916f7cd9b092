/*
 * Keeps RGBA8 pixels in memory and gives each newly constructed texture its own id. Resize raises
 * the version but SetPixel does not, so code writing single pixels calls MarkChanged once when
 * done. The static makers return images that are already filled.
 */
#include "platform/render/Texture.h"

#include <atomic>

namespace fen {

namespace {
// Atomic, so textures made on different threads still get different ids.
std::atomic<std::uint64_t> g_NextTextureId{1};
}

Texture::Texture() : m_Id(g_NextTextureId++) {}

// Old contents are discarded, not rescaled; a negative side becomes 0 and leaves no pixels.
void Texture::Resize(int w, int h, glm::u8vec4 fill) {
    width = w < 0 ? 0 : w;
    height = h < 0 ? 0 : h;
    pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = fill.r;
        pixels[i + 1] = fill.g;
        pixels[i + 2] = fill.b;
        pixels[i + 3] = fill.a;
    }
    MarkChanged();
}

glm::u8vec4 Texture::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height)
        return glm::u8vec4(0);
    // With width 8, pixel (3, 2) starts at byte (2 * 8 + 3) * 4 = 76.
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

void Texture::SetPixel(int x, int y, glm::u8vec4 c) {
    if (x < 0 || y < 0 || x >= width || y >= height)
        return;
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    pixels[i] = c.r;
    pixels[i + 1] = c.g;
    pixels[i + 2] = c.b;
    pixels[i + 3] = c.a;
}

std::shared_ptr<Texture> Texture::Solid(const std::string& name, glm::u8vec4 color) {
    auto t = std::make_shared<Texture>();
    t->name = name;
    t->mipmaps = false;
    t->Resize(1, 1, color);
    return t;
}

std::shared_ptr<Texture> Texture::MissingPlaceholder(const std::string& name) {
    auto t = std::make_shared<Texture>();
    t->name = name;
    t->placeholder = true;
    t->filter = ETextureFilter::Nearest;
    t->mipmaps = false;
    t->Resize(8, 8);
    // Cells are 4 pixels wide: (5, 2) gives 1 + 0, which is odd, so it is dark.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            t->SetPixel(x, y, ((x / 4 + y / 4) % 2 == 0) ? glm::u8vec4(255, 0, 255, 255) : glm::u8vec4(40, 0, 40, 255));
    return t;
}

} // namespace fen
