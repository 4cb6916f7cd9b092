/*
 * Draws a list of UI commands as textured, coloured triangles, in list order so later commands
 * cover earlier ones. Draw sets the GL state and picks a texture for each command, Emit turns the
 * command into vertices, and SetTexture calls Flush when the texture changes, so neighbouring
 * commands with the same texture share one draw call. The pending vertices and the current texture
 * are the state these methods share. Init must have succeeded before Draw is called.
 */
#include "platform/render/GlUiRenderer.h"

#include "platform/render/Font.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace fen {

GlUiRenderer::~GlUiRenderer() {
    if (m_Vao)
        glDeleteVertexArrays(1, &m_Vao);
    if (m_Vbo)
        glDeleteBuffers(1, &m_Vbo);
}

// Returns before creating any GL objects when the shaders fail to build, leaving the reason in
// error.
bool GlUiRenderer::Init(std::string& error) {
    if (!m_Program.Build("", GlShaders::kUiVertex, GlShaders::kUiFragment, error))
        return false;
    glGenVertexArrays(1, &m_Vao);
    glBindVertexArray(m_Vao);
    glGenBuffers(1, &m_Vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m_Vbo);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    // Offsets follow the order of Vertex: position at byte 0, uv at 8, colour at 16. Changing that
    // struct means changing these too.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
    glBindVertexArray(0);
    return true;
}

// Six vertices per quad, as two triangles sharing the diagonal from p0 to p1; there is no index
// buffer.
void GlUiRenderer::Quad(glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1, glm::vec4 c) {
    // UI texture coordinates count v from the top; GL textures from the bottom.
    Vertex a{p0.x, p0.y, uv0.x, 1.0f - uv0.y, c.r, c.g, c.b, c.a};
    Vertex b{p1.x, p0.y, uv1.x, 1.0f - uv0.y, c.r, c.g, c.b, c.a};
    Vertex d{p1.x, p1.y, uv1.x, 1.0f - uv1.y, c.r, c.g, c.b, c.a};
    Vertex e{p0.x, p1.y, uv0.x, 1.0f - uv1.y, c.r, c.g, c.b, c.a};
    m_Vertices.insert(m_Vertices.end(), {a, b, d, a, d, e});
}

void GlUiRenderer::SetTexture(GLuint id) {
    if (id != m_Texture) {
        // The waiting vertices belong to the old texture, so they must be drawn before the id is
        // replaced.
        Flush();
        m_Texture = id;
    }
}

// Relies on Draw having bound the program and vertex array. Calls with nothing pending issue no
// draw and are not counted.
void GlUiRenderer::Flush() {
    if (m_Vertices.empty())
        return;
    glActiveTexture(GL_TEXTURE0);
    // Bound here and not in SetTexture, because TextureId may bind another texture while uploading
    // it.
    glBindTexture(GL_TEXTURE_2D, m_Texture);
    glBindBuffer(GL_ARRAY_BUFFER, m_Vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_Vertices.size() * sizeof(Vertex)), m_Vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_Vertices.size()));
    m_Vertices.clear();
    ++m_Calls;
}

// Returns the number of draw calls issued. An empty list leaves the GL state untouched; otherwise
// depth testing, depth writes and culling stay off and blending stays on, so whatever draws next
// must set its own.
int GlUiRenderer::Draw(const UiDrawList& list, int width, int height, GlResources& resources, FontLibrary& fonts) {
    if (list.commands.empty())
        return 0;
    m_Calls = 0;
    m_Texture = resources.white();
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own source factor so coverage accumulates in the target: 0.5 over 0.5 gives
    // 0.75, where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    m_Program.Use();
    glUniform2f(m_Program.Loc(EUniform::Screen), static_cast<float>(std::max(width, 1)),
                static_cast<float>(std::max(height, 1)));
    glBindVertexArray(m_Vao);

    for (const UiCommand& c : list.commands) {
        // Invisible commands are skipped before SetTexture, so they cannot split a batch.
        if (c.color.a <= 0.0f)
            continue;
        const FontAtlas* font = nullptr;
        if (c.kind == EUiCommand::Text) {
            font = fonts.Get(c.font, c.fontSize);
            if (!font || c.text.empty())
                continue;
            SetTexture(resources.TextureId(font->texture));
        } else {
            SetTexture(c.kind == EUiCommand::Image ? resources.TextureId(c.texture) : resources.white());
        }
        // The command's vertices start here: the texture is bound, so nothing flushes them early.
        const size_t first = m_Vertices.size();
        Emit(c, font);
        // Turned commands are emitted in local coordinates and mapped here on the CPU, so they can
        // share a batch with unturned ones. With origin (100, 50) and axisX (0, 1), the local
        // point (10, 0) lands at (100, 60).
        if (c.turned)
            for (size_t i = first; i < m_Vertices.size(); ++i) {
                Vertex& v = m_Vertices[i];
                const glm::vec2 p = c.origin + v.x * c.axisX + v.y * c.axisY;
                v.x = p.x;
                v.y = p.y;
            }
    }
    Flush();
    glBindVertexArray(0);
    return m_Calls;
}

