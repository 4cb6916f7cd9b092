#pragma once
// Gathers the enabled cameras, renderers, lights, particles, terrains, water and the
// UI each frame into a RenderFrame and hands it to the backend: null by default (no
// GL, statistics only), OpenGL in the window or offscreen for screenshots.
#include "platform/core/EngineSystem.h"
#include "platform/render/DrawItemCache.h"
#include "platform/render/IRenderBackend.h"
#include "platform/render/RenderFrame.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace fen {

class Camera;
class Engine;
class HeadlessGlContext;
class Light;
class MeshRenderer;
class NullRenderBackend;
class ParticleSystem;
class RenderSettings;
class TerrainRenderer;
class WaterSurface;

class RenderSystem : public EngineSystem {
public:
    RenderSystem();
    ~RenderSystem() override;

    // The running engine's render system, or null: for the camera queries, which have no object at hand.
    static RenderSystem* Current();
    // The engine's render system, added when missing.
    static RenderSystem& Ensure(Engine& engine);

    void SetBackend(std::unique_ptr<IRenderBackend> backend);
    IRenderBackend& backend() { return *m_Backend; }
    // Pixel size of the frames drawn (the window's drawable size, or the screenshot's).
    void SetTargetSize(int width, int height);
    int targetWidth() const { return m_Width; }
    int targetHeight() const { return m_Height; }

    // Fills the frame from the scene as it is now.
    void Gather(RenderFrame& out);
    // Gathers and draws one frame.
    void RenderNow();
    void OnRender() override;
    // The last frame gathered and what it drew. The null backend gathers and plans frames
    // (culling, batches) only once someone has asked for one of these; the first call
    // does it for the scene as it is now.
    const RenderFrame& lastFrame();
    const RenderStats& stats();
    // Off: frames run without being gathered or drawn, and one is drawn only when asked
    // (RenderNow, SaveScreenshot): a headless screenshot run draws just the frame it saves.
    void SetDrawEveryFrame(bool on) { m_DrawEveryFrame = on; }
    long framesDrawn() const { return m_FramesDrawn; }
    // Painted over the scene's UI every frame, in target pixels (the developer console).
    using OverlayPainter = std::function<void(UiDrawList& out, int width, int height)>;
    void SetTopOverlay(OverlayPainter painter) { m_TopOverlay = std::move(painter); }

    // The engine's enabled render components of one kind (Camera, MeshRenderer, Light,
    // ParticleSystem, TerrainRenderer, WaterSurface, RenderSettings), in enabling order.
    template <class T> const std::vector<T*>& Enabled();
    // Called by those components as they enable, disable and go: they join the render
    // system of their own engine, when it has one.
    template <class T> static void Join(T& component);
    template <class T> static void Leave(T& component);
    // A particle system going for good: the room the enabled list keeps for it goes too.
    static void Forget(ParticleSystem& component);

    // Switches to offscreen OpenGL (EGL) so frames can be saved; false with the reason
    // when no GL is available (the null backend stays).
    bool EnableOffscreen(std::string& error);
    // Writes the last drawn frame as PNG (drawing the scene first when frames are drawn
    // only when asked); false (logged) when there are no pixels.
    bool SaveScreenshot(const std::string& path);

private:
    void GatherUi(RenderFrame& out, const std::vector<Camera*>& cameras);
    // The part of gathering with lasting effects, for frames nobody draws or plans.
    void LookUpAssets();
    // Takes in the components enabled before this system was added to their engine.
    void AdoptExisting(Engine* engine);

    std::tuple<std::vector<Camera*>, std::vector<MeshRenderer*>, std::vector<Light*>, std::vector<ParticleSystem*>,
               std::vector<TerrainRenderer*>, std::vector<WaterSurface*>, std::vector<RenderSettings*>>
        m_Enabled;
    Engine* m_Engine = nullptr;
    bool m_Adopted = false;
    // Particle systems that have joined and not gone: the enabled list keeps room for them
    // all, so the pooled effects shown again and again never grow it at a new busiest moment.
    std::size_t m_ParticleSystems = 0;

    std::unique_ptr<IRenderBackend> m_Backend;
    NullRenderBackend* m_Null = nullptr; // the backend, when it is the null one
    std::unique_ptr<HeadlessGlContext> m_Offscreen;
    RenderFrame m_Frame;
    DrawItemCache m_Items;
    bool m_DrawEveryFrame = true;
    bool m_FrameDrawn = false;
    long m_FramesDrawn = 0;     // by the backend, since this system began
    glm::vec2 m_UiScreen{0.0f}; // the UI's screen at the last gather
    std::vector<std::unique_ptr<UiDrawList>> m_CameraUi;
    std::vector<Camera*> m_Cameras; // reused each frame
    OverlayPainter m_TopOverlay;
    int m_Width = 1280, m_Height = 720;
};

// Draws the scene as it is now offscreen at the given size and writes a PNG; used by
// the headless runner for --screenshot. False (logged) without offscreen GL.
bool HeadlessScreenshot(Engine& engine, const std::string& path, int width = 1280, int height = 720);

} // namespace fen
