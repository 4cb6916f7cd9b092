#pragma once
// Draws a UI draw list in screen pixels: quads batched until the texture changes.
#include "platform/render/GlProgram.h"
#include "platform/render/GlResources.h"
#include "platform/render/UiDrawList.h"

#include <vector>

namespace fen {

class FontAtlas;
class FontLibrary;

class GlUiRenderer {
public:
    GlUiRenderer() = default;
    ~GlUiRenderer();
    GlUiRenderer(const GlUiRenderer&) = delete;
    GlUiRenderer& operator=(const GlUiRenderer&) = delete;

    bool Init(std::string& error);
    // Returns the number of draw calls made.
    int Draw(const UiDrawList& list, int width, int height, GlResources& resources, FontLibrary& fonts);

private:
    struct Vertex {
        float x, y, u, v, r, g, b, a;
    };
    // The vertices of one command in its rectangle (a text's font found, the texture bound).
    void Emit(const UiCommand& c, const FontAtlas* font);
    void Quad(glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1, glm::vec4 color);
    void Flush();
    void SetTexture(GLuint id);

    GlProgram m_Program;
    GLuint m_Vao = 0, m_Vbo = 0;
    std::vector<Vertex> m_Vertices;
    std::vector<GlyphQuad> m_Glyphs;
    GLuint m_Texture = 0;
    int m_Calls = 0;
};

} // namespace fen
