/*
 * Runs the shared RenderQueue for each camera and adds up what comes out, so the counts come from
 * a real plan. The queue, pass and camera list are members reused from frame to frame.
 */
#include "platform/render/NullRenderBackend.h"

#include "platform/render/ParticleEmitter.h"

#include <algorithm>

namespace fen {

void NullRenderBackend::Render(const RenderFrame& frame, int width, int height) {
    // Cleared before the planning check, so turning planning off also drops the last frame's
    // numbers.
    m_Stats = RenderStats{};
    if (!planning)
        return;
    RenderQueue::SortCameras(frame, m_Cameras);
    for (const CameraView* cam : m_Cameras) {
        // Width over height of the camera's own viewport: 1920x1080 with a half-width viewport
        // gives 960 / 1080, about 0.89. The floor of 1 avoids dividing by zero on an empty target.
        float aspect = (width * cam->viewport.z) / std::max(1.0f, height * cam->viewport.w);
        m_Queue.Build(frame, *cam, aspect, batching, m_Pass);
        ++m_Stats.cameras;
        m_Stats.itemsCulled += m_Pass.culled;
        for (const DrawBatch& b : m_Pass.opaque)
            m_Stats.itemsDrawn += static_cast<int>(b.items.size());
        m_Stats.itemsDrawn += static_cast<int>(m_Pass.transparent.size());
        // An opaque batch counts as one call however many items it holds; a transparent item is a
        // call of its own.
        m_Stats.drawCalls += static_cast<int>(m_Pass.opaque.size() + m_Pass.transparent.size());
        for (const ParticleDraw* p : m_Pass.particles)
            m_Stats.particlesDrawn += p->emitter->particleCount();
        if (cam->ui)
            m_Stats.uiCommands += static_cast<int>(cam->ui->commands.size());
    }
    m_Stats.uiCommands += static_cast<int>(frame.overlay.commands.size());
}

} // namespace fen
