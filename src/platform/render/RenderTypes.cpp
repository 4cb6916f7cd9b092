/*
 * Registers the render components under their type names, along with the loaders that turn a
 * resource name into a mesh, texture or material. Meshes and textures come straight from
 * RenderAssets, while materials are read here: the file is found, parsed as JSON, read into a
 * MaterialRecord and copied into a new Material. A failure at any of these steps is logged and
 * gives a placeholder instead.
 */
#include "platform/render/RenderTypes.h"

#include "platform/base/Log.h"
#include "platform/core/Reflect.h"
#include "platform/render/Camera.h"
#include "platform/render/Decal.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/TerrainRenderer.h"
#include "platform/render/WaterSurface.h"

namespace fen {

namespace {

// A material file as written, read through the same checked codec as scene fields.
struct MaterialRecord {
    Color color = Color::white;
    std::string texture;
    glm::vec2 tiling{1.0f};
    bool lit = true;
    bool doubleSided = false;
    // Kept as text, because LoadMaterial checks it against the allowed words and can then name
    // them in the error.
    std::string blend = "opaque";
    int renderQueue = 0;
    static void Reflect(TypeBuilder<MaterialRecord>& t) {
        t.Field("color", &MaterialRecord::color)
            .Field("texture", &MaterialRecord::texture)
            .Field("tiling", &MaterialRecord::tiling);
        t.Field("lit", &MaterialRecord::lit).Field("doubleSided", &MaterialRecord::doubleSided);
        t.Field("blend", &MaterialRecord::blend).Field("renderQueue", &MaterialRecord::renderQueue);
    }
};

// Works on a clone, so that setting the name doesn't rename the placeholder shared by all. Keeping
// the missing name shows which material was asked for.
MaterialPtr Placeholder(const std::string& name, const std::string& error) {
    Log::Error("Missing material '" + name + "'" + (error.empty() ? "" : ": " + error) +
               "; drawn as a magenta placeholder");
    MaterialPtr m = RenderAssets::Shared().PlaceholderMaterial()->Clone();
    m->name = name;
    return m;
}

// content/materials/<name>.json: {"color": [r, g, b, a], "texture": "name", "lit": true,
// "blend": "opaque" | "transparent" | "additive", "doubleSided": false, "tiling": [x, y],
// "renderQueue": 0}. A field of the wrong type, or one not listed here, refuses the file.
MaterialPtr LoadMaterial(const std::string& name) {
    // Answered before the path lookup, so a file called Default.json is never read.
    if (name == "Default")
        return Material::Lit("Default", glm::vec4(1.0f));
    auto path = Resources::PathOf("materials", name, ".json");
    if (!path)
        return Placeholder(name, path.error());
    auto j = Resources::LoadJsonFile(*path);
    if (!j)
        return Placeholder(name, j.error());
    Loaded<MaterialRecord> record = ReadStruct<MaterialRecord>(*j, path->string());
    if (!record)
        return Placeholder(name, record.error());
    // Null means that no word matched. Otherwise it points into the static table, which outlives
    // the loop.
    const EBlendMode* blend = nullptr;
    static const std::pair<const char*, EBlendMode> kBlends[] = {
        {"opaque", EBlendMode::Opaque}, {"transparent", EBlendMode::Transparent}, {"additive", EBlendMode::Additive}};
    for (const auto& [text, mode] : kBlends)
        if (record->blend == text)
            blend = &mode;
    if (!blend)
        return Placeholder(name, path->string() + ": /: blend: expected \"opaque\", \"transparent\" or \"additive\"");
    auto m = std::make_shared<Material>();
    m->name = name;
    m->color = record->color.ToVec4();
    // An empty name means no texture, so nothing is looked up and mainTexture keeps its initial
    // value.
    if (!record->texture.empty())
        m->mainTexture = RenderAssets::Shared().GetTexture(record->texture);
    m->textureScale = record->tiling;
    m->lit = record->lit;
    m->doubleSided = record->doubleSided;
    m->blend = *blend;
    m->renderQueue = record->renderQueue;
    return m;
}

} // namespace

// The strings are the names each type is registered under, so data that refers to a component by
// name depends on them: renaming a class is harmless, but changing its string is not.
void RegisterRenderTypes() {
    Types::Register<Camera>("Camera");
    Types::Register<MeshFilter>("MeshFilter");
    Types::Register<MeshRenderer>("MeshRenderer");
    Types::Register<Light>("Light");
    Types::Register<ParticleSystem>("ParticleSystem");
    Types::Register<Decal>("Decal");
    Types::Register<WaterSurface>("WaterSurface");
    Types::Register<TerrainRenderer>("TerrainRenderer");
    Types::Register<RenderSettings>("RenderSettings");
    Resources::RegisterLoader<Mesh>([](const std::string& n) { return RenderAssets::Shared().GetMesh(n); });
    Resources::RegisterLoader<Texture>([](const std::string& n) { return RenderAssets::Shared().GetTexture(n); });
    // LoadMaterial keeps nothing between calls: each successful read of a file builds a separate
    // Material.
    Resources::RegisterLoader<Material>(&LoadMaterial);
}

} // namespace fen
