/*
 * Keeps OpenGL copies of CPU meshes and textures and hands out their handles on request. GetMesh
 * and TextureId look an object up in a cache, transfer it through Upload or UploadTexture when the
 * entry is new or its version differs, and otherwise return the existing copy. Init has to run
 * first, since it creates the instance buffer that GetMesh wires into its vertex arrays and the
 * fallback texture that TextureId returns. Collect later frees the entries whose weak source has
 * expired.
 */
#include "platform/render/GlResources.h"

#include <cstring>

namespace fen {

// Respecifies the storage of an existing texture name, so an edited texture keeps its id even when
// its size changes. The texture stays bound on the active unit afterwards.
void UploadTexture(GLuint id, const Texture& t) {
    glBindTexture(GL_TEXTURE_2D, id);
    // Texture rows run from the top; GL's v = 0 is the bottom row, so upload bottom first.
    std::vector<std::uint8_t> flipped(t.pixels.size());
    // Four bytes per pixel: a 3-pixel row takes 12 bytes, and with height 4 output row 0 is copied
    // from source row 3.
    size_t row = static_cast<size_t>(t.width) * 4;
    for (int y = 0; y < t.height; ++y)
        std::memcpy(flipped.data() + static_cast<size_t>(y) * row,
                    t.pixels.data() + static_cast<size_t>(t.height - 1 - y) * row, row);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 flipped.empty() ? nullptr : flipped.data());
    bool mips = t.mipmaps && t.width > 1 && t.height > 1;
    if (mips)
        glGenerateMipmap(GL_TEXTURE_2D);
    GLint mag = t.filter == ETextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
    // A mipmap filter on a texture without mip levels leaves it incomplete, so the choice follows
    // mips and not the texture's own flag: a 256x1 texture gets a plain filter even with mipmaps
    // requested.
    GLint min = t.filter == ETextureFilter::Nearest ? (mips ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST)
                                                    : (mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    GLint wrap = t.wrap == ETextureWrap::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

// Deleting GL names needs the context still current, so this object has to go before the context
// does.
GlResources::~GlResources() {
    for (auto& [k, m] : m_Meshes)
        Release(m);
    for (auto& [k, t] : m_Textures)
        glDeleteTextures(1, &t.id);
    if (m_White)
        glDeleteTextures(1, &m_White);
    if (m_InstanceVbo)
        glDeleteBuffers(1, &m_InstanceVbo);
}

void GlResources::Init() {
    glGenTextures(1, &m_White);
    Texture white;
    white.mipmaps = false;
    white.Resize(1, 1);
    UploadTexture(m_White, white);
    glGenBuffers(1, &m_InstanceVbo);
}

// Zeroing the names makes a second release harmless and lets GetMesh read vao == 0 as "not
// uploaded".
void GlResources::Release(GlMesh& m) {
    if (m.vao)
        glDeleteVertexArrays(1, &m.vao);
    if (m.vbo)
        glDeleteBuffers(1, &m.vbo);
    if (m.ebo)
        glDeleteBuffers(1, &m.ebo);
    m.vao = m.vbo = m.ebo = 0;
}

// Deletes whatever out held first, so out must contain zeros or names it owns. With instanceVbo 0,
// attributes 4 to 7 stay disabled.
void GlResources::Upload(GlMesh& out, const fen::Mesh& mesh, GLuint instanceVbo) {
    Release(out);
    const size_t n = mesh.vertices.size();
    std::vector<float> data;
    data.reserve(n * 12);
    for (size_t i = 0; i < n; ++i) {
        glm::vec3 p = mesh.vertices[i];
        // Normals, uvs and colours may be shorter than the vertex list; the gaps get an up normal,
        // zero uv and white.
        glm::vec3 nr = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0, 1, 0);
        glm::vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : glm::vec2(0.0f);
        glm::vec4 c = i < mesh.colors.size() ? mesh.colors[i] : glm::vec4(1.0f);
        data.insert(data.end(), {p.x, p.y, p.z, nr.x, nr.y, nr.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
    }
    std::vector<std::uint32_t> indices;
    out.subMeshes.clear();
    for (const SubMesh& sm : mesh.subMeshes) {
        GlMesh::Range r;
        // An empty submesh still gets a range, so positions match mesh.subMeshes. If the first
        // submesh keeps 6 indices, the second starts at byte 24.
        r.offset = indices.size() * sizeof(std::uint32_t);
        for (std::uint32_t idx : sm.indices)
            if (idx < n)
                indices.push_back(idx);
        r.count = static_cast<GLsizei>(indices.size() - r.offset / sizeof(std::uint32_t));
        out.subMeshes.push_back(r);
    }
    out.vertexCount = n;
    glGenVertexArrays(1, &out.vao);
    glBindVertexArray(out.vao);
    glGenBuffers(1, &out.vbo);
    // Each attribute pointer records the array buffer bound when it is set, so binding the
    // instance buffer further down leaves attributes 0 to 3 on this one.
    glBindBuffer(GL_ARRAY_BUFFER, out.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    const GLsizei stride = 12 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
    glGenBuffers(1, &out.ebo);
    // The element buffer binding is stored in the vertex array, so this must happen while out.vao
    // is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, out.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    if (instanceVbo) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        // A matrix attribute occupies four vec4 locations, one per column: 64 bytes per instance,
        // with column 2 at byte 32. Divisor 1 advances them per instance instead of per vertex.
        for (int c = 0; c < 4; ++c) {
            glEnableVertexAttribArray(static_cast<GLuint>(4 + c));
            glVertexAttribPointer(static_cast<GLuint>(4 + c), 4, GL_FLOAT, GL_FALSE, 16 * sizeof(float),
                                  reinterpret_cast<void*>(static_cast<size_t>(c) * 4 * sizeof(float)));
            glVertexAttribDivisor(static_cast<GLuint>(4 + c), 1);
        }
    }
    glBindVertexArray(0);
}

// The returned pointer survives later insertions, because the map does not move its elements, but
// not a Collect that drops the entry.
const GlMesh* GlResources::GetMesh(const Mesh* mesh) {
    if (!mesh)
        return nullptr;
    GlMesh& m = m_Meshes[mesh];
    auto src = m.source.lock();
    // The key is only an address, which a new mesh can reuse after the old one dies; comparing the
    // locked source catches that even when the versions happen to match.
    if (m.vao == 0 || src.get() != mesh || m.version != mesh->version) {
        Upload(m, *mesh, m_InstanceVbo);
        m.source = mesh->weak_from_this();
        m.version = mesh->version;
    }
    return &m;
}

GLuint GlResources::TextureId(const TexturePtr& texture) {
    if (!texture || texture->width <= 0 || texture->height <= 0)
        return m_White;
    GlTex& t = m_Textures[texture->id()];
    // Id 0 marks an entry the lookup has just created.
    if (t.id == 0) {
        glGenTextures(1, &t.id);
        t.source = texture;
        UploadTexture(t.id, *texture);
        t.version = texture->version();
    } else if (t.version != texture->version()) {
        UploadTexture(t.id, *texture);
        t.version = texture->version();
    }
    return t.id;
}

void GlResources::Collect() {
    for (auto it = m_Meshes.begin(); it != m_Meshes.end();) {
        // Erasing returns the next iterator, so the loop advances by hand only when an entry is
        // kept.
        if (it->second.source.expired()) {
            Release(it->second);
            it = m_Meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_Textures.begin(); it != m_Textures.end();) {
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = m_Textures.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace fen
