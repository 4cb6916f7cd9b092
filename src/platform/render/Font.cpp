/*
 * Turns TrueType bytes into a packed glyph texture, and text into textured quads. A request enters
 * at Get, which asks FontData for the cached file bytes and lets Bake fill the metrics, glyph
 * table and texture; Layout then breaks, measures and places text with that table. Measuring and
 * drawing share one UTF-8 decoder and one glyph lookup, so the widths used for wrapping and
 * alignment agree with the advances used for placing. Bake must have succeeded before text is
 * measured, because Find indexes the glyph table directly.
 */
#include "platform/render/Font.h"

#include "platform/base/Log.h"
#include "platform/core/Resources.h"
#include "platform/render/RenderAssets.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace fen {

namespace {

constexpr int kFirstChar = 32;
constexpr int kCharCount = 224; // 32..255: ASCII and Latin-1

// Decodes one UTF-8 sequence at i and moves i past it; i must be below s.size() on entry. The lead
// byte tells how many bytes follow, and the end of the string cuts a sequence short. For C3 A9,
// extra is 1, the lead gives 3, and 3 * 64 + 0x29 = 233, which is é.
std::uint32_t NextCodepoint(const std::string& s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80)
        return c;
    int extra = (c >= 0xF0) ? 3 : (c >= 0xE0) ? 2 : (c >= 0xC0) ? 1 : 0;
    // The shifted mask keeps just the payload bits of the lead byte: 0x1F for two-byte sequences,
    // 0x0F for three, 0x07 for four.
    std::uint32_t cp = c & (0x3Fu >> extra);
    for (int k = 0; k < extra && i < s.size(); ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3Fu);
    return cp;
}

// An empty file counts as a failure like a missing one, so callers can treat empty bytes as "no
// font".
bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !out.empty();
}

} // namespace

bool FontAtlas::Bake(const std::vector<unsigned char>& ttf, float size) {
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0)))
        return false;
    pixelSize = size;
    // The metrics come in font units. This scale makes ascent minus descent equal to size; descent
    // is normally negative, which is why lineHeight subtracts it.
    float scale = stbtt_ScaleForPixelHeight(&info, size);
    int a = 0, d = 0, g = 0;
    stbtt_GetFontVMetrics(&info, &a, &d, &g);
    ascent = static_cast<float>(a) * scale;
    descent = static_cast<float>(d) * scale;
    lineGap = static_cast<float>(g) * scale;

    // The atlas grows with the glyphs: size 20 gets 512, 24 gets 1024 and 52 gets 2048. If the
    // range does not fit, packing reports failure and so does Bake.
    m_AtlasSize = size <= 20.0f ? 512 : size <= 48.0f ? 1024 : 2048;
    std::vector<unsigned char> alpha(static_cast<size_t>(m_AtlasSize) * static_cast<size_t>(m_AtlasSize));
    std::vector<stbtt_packedchar> packed(kCharCount);
    stbtt_pack_context pc;
    // One pixel of padding keeps linear filtering from picking up the neighbouring glyph.
    if (!stbtt_PackBegin(&pc, alpha.data(), m_AtlasSize, m_AtlasSize, 0, 1, nullptr))
        return false;
    // Small sizes are rasterised at double width for smoother edges. Their atlas rectangles are
    // then wider than the drawn glyphs, so Layout takes quad sizes from the offsets and not from
    // x1 - x0.
    stbtt_PackSetOversampling(&pc, size <= 24.0f ? 2 : 1, 1);
    int ok = stbtt_PackFontRange(&pc, ttf.data(), 0, size, kFirstChar, kCharCount, packed.data());
    stbtt_PackEnd(&pc);
    if (!ok)
        return false;

    // Filled only after packing succeeded, so a failed first bake leaves the table empty, which
    // Layout checks for.
    m_Glyphs.resize(kCharCount);
    for (int i = 0; i < kCharCount; ++i) {
        const stbtt_packedchar& p = packed[static_cast<size_t>(i)];
        m_Glyphs[static_cast<size_t>(i)] = {static_cast<float>(p.x0),
                                            static_cast<float>(p.y0),
                                            static_cast<float>(p.x1),
                                            static_cast<float>(p.y1),
                                            p.xoff,
                                            p.yoff,
                                            p.xoff2,
                                            p.yoff2,
                                            p.xadvance};
    }
    texture = std::make_shared<Texture>();
    texture->name = "font";
    texture->mipmaps = false;
    texture->wrap = ETextureWrap::Clamp;
    texture->Resize(m_AtlasSize, m_AtlasSize);
    for (size_t i = 0; i < alpha.size(); ++i)
        texture->pixels[i * 4 + 3] = alpha[i];
    texture->MarkChanged();
    return true;
}

