/*
 * Picks the material and mesh an object is drawn with and keeps the renderer in the render
 * system's list while it is enabled. The first slot of the material list may hold a shared
 * material or this renderer's own instance, and a flag tells which. Enabling joins the list;
 * disabling and destruction leave it.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/RenderSystem.h"

#include <algorithm>

namespace fen {

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) { t.Field("materials", &MeshRenderer::materials); }

MaterialPtr MeshRenderer::sharedMaterial() const { return materials.empty() ? nullptr : materials.front().asset; }

void MeshRenderer::sharedMaterial(MaterialPtr m) {
    if (materials.empty())
        materials.emplace_back();
    // The name is read before the pointer is moved away, and it changes with the asset so the slot
    // stays consistent.
    materials.front().name = m ? m->name : std::string();
    materials.front().asset = std::move(m);
    m_OwnMaterial = false;
}

std::vector<MaterialPtr> MeshRenderer::sharedMaterials() const {
    std::vector<MaterialPtr> out;
    for (const auto& m : materials)
        out.push_back(m.asset);
    return out;
}

MaterialPtr MeshRenderer::material() {
    if (materials.empty() || !materials.front().asset) {
        sharedMaterial(Material::Lit("Default", glm::vec4(1.0f)));
    }
    // The instance takes the shared material's place in the first slot, so drawing picks it up;
    // later calls return it unchanged.
    if (!m_OwnMaterial) {
        // A pooled copy's earlier instance serves again (use_count 1: nobody else holds it).
        if (m_Instance && m_Instance.use_count() == 1 && m_Instance != materials.front().asset)
            m_Instance->CopyValuesFrom(*materials.front().asset);
        else
            m_Instance = materials.front().asset->Clone();
        materials.front().asset = m_Instance;
        materials.front().asset->name += " (Instance)";
        m_OwnMaterial = true;
    }
    return materials.front().asset;
}

// Only the flag is dropped: the next material() call makes the first slot its own again, refilling
// m_Instance if it can.
void MeshRenderer::OnRenew(const Component&) { m_OwnMaterial = false; }

MaterialPtr MeshRenderer::MaterialFor(int subMesh) const {
    if (materials.empty())
        return RenderAssets::Shared().PlaceholderMaterial();
    // Clamps to the list: with two materials, sub-mesh 5 uses index 1 and sub-mesh -1 uses index
    // 0.
    size_t i = std::min(static_cast<size_t>(std::max(subMesh, 0)), materials.size() - 1);
    return materials[i].asset ? materials[i].asset : RenderAssets::Shared().PlaceholderMaterial();
}

const Material* MeshRenderer::DrawnMaterial(int subMesh) const {
    if (!materials.empty()) {
        size_t i = std::min(static_cast<size_t>(std::max(subMesh, 0)), materials.size() - 1);
        if (const Material* m = materials[i].asset.get())
            return m;
    }
    return RenderAssets::Shared().PlaceholderMaterial().get();
}

MeshFilter* MeshRenderer::filter() const {
    // A filter being destroyed is already gone for GetComponent; the cache agrees.
    MeshFilter* f = m_Filter.Get();
    if (f && !f->destroying())
        return f;
    f = GetComponent<MeshFilter>();
    m_Filter = f;
    return f;
}

Bounds MeshRenderer::bounds() const {
    Bounds b;
    b.center = transform().position();
    if (!isActiveAndEnabled())
        return b;
    MeshFilter* f = filter();
    const Mesh* mesh = f ? f->drawnMesh().get() : nullptr;
    if (!mesh || mesh->vertices.empty())
        return b;
    glm::vec3 lo, hi;
    mesh->Bounds(lo, hi);
    const glm::mat4& m = transform().localToWorldMatrix();
    bool first = true;
    // Bits 0, 1 and 2 of i pick high or low x, y and z, so i = 5 is (hi.x, lo.y, hi.z). All eight
    // corners are needed because a rotation can make any of them the extreme one.
    for (int i = 0; i < 8; ++i) {
        glm::vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        glm::vec3 w = glm::vec3(m * glm::vec4(corner, 1.0f));
        // The first corner replaces the starting box, which would otherwise pull the object's
        // position into the result.
        if (first) {
            b.SetMinMax(w, w);
            first = false;
        } else {
            b.Encapsulate(w);
        }
    }
    return b;
}

void MeshRenderer::OnEnable() { RenderSystem::Join(*this); }
void MeshRenderer::OnDisable() { RenderSystem::Leave(*this); }
MeshRenderer::~MeshRenderer() { RenderSystem::Leave(*this); }

} // namespace fen
