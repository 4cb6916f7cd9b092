#pragma once
// Per-camera planning shared by every backend: culling by layer mask, grouping of
// opaque items that share mesh, sub-mesh and material into batches, and back-to-front
// order of transparent ones.
#include "platform/render/RenderFrame.h"

#include <glm/mat4x4.hpp>

#include <vector>

namespace fen {

struct DrawBatch {
    const DrawItem* first = nullptr; // mesh, sub-mesh and material of the whole batch
    std::vector<const DrawItem*> items;
};

struct CameraPass {
    const CameraView* camera = nullptr;
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::mat4 viewProjection{1.0f};
    std::vector<DrawBatch> opaque;
    std::vector<const DrawItem*> transparent; // farthest first
    std::vector<const TerrainDraw*> terrains;
    std::vector<const WaterDraw*> waters;
    std::vector<const ParticleDraw*> particles;
    std::vector<const LightData*> lights; // enabled lights that reach the camera's layers
    int culled = 0;
};

class RenderQueue {
public:
    // Cameras in drawing order (by depth, stable).
    static void SortCameras(const RenderFrame& frame, std::vector<const CameraView*>& out);
    static glm::mat4 ViewMatrix(const CameraView& camera);
    static glm::mat4 ProjectionMatrix(const CameraView& camera, float aspect);
    static bool InMask(std::uint32_t mask, int layer) {
        return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0;
    }

    // Plans one camera. With batching off every opaque item is its own batch.
    void Build(const RenderFrame& frame, const CameraView& camera, float aspect, bool batching, CameraPass& out);

private:
    struct SortKey {
        std::uint64_t key;
        std::uint32_t index; // into the frame's items
        auto operator<=>(const SortKey&) const = default;
    };
    void AddBatch(CameraPass& out, const DrawItem* item);
    std::vector<SortKey> m_Opaque, m_Transparent;
    std::vector<DrawBatch> m_SpareBatches;
};

} // namespace fen