// Never returns null: whatever lies outside 32..255, control characters included, is shown as '?'.
// 'A' (65) is entry 33.
const FontAtlas::Glyph* FontAtlas::Find(std::uint32_t cp) const {
    if (cp < kFirstChar || cp >= kFirstChar + kCharCount)
        cp = '?';
    return &m_Glyphs[cp - kFirstChar];
}

// Sums the advances without kerning, just as Layout moves its pen. The result is in baked pixels,
// so callers apply the scale.
float FontAtlas::Measure(const std::string& line) const {
    float w = 0.0f;
    for (size_t i = 0; i < line.size();) {
        std::uint32_t cp = NextCodepoint(line, i);
        if (cp != '\n')
            w += Find(cp)->advance;
    }
    return w;
}

// Gives at least one line and keeps empty ones: "a\n" yields "a" and "", because the loop still
// runs when start equals the text size.
std::vector<std::string> FontAtlas::BreakLines(const std::string& text, float maxWidth, bool wrap) const {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!wrap || Measure(para) <= maxWidth) {
            lines.push_back(para);
        } else {
            std::string line;
            size_t i = 0;
            while (i < para.size()) {
                size_t sp = para.find(' ', i);
                std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
                std::string candidate = line.empty() ? word : line + " " + word;
                // Greedy fill: a word joins the line while the result fits. The test for an empty
                // line lets a word wider than maxWidth stand alone and overflow, instead of
                // pushing an empty line before it.
                if (!line.empty() && Measure(candidate) > maxWidth) {
                    lines.push_back(line);
                    line = word;
                } else {
                    line = candidate;
                }
                if (sp == std::string::npos)
                    break;
                i = sp + 1;
            }
            lines.push_back(line);
        }
        if (nl == std::string::npos)
            break;
        start = nl + 1;
    }
    return lines;
}

// The rectangle is x, y, width, height. Quads are appended to out, which is not cleared, and text
// that overflows is not clipped.
void FontAtlas::Layout(const std::string& text, glm::vec4 rect, ETextAlign align, ETextVAlign valign, bool wrap,
                       float scale, std::vector<GlyphQuad>& out) const {
    if (m_Glyphs.empty() || scale <= 0.0f)
        return;
    // Measuring is done at the baked size, so the width is converted to it: 200 pixels at scale
    // 0.5 hold 400 baked pixels.
    std::vector<std::string> lines = BreakLines(text, rect.z / scale, wrap);
    float lh = lineHeight() * scale;
    // The gap below the last line is not part of the block. With ascent 24, descent -8, gap 2 and
    // two lines, total is 2 * 34 - 2 = 66, so Middle in a height of 100 starts 17 pixels down.
    float total = lh * static_cast<float>(lines.size()) - lineGap * scale;
    float y = rect.y;
    if (valign == ETextVAlign::Middle)
        y = rect.y + (rect.w - total) * 0.5f;
    else if (valign == ETextVAlign::Bottom)
        y = rect.y + rect.w - total;
    float inv = 1.0f / static_cast<float>(m_AtlasSize);
    for (const std::string& line : lines) {
        float w = Measure(line) * scale;
        float x = rect.x;
        if (align == ETextAlign::Center)
            x = rect.x + (rect.z - w) * 0.5f;
        else if (align == ETextAlign::Right)
            x = rect.x + rect.z - w;
        // The line start and baseline snap to whole pixels to keep glyphs sharp; the advances
        // after that stay fractional.
        x = std::round(x);
        float baseline = std::round(y + ascent * scale);
        for (size_t i = 0; i < line.size();) {
            const Glyph* g = Find(NextCodepoint(line, i));
            // A glyph without width in the atlas gives no quad, but its advance still moves the
            // pen.
            if (g->x1 > g->x0) {
                GlyphQuad q;
                q.p0 = {x + g->xoff * scale, baseline + g->yoff * scale};
                q.p1 = {x + g->xoff2 * scale, baseline + g->yoff2 * scale};
                q.uv0 = {g->x0 * inv, g->y0 * inv};
                q.uv1 = {g->x1 * inv, g->y1 * inv};
                out.push_back(q);
            }
            x += g->advance * scale;
        }
        y += lh;
    }
}

