#include "platform/render/RenderAssets.h"

#include "platform/base/Log.h"
#include "platform/render/ImageIO.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/ObjLoader.h"

#include "platform/core/Resources.h"

namespace fen {

RenderAssets::RenderAssets(std::string contentRoot) : m_Root(std::move(contentRoot)) {}

// Asked again at each load, so an instance without its own root follows a change of the engine's.
std::string RenderAssets::contentRoot() const { return m_Root.empty() ? Resources::ContentRoot().string() : m_Root; }

bool RenderAssets::IsValidName(const std::string& name) { return Resources::IsSafeName(name); }

// The insert succeeds only for a name not seen before, which limits the log to one line; the same
// set answers IsMissing.
void RenderAssets::ReportMissing(const std::string& kind, const std::string& name, const std::string& why) {
    if (m_Reported.insert(name).second)
        Log::Error("Missing " + kind + " '" + name + "'" + (why.empty() ? "" : ": " + why) +
                   "; drawn as a magenta placeholder");
}

// The placeholder is cached like a real texture, so a file added later is not picked up under a
// name already asked for.
TexturePtr RenderAssets::GetTexture(const std::string& name) {
    auto it = m_Textures.find(name);
    if (it != m_Textures.end())
        return it->second;
    TexturePtr tex;
    if (auto path = Resources::PathIn(std::filesystem::path(contentRoot()) / "textures", name, ".png"); !path) {
        ReportMissing("texture", name, path.error());
    } else {
        TextureResult r = ImageIO::LoadImageFile(path->string(), name);
        if (r.ok())
            tex = r.texture;
        else
            ReportMissing("texture", name, r.error);
    }
    if (!tex)
        tex = Texture::MissingPlaceholder(name);
    m_Textures[name] = tex;
    return tex;
}

MeshPtr RenderAssets::GetMesh(const std::string& name) {
    auto it = m_Meshes.find(name);
    if (it != m_Meshes.end())
        return it->second;
    // Built-in shapes are tried first and win over a model file of the same name.
    MeshPtr mesh = MeshFactory::ByName(name);
    if (!mesh) {
        if (auto path = Resources::PathIn(std::filesystem::path(contentRoot()) / "models", name, ".obj"); !path) {
            ReportMissing("model", name, path.error());
        } else {
            ObjResult r = ObjLoader::LoadFile(path->string(), name);
            if (r.ok())
                mesh = r.mesh;
            else
                ReportMissing("model", name, r.error);
        }
    }
    if (!mesh) {
        mesh = MeshFactory::Cube();
        mesh->name = name;
        // Marked by an all-magenta vertex colour so renderers can tell the stand-in apart.
        mesh->colors.assign(mesh->vertices.size(), glm::vec4(1, 0, 1, 1));
    }
    m_Meshes[name] = mesh;
    return mesh;
}

// Created on first need, then shared by all callers of this instance.
MaterialPtr RenderAssets::PlaceholderMaterial() {
    if (!m_Placeholder)
        m_Placeholder = Material::Unlit("Missing", glm::vec4(1, 0, 1, 1));
    return m_Placeholder;
}

// Built on the first call and kept until the program ends.
RenderAssets& RenderAssets::Shared() {
    static RenderAssets assets;
    return assets;
}

} // namespace fen
