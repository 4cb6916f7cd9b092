/*
 * Keeps a flat list of draw items in step with the renderers. Update patches the items in place
 * while the meshes stay the same and rebuilds everything otherwise. A slot remembers its
 * renderer's range in the list and m_Materials runs parallel to it, so the caller must pass the
 * same list each time, with its order and size unchanged.
 */
#include "platform/render/DrawItemCache.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace fen {

namespace {

// What a renderer shows now: its filter's mesh while it is active and enabled.
const MeshPtr& ShownMesh(const MeshRenderer& r) {
    static const MeshPtr none;
    if (!r.isActiveAndEnabled())
        return none;
    const MeshFilter* f = r.filter();
    return f ? f->drawnMesh() : none;
}

} // namespace

void DrawItemCache::Update(const std::vector<MeshRenderer*>& renderers, std::vector<DrawItem>& items) {
    // Refreshing looks only at existing slots, not at `renderers`, so a renderer added or removed
    // needs m_Rebuild set beforehand. Stopping midway is harmless because Rebuild clears the
    // items.
    if (!m_Rebuild)
        for (Slot& slot : m_Slots)
            if (!Refresh(slot, items)) {
                m_Rebuild = true;
                break;
            }
    if (m_Rebuild)
        Rebuild(renderers, items);
}

void DrawItemCache::Rebuild(const std::vector<MeshRenderer*>& renderers, std::vector<DrawItem>& items) {
    m_Rebuild = false;
    m_Slots.clear();
    m_Materials.clear();
    items.clear();
    for (MeshRenderer* r : renderers) {
        Slot slot;
        slot.renderer = r;
        slot.mesh = ShownMesh(*r);
        // Renderers with 2, 0 and 1 items start at 0, 2 and 2.
        slot.first = static_cast<std::uint32_t>(items.size());
        if (slot.mesh) {
            const Transform& t = r->transform();
            slot.version = t.worldVersion();
            slot.count = static_cast<std::uint32_t>(slot.mesh->subMeshCount());
            const glm::mat4& model = t.localToWorldMatrix();
            const int layer = r->gameObject().layer();
            for (int i = 0; i < slot.mesh->subMeshCount(); ++i) {
                items.push_back(DrawItem{slot.mesh.get(), i, r->DrawnMaterial(i), model, layer});
                m_Materials.push_back(r->MaterialFor(i));
            }
        }
        // A hidden renderer gets a slot too, so that Refresh can notice when it shows a mesh.
        m_Slots.push_back(std::move(slot));
    }
}

bool DrawItemCache::Refresh(Slot& slot, std::vector<DrawItem>& items) {
    const MeshRenderer& r = *slot.renderer;
    const Mesh* mesh = ShownMesh(r).get();
    // A different submesh count would shift the ranges of later slots, so it cannot be patched in
    // place.
    if (mesh != slot.mesh.get() || (mesh && static_cast<std::uint32_t>(mesh->subMeshCount()) != slot.count))
        return false;
    if (!mesh)
        return true;
    DrawItem* own = items.data() + slot.first;
    const Transform& t = r.transform();
    // The matrix is copied only when the transform's version has moved.
    if (const std::uint64_t v = t.worldVersion(); v != slot.version) {
        slot.version = v;
        const glm::mat4& model = t.localToWorldMatrix();
        for (std::uint32_t i = 0; i < slot.count; ++i)
            own[i].model = model;
    }
    const int layer = r.gameObject().layer();
    for (std::uint32_t i = 0; i < slot.count; ++i) {
        own[i].layer = layer;
        const Material* m = r.DrawnMaterial(static_cast<int>(i));
        // MaterialFor is asked again only when the drawn material differs, which keeps the two
        // arrays matched.
        if (m != own[i].material) {
            own[i].material = m;
            m_Materials[slot.first + i] = r.MaterialFor(static_cast<int>(i));
        }
    }
    return true;
}

} // namespace fen
