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

float Num(const nlohmann::json& j, const char* key, float fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}

// content/materials/<name>.json: {"color": [r, g, b, a], "texture": "name", "lit": true,
// "blend": "opaque" | "transparent" | "additive", "doubleSided": false, "tiling": [x, y]}.
MaterialPtr LoadMaterial(const std::string& name) {
    if (name == "Default")
        return Material::Lit("Default", glm::vec4(1.0f));
    auto path = Resources::PathOf("materials", name, ".json");
    if (!path)
        Log::Error(path.error());
    auto j = path ? Resources::LoadJsonFile(*path) : Loaded<nlohmann::json>(LoadError{});
    const std::string& error = j.error();
    if (!j || !j->is_object()) {
        Log::Error("Missing material '" + name + "'" + (error.empty() ? "" : ": " + error) + "; drawn as a magenta placeholder");
        MaterialPtr m = RenderAssets::Shared().PlaceholderMaterial()->Clone();
        m->name = name;
        return m;
    }
    auto m = std::make_shared<Material>();
    m->name = name;
    if (auto c = j->find("color"); c != j->end() && c->is_array() && c->size() >= 3)
        m->color = glm::vec4((*c)[0].get<float>(), (*c)[1].get<float>(), (*c)[2].get<float>(), c->size() > 3 ? (*c)[3].get<float>() : 1.0f);
    if (auto t = j->find("texture"); t != j->end() && t->is_string() && !t->get<std::string>().empty())
        m->mainTexture = RenderAssets::Shared().GetTexture(t->get<std::string>());
    if (auto t = j->find("tiling"); t != j->end() && t->is_array() && t->size() == 2)
        m->textureScale = glm::vec2((*t)[0].get<float>(), (*t)[1].get<float>());
    m->lit = j->value("lit", true);
    m->doubleSided = j->value("doubleSided", false);
    std::string blend = j->value("blend", std::string("opaque"));
    m->blend = blend == "transparent" ? EBlendMode::Transparent : blend == "additive" ? EBlendMode::Additive : EBlendMode::Opaque;
    m->renderQueue = static_cast<int>(Num(*j, "renderQueue", 0.0f));
    return m;
}

} // namespace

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
    Resources::RegisterLoader<Material>(&LoadMaterial);
}

} // namespace fen
