#pragma once
// The mesh renderers' draw items, kept from frame to frame. A renderer's items are
// rewritten only when it moved or its layer or materials changed; the whole list is
// rebuilt, in the renderers' order, only when renderers come, go or change mesh. The
// meshes and materials the items point at are held here while they are shown.
#include "platform/render/RenderFrame.h"

#include <cstdint>
#include <vector>

namespace fen {

class MeshRenderer;

class DrawItemCache {
public:
    // The renderer list changed: rebuild on the next update.
    void Invalidate() { m_Rebuild = true; }
    // Brings items up to date with the enabled renderers, given in drawing order.
    void Update(const std::vector<MeshRenderer*>& renderers, std::vector<DrawItem>& items);

private:
    struct Slot {
        MeshRenderer* renderer = nullptr;
        MeshPtr mesh;
        std::uint64_t version = 0; // the transform's world version the items were written at
        std::uint32_t first = 0, count = 0;
    };
    void Rebuild(const std::vector<MeshRenderer*>& renderers, std::vector<DrawItem>& items);
    // Rewrites what changed in a kept slot; false when its mesh changed (rebuild).
    bool Refresh(Slot& slot, std::vector<DrawItem>& items);

    std::vector<Slot> m_Slots;
    std::vector<MaterialPtr> m_Materials; // parallel to the items
    bool m_Rebuild = true;
};

} // namespace fen
