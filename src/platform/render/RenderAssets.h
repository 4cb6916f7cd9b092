#pragma once
// Textures and models by name from the content folder: content/textures/<name>.png
// and content/models/<name>.obj (or a built-in mesh name such as "Cube"). Each is
// loaded once and shared; a missing one is reported once by name and replaced by a
// magenta stand-in so the frame still shows where it belongs.
#include "platform/render/Material.h"
#include "platform/assets/Mesh.h"

#include <map>
#include <set>
#include <string>

namespace fen {

class RenderAssets {
public:
    // An empty root follows the engine's content root (Resources::ContentRoot).
    explicit RenderAssets(std::string contentRoot = std::string());

    void SetContentRoot(const std::string& root) { m_Root = root; }
    std::string contentRoot() const;

    // Never null: the placeholder texture when the name is unknown or unreadable.
    TexturePtr GetTexture(const std::string& name);
    // Never null: a magenta cube when the name is unknown or unreadable.
    MeshPtr GetMesh(const std::string& name);
    // The material drawn for a missing model: flat, unlit magenta.
    MaterialPtr PlaceholderMaterial();
    bool IsMissing(const std::string& name) const { return m_Reported.count(name) != 0; }

    // A name is a plain relative name (subfolders allowed), never a path.
    static bool IsValidName(const std::string& name);

    // Shared process-wide instance the components use.
    static RenderAssets& Shared();

private:
    void ReportMissing(const std::string& kind, const std::string& name, const std::string& why);

    std::string m_Root;
    std::map<std::string, TexturePtr> m_Textures;
    std::map<std::string, MeshPtr> m_Meshes;
    std::set<std::string> m_Reported;
    MaterialPtr m_Placeholder;
};

} // namespace fen
