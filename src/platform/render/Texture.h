#pragma once
// An RGBA8 image with a stable identity; the GL backend uploads it on first use
// and again whenever its version changes.
#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fen {

enum class ETextureFilter { Linear, Nearest };
enum class ETextureWrap { Repeat, Clamp };

class Texture {
public:
    Texture();

    std::string name;
    int width = 0;
    int height = 0;
    // Rows from the top of the image, four bytes per pixel.
    std::vector<std::uint8_t> pixels;
    ETextureFilter filter = ETextureFilter::Linear;
    ETextureWrap wrap = ETextureWrap::Repeat;
    bool mipmaps = true;
    // Set on the stand-in drawn for a texture that could not be loaded.
    bool placeholder = false;

    // Process-unique id, never reused, so caches keyed by it cannot mix up textures.
    std::uint64_t id() const { return m_Id; }
    std::uint32_t version() const { return m_Version; }
    // Call after editing pixels or size.
    void MarkChanged() { ++m_Version; }

    void Resize(int w, int h, glm::u8vec4 fill = glm::u8vec4(255));
    glm::u8vec4 Pixel(int x, int y) const;
    void SetPixel(int x, int y, glm::u8vec4 c);

    static std::shared_ptr<Texture> Solid(const std::string& name, glm::u8vec4 color);
    // Magenta and black checkers, what a missing texture is drawn with.
    static std::shared_ptr<Texture> MissingPlaceholder(const std::string& name);

private:
    std::uint64_t m_Id;
    std::uint32_t m_Version = 0;
};

using TexturePtr = std::shared_ptr<Texture>;

} // namespace fen