void GlUiRenderer::Emit(const UiCommand& c, const FontAtlas* font) {
    // rect holds a position and a size, whereas uv below holds two corners.
    glm::vec2 p0(c.rect.x, c.rect.y), p1(c.rect.x + c.rect.z, c.rect.y + c.rect.w);
    if (c.kind == EUiCommand::Text) {
        m_Glyphs.clear();
        // The scale converts from the atlas's pixel size to the requested one: size 24 from a
        // 48-pixel atlas gives 0.5. font is non-null here because Draw skips text without one.
        font->Layout(c.text, c.rect, c.align, c.valign, c.wrap, c.fontSize / font->pixelSize, m_Glyphs);
        for (const GlyphQuad& g : m_Glyphs)
            Quad(g.p0, g.p1, g.uv0, g.uv1, c.color);
        return;
    }
    glm::vec2 uv0(c.uv.x, c.uv.y), uv1(c.uv.z, c.uv.w);
    float f = std::clamp(c.fillAmount, 0.0f, 1.0f);
    if (c.fill == EUiFill::Horizontal || c.fill == EUiFill::Vertical) {
        // Since y grows downwards, the low end of the vertical axis is the top, which is why the
        // vertical test is the opposite of the horizontal one.
        int axis = c.fill == EUiFill::Horizontal ? 0 : 1;
        // Horizontal fills grow from the left, vertical ones from the bottom, unless reversed.
        bool fromLow = axis == 0 ? !c.fillReverse : c.fillReverse;
        if (fromLow) {
            p1[axis] = p0[axis] + (p1[axis] - p0[axis]) * f;
            uv1[axis] = uv0[axis] + (uv1[axis] - uv0[axis]) * f;
        } else {
            // Position and uv are cut by the same fraction, so the image is cropped and not
            // squashed. A quarter fill of y 10 to 110 moves the top edge to 85.
            p0[axis] = p1[axis] - (p1[axis] - p0[axis]) * f;
            uv0[axis] = uv1[axis] - (uv1[axis] - uv0[axis]) * f;
        }
        Quad(p0, p1, uv0, uv1, c.color);
    } else if (c.fill == EUiFill::Radial && f < 1.0f) {
        // Clockwise from the top, as a fan of thin triangles.
        glm::vec2 centre = (p0 + p1) * 0.5f, half = (p1 - p0) * 0.5f;
        glm::vec2 uvc = (uv0 + uv1) * 0.5f, uvh = (uv1 - uv0) * 0.5f;
        // A full turn would take 64 slices; a quarter fill takes 16. At least one slice keeps the
        // divisions below away from zero.
        int steps = std::max(1, static_cast<int>(std::ceil(64.0f * f)));
        for (int i = 0; i < steps; ++i) {
            float a0 = glm::two_pi<float>() * f * static_cast<float>(i) / static_cast<float>(steps);
            float a1 = glm::two_pi<float>() * f * static_cast<float>(i + 1) / static_cast<float>(steps);
            auto at = [&](float a, glm::vec2& p, glm::vec2& uv) {
                glm::vec2 d(std::sin(a), -std::cos(a));
                // Stretches the unit direction until it meets the edge of a square, so the fan
                // fills the rectangle instead of an ellipse. At 45 degrees, (0.71, -0.71) times
                // 1.41 reaches the corner (1, -1). The larger component is never below about 0.71,
                // so the division is defined.
                float s = 1.0f / std::max(std::abs(d.x), std::abs(d.y));
                p = centre + d * s * half;
                uv = uvc + d * s * uvh;
            };
            glm::vec2 pa, pb, ua, ub;
            at(a0, pa, ua);
            at(a1, pb, ub);
            // These vertices bypass Quad, so v has to be flipped here as well.
            Vertex vc{centre.x, centre.y, uvc.x, 1.0f - uvc.y, c.color.r, c.color.g, c.color.b, c.color.a};
            Vertex va{pa.x, pa.y, ua.x, 1.0f - ua.y, c.color.r, c.color.g, c.color.b, c.color.a};
            Vertex vb{pb.x, pb.y, ub.x, 1.0f - ub.y, c.color.r, c.color.g, c.color.b, c.color.a};
            m_Vertices.insert(m_Vertices.end(), {vc, va, vb});
        }
    } else {
        Quad(p0, p1, uv0, uv1, c.color);
    }
}

} // namespace fen
