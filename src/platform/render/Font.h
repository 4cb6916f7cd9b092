#pragma once
// TrueType text through stb_truetype: a font is baked once per pixel size into an
// atlas texture (white, coverage in alpha) and text is laid out into quads.
#include "platform/render/Texture.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace fen {

enum class ETextAlign { Left, Center, Right };
enum class ETextVAlign { Top, Middle, Bottom };

struct GlyphQuad {
    // Screen rectangle (pixels, y down) and atlas texture coordinates.
    glm::vec2 p0, p1;
    glm::vec2 uv0, uv1;
};

class FontAtlas {
public:
    float pixelSize = 0.0f;
    float ascent = 0.0f, descent = 0.0f, lineGap = 0.0f;
    TexturePtr texture;

    float lineHeight() const { return ascent - descent + lineGap; }
    // Width of one line of text (no line breaks) at the baked size.
    float Measure(const std::string& line) const;
    // Quads of the text inside the rectangle, lines broken at '\n' and, with wrap,
    // between words that do not fit. Scale draws the baked size larger or smaller.
    void Layout(const std::string& text, glm::vec4 rect, ETextAlign align, ETextVAlign valign, bool wrap, float scale,
                std::vector<GlyphQuad>& out) const;

    bool Bake(const std::vector<unsigned char>& ttf, float size);

private:
    struct Glyph {
        float x0, y0, x1, y1; // atlas pixels
        float xoff, yoff, xoff2, yoff2, advance;
    };
    const Glyph* Find(std::uint32_t codepoint) const;
    std::vector<std::string> BreakLines(const std::string& text, float maxWidth, bool wrap) const;

    std::vector<Glyph> m_Glyphs; // codepoints 32..255
    int m_AtlasSize = 0;
};

// Fonts by name ("DejaVuSans", "DejaVuSans-Bold", ...) from content/fonts or the
// system's DejaVu folder; an unknown name falls back to DejaVuSans, reported once.
class FontLibrary {
public:
    explicit FontLibrary(std::string contentRoot = std::string());
    // Atlas of the font at the size nearest the request (baked on first use), or null
    // when no font file at all is available.
    const FontAtlas* Get(const std::string& name, float pixelSize);
    static FontLibrary& Shared();

private:
    const std::vector<unsigned char>* FontData(const std::string& name);

    std::string m_Root;
    std::map<std::string, std::vector<unsigned char>> m_Data;
    std::map<std::pair<std::string, int>, std::unique_ptr<FontAtlas>> m_Atlases;
    std::map<std::string, std::string> m_Fallback;
};

} // namespace fen
