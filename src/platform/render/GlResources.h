#pragma once
// GPU copies of meshes and textures, uploaded on first use and again after an edit
// (version change); copies of objects that no longer exist are released.
#include "platform/assets/Mesh.h"
#include "platform/render/GL.h"
#include "platform/render/Texture.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace fen {

struct GlMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    struct Range {
        GLsizei count = 0;
        size_t offset = 0; // bytes into the index buffer
    };
    std::vector<Range> subMeshes;
    std::weak_ptr<const Mesh> source;
    std::uint32_t version = 0;
    size_t vertexCount = 0;
};

class GlResources {
public:
    GlResources() = default;
    ~GlResources();
    GlResources(const GlResources&) = delete;
    GlResources& operator=(const GlResources&) = delete;

    void Init();
    // Mesh with instance attributes (model matrix at locations 4..7) bound to the shared instance buffer.
    const GlMesh* GetMesh(const Mesh* mesh);
    // GL name of the texture; the white texture for null.
    GLuint TextureId(const TexturePtr& texture);
    GLuint white() const { return m_White; }
    GLuint instanceBuffer() const { return m_InstanceVbo; }
    // Drops copies whose source is gone. Cheap enough to call every few hundred frames.
    void Collect();

    // Builds a VAO over a temporary mesh the caller owns (terrain, water grids).
    static void Upload(GlMesh& out, const fen::Mesh& mesh, GLuint instanceVbo);
    static void Release(GlMesh& mesh);

private:
    struct GlTex {
        GLuint id = 0;
        std::uint32_t version = 0;
        std::weak_ptr<Texture> source;
    };
    std::unordered_map<const fen::Mesh*, GlMesh> m_Meshes;
    std::unordered_map<std::uint64_t, GlTex> m_Textures;
    GLuint m_White = 0;
    GLuint m_InstanceVbo = 0;
};

void UploadTexture(GLuint id, const Texture& t);

} // namespace fen
