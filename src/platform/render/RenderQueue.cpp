#include "platform/render/RenderQueue.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace fen {

void RenderQueue::SortCameras(const RenderFrame& frame, std::vector<const CameraView*>& out) {
    out.clear();
    for (const CameraView& c : frame.cameras)
        out.push_back(&c);
    // Ties keep frame order: the views sit in one array, so their addresses say it (and,
    // unlike stable_sort, this needs no scratch buffer each frame).
    std::sort(out.begin(), out.end(), [](const CameraView* a, const CameraView* b) { return a->depth != b->depth ? a->depth < b->depth : a < b; });
}

glm::mat4 RenderQueue::ViewMatrix(const CameraView& camera) {
    glm::mat4 world = glm::translate(glm::mat4(1.0f), camera.position) * glm::mat4_cast(camera.rotation);
    return glm::inverse(world);
}

glm::mat4 RenderQueue::ProjectionMatrix(const CameraView& camera, float aspect) {
    float nearClip = std::max(camera.nearClip, 1e-4f);
    float farClip = std::max(camera.farClip, nearClip * 1.001f);
    float fov = std::clamp(camera.fieldOfView, 1e-3f, 179.0f);
    return glm::perspectiveLH_NO(glm::radians(fov), std::max(aspect, 1e-4f), nearClip, farClip);
}

void RenderQueue::Build(const RenderFrame& frame, const CameraView& camera, float aspect, bool batching, CameraPass& out) {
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

    m_Sorted.clear();
    for (const DrawItem& item : frame.items) {
        if (!item.mesh || !item.material || item.subMesh < 0 || item.subMesh >= item.mesh->subMeshCount())
            continue;
        if (!InMask(mask, item.layer)) {
            ++out.culled;
            continue;
        }
        if (item.material->transparent())
            out.transparent.push_back(&item);
        else
            m_Sorted.push_back(&item);
    }

    if (batching) {
        std::sort(m_Sorted.begin(), m_Sorted.end(), [](const DrawItem* a, const DrawItem* b) {
            if (a->material->id() != b->material->id())
                return a->material->id() < b->material->id();
            if (a->mesh.get() != b->mesh.get())
                return a->mesh.get() < b->mesh.get();
            if (a->subMesh != b->subMesh)
                return a->subMesh < b->subMesh;
            return a < b;
        });
        for (const DrawItem* item : m_Sorted) {
            if (!out.opaque.empty()) {
                const DrawItem* f = out.opaque.back().first;
                if (f->material == item->material && f->mesh == item->mesh && f->subMesh == item->subMesh) {
                    out.opaque.back().items.push_back(item);
                    continue;
                }
            }
            AddBatch(out, item);
        }
    } else {
        for (const DrawItem* item : m_Sorted)
            AddBatch(out, item);
    }

    glm::vec3 eye = camera.position;
    auto distance = [&](const DrawItem* d) {
        glm::vec3 p(d->model[3]);
        glm::vec3 v = p - eye;
        return glm::dot(v, v);
    };
    std::sort(out.transparent.begin(), out.transparent.end(), [&](const DrawItem* a, const DrawItem* b) {
        float da = distance(a), db = distance(b);
        if (da != db)
            return da > db;
        if (a->material->renderQueue != b->material->renderQueue)
            return a->material->renderQueue < b->material->renderQueue;
        return a < b;
    });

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
