/*
 * Turns a gathered frame into a drawing plan for one camera: matrices, opaque batches, ordered
 * transparent items, and the terrains, water, particles and lights that pass its layer mask. Build
 * writes the plan into a CameraPass whose pointers lead into the frame and the camera, so both
 * must outlive the pass and the frame's arrays must not change meanwhile. The sort keys and spare
 * batches stay in the queue between calls, so one queue can't run two builds at once.
 */
#include "platform/render/RenderQueue.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <bit>
#include <cstdint>

namespace fen {

void RenderQueue::SortCameras(const RenderFrame& frame, std::vector<const CameraView*>& out) {
    out.clear();
    for (const CameraView& c : frame.cameras)
        out.push_back(&c);
    // Ties keep frame order: the views sit in one array, so their addresses say it (and,
    // unlike stable_sort, this needs no scratch buffer each frame).
    std::sort(out.begin(), out.end(), [](const CameraView* a, const CameraView* b) {
        return a->depth != b->depth ? a->depth < b->depth : a < b;
    });
}

glm::mat4 RenderQueue::ViewMatrix(const CameraView& camera) {
    glm::mat4 world = glm::translate(glm::mat4(1.0f), camera.position) * glm::mat4_cast(camera.rotation);
    // The view undoes the camera's own placing: with the camera at (0, 0, 5) and no rotation, the
    // world origin lands at (0, 0, -5).
    return glm::inverse(world);
}

glm::mat4 RenderQueue::ProjectionMatrix(const CameraView& camera, float aspect) {
    float nearClip = std::max(camera.nearClip, 1e-4f);
    // The far plane stays at least 0.1% beyond the near one, so the projection never divides by a
    // zero depth range: near 10 with far 5 gives far 10.01.
    float farClip = std::max(camera.farClip, nearClip * 1.001f);
    float fov = std::clamp(camera.fieldOfView, 1e-3f, 179.0f);
    return glm::perspectiveLH_NO(glm::radians(fov), std::max(aspect, 1e-4f), nearClip, farClip);
}

void RenderQueue::Build(const RenderFrame& frame, const CameraView& camera, float aspect, bool batching,
                        CameraPass& out) {
    out.camera = &camera;
    out.view = ViewMatrix(camera);
    out.projection = ProjectionMatrix(camera, aspect);
    out.viewProjection = out.projection * out.view;
    // Batches go back to a spare list with their item lists, so a steady frame reuses them.
    for (DrawBatch& b : out.opaque)
        m_SpareBatches.push_back(std::move(b));
    out.opaque.clear();
    out.transparent.clear();
    out.terrains.clear();
    out.waters.clear();
    out.particles.clear();
    out.lights.clear();
    out.culled = 0;
    const std::uint32_t mask = camera.cullingMask;

    // Each kept item is sorted by one packed key, ties in frame order. Opaque: material,
    // then mesh, then sub-mesh, so equal ones sit together (keys that clash only split a
    // batch: batches compare the real values). Transparent: farthest first, then queue.
    m_Opaque.clear();
    m_Transparent.clear();
    const glm::vec3 eye = camera.position;
    for (size_t i = 0; i < frame.items.size(); ++i) {
        const DrawItem& item = frame.items[i];
        if (!item.mesh || !item.material || item.subMesh < 0 || item.subMesh >= item.mesh->subMeshCount())
            continue;
        // Only items refused by the mask count as culled; incomplete ones were dropped above
        // uncounted.
        if (!InMask(mask, item.layer)) {
            ++out.culled;
            continue;
        }
        const auto index = static_cast<std::uint32_t>(i);
        if (item.material->transparent()) {
            const glm::vec3 v = glm::vec3(item.model[3]) - eye;
            // The bits of a non-negative float rise with its value, so inverting them puts far
            // items first: squared distance 4 gives 0xBF7FFFFF, which sorts before 0xC07FFFFF for
            // 1.
            const std::uint32_t nearness = ~std::bit_cast<std::uint32_t>(glm::dot(v, v));
            // Flipping the sign bit makes signed queues compare correctly as unsigned: -1 becomes
            // 0x7FFFFFFF, just below 0x80000000 for 0.
            const auto queue = static_cast<std::uint32_t>(item.material->renderQueue) ^ 0x80000000u;
            m_Transparent.push_back({(std::uint64_t(nearness) << 32) | queue, index});
        } else {
            // Twenty address bits are kept, so meshes 16 MiB apart share them.
            const auto mesh = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(item.mesh) >> 4) & 0xFFFFFu;
            const auto sub = static_cast<std::uint64_t>(item.subMesh) & 0xFFFu;
            m_Opaque.push_back({(item.material->id() << 32) | (mesh << 12) | sub, index});
        }
    }

    if (batching)
        std::sort(m_Opaque.begin(), m_Opaque.end());
    for (const SortKey& k : m_Opaque) {
        const DrawItem* item = &frame.items[k.index];
        // Only the last batch is compared, which is enough because sorting has brought equal items
        // together.
        if (batching && !out.opaque.empty()) {
            const DrawItem* f = out.opaque.back().first;
            if (f->material == item->material && f->mesh == item->mesh && f->subMesh == item->subMesh) {
                out.opaque.back().items.push_back(item);
                continue;
            }
        }
        AddBatch(out, item);
    }

    std::sort(m_Transparent.begin(), m_Transparent.end());
    for (const SortKey& k : m_Transparent)
        out.transparent.push_back(&frame.items[k.index]);

    for (const TerrainDraw& t : frame.terrains)
        if (t.data && InMask(mask, t.layer))
            out.terrains.push_back(&t);
    for (const WaterDraw& w : frame.waters)
        if (InMask(mask, w.layer))
            out.waters.push_back(&w);
    for (const ParticleDraw& p : frame.particles)
        if (p.emitter && InMask(mask, p.layer))
            out.particles.push_back(&p);
    for (const LightData& l : frame.lights)
        if (l.enabled && (l.cullingMask & mask) != 0)
            out.lights.push_back(&l);
}

// The spare batch still holds pointers from an earlier pass; clearing drops them but keeps the
// list's capacity.
void RenderQueue::AddBatch(CameraPass& out, const DrawItem* item) {
    DrawBatch b;
    if (!m_SpareBatches.empty()) {
        b = std::move(m_SpareBatches.back());
        m_SpareBatches.pop_back();
        b.items.clear();
    }
    b.first = item;
    b.items.push_back(item);
    out.opaque.push_back(std::move(b));
}

} // namespace fen