FontLibrary::FontLibrary(std::string contentRoot) : m_Root(std::move(contentRoot)) {}

// Caches failures too: a name without a usable file keeps an empty entry, so the disk is tried
// once per name. The returned pointer stays valid as the map grows, since map nodes do not move.
const std::vector<unsigned char>* FontLibrary::FontData(const std::string& name) {
    auto it = m_Data.find(name);
    if (it != m_Data.end())
        return it->second.empty() ? nullptr : &it->second;
    std::vector<unsigned char> bytes;
    if (RenderAssets::IsValidName(name)) {
        std::filesystem::path root = m_Root.empty() ? Resources::ContentRoot() : std::filesystem::path(m_Root);
        auto path = Resources::PathIn(root / "fonts", name, ".ttf");
        if (!path || !ReadFile(path->string(), bytes))
            ReadFile("/usr/share/fonts/truetype/dejavu/" + name + ".ttf", bytes);
    }
    auto& slot = m_Data[name];
    slot = std::move(bytes);
    return slot.empty() ? nullptr : &slot;
}

const FontAtlas* FontLibrary::Get(const std::string& requested, float pixelSize) {
    std::string name = requested.empty() ? "DejaVuSans" : requested;
    auto fb = m_Fallback.find(name);
    // Redirects a name already found missing, which keeps the warning below to one per name.
    if (fb != m_Fallback.end())
        name = fb->second;
    const std::vector<unsigned char>* data = FontData(name);
    if (!data && name != "DejaVuSans") {
        Log::Warning("Font '" + name + "' not found; using DejaVuSans");
        m_Fallback[name] = "DejaVuSans";
        name = "DejaVuSans";
        data = FontData(name);
    }
    if (!data)
        return nullptr;
    // Baked sizes step so that many nearby sizes share one atlas; drawing scales the rest.
    int baked = std::clamp(static_cast<int>(std::lround(pixelSize / 4.0f)) * 4, 8, 96);
    // The key holds the stepped size, so requests for 15 and 17 both use the atlas baked at 16.
    // Callers get the real size from the atlas's pixelSize.
    auto key = std::make_pair(name, baked);
    auto it = m_Atlases.find(key);
    if (it != m_Atlases.end())
        return it->second.get();
    auto atlas = std::make_unique<FontAtlas>();
    if (!atlas->Bake(*data, static_cast<float>(baked))) {
        Log::Error("Font '" + name + "' could not be read");
        // Remembering the failure as null stops later calls from baking and logging again for this
        // name and size.
        m_Atlases[key] = nullptr;
        return nullptr;
    }
    // Taken before the move empties the pointer. The library keeps ownership, so callers must not
    // delete the atlas or outlive the library with it.
    const FontAtlas* out = atlas.get();
    m_Atlases[key] = std::move(atlas);
    return out;
}

FontLibrary& FontLibrary::Shared() {
    static FontLibrary lib;
    return lib;
}

} // namespace fen
