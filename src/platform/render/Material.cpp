/*
 * Default-constructed and cloned materials draw unique ids from one atomic counter, and the
 * factories build on one another: Transparent calls Unlit, which calls Lit.
 */
#include "platform/render/Material.h"

#include <atomic>

namespace fen {

namespace {
std::atomic<std::uint64_t> g_NextMaterialId{1};
}

Material::Material() : m_Id(g_NextMaterialId++) {}

std::shared_ptr<Material> Material::Clone() const {
    auto m = std::make_shared<Material>(*this);
    // The implicit copy constructor copied m_Id as well; without a new one both materials would
    // share an identity.
    m->m_Id = g_NextMaterialId++;
    return m;
}

void Material::CopyValuesFrom(const Material& other) {
    // Assignment overwrites m_Id too, so it is saved first and put back.
    const std::uint64_t id = m_Id;
    *this = other;
    m_Id = id;
}

std::shared_ptr<Material> Material::Lit(const std::string& name, glm::vec4 color, TexturePtr texture) {
    auto m = std::make_shared<Material>();
    m->name = name;
    m->color = color;
    m->mainTexture = std::move(texture);
    return m;
}

std::shared_ptr<Material> Material::Unlit(const std::string& name, glm::vec4 color, TexturePtr texture) {
    auto m = Lit(name, color, std::move(texture));
    m->lit = false;
    return m;
}

std::shared_ptr<Material> Material::Transparent(const std::string& name, glm::vec4 color, TexturePtr texture) {
    auto m = Unlit(name, color, std::move(texture));
    m->blend = EBlendMode::Transparent;
    return m;
}

} // namespace fen
