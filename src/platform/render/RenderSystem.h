#pragma once
// Gathers the enabled cameras, renderers, lights, particles, terrains, water and the
// UI each frame into a RenderFrame and hands it to the backend: null by default (no
// GL, statistics only), OpenGL in the window or offscreen for screenshots.
#include "platform/core/EngineSystem.h"
#include "platform/render/IRenderBackend.h"
#include "platform/render/RenderFrame.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fen {

class Camera;
class Engine;
class HeadlessGlContext;

class RenderSystem : public EngineSystem {
public:
    RenderSystem();
    ~RenderSystem() override;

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
    const RenderFrame& lastFrame() const { return m_Frame; }
    const RenderStats& stats() const { return m_Backend->stats(); }
    // Painted over the scene's UI every frame, in target pixels (the developer console).
    using OverlayPainter = std::function<void(UiDrawList& out, int width, int height)>;
    void SetTopOverlay(OverlayPainter painter) { m_TopOverlay = std::move(painter); }

    // Switches to offscreen OpenGL (EGL) so frames can be saved; false with the reason
    // when no GL is available (the null backend stays).
    bool EnableOffscreen(std::string& error);
    // Writes the last drawn frame as PNG; false (logged) when there are no pixels.
    bool SaveScreenshot(const std::string& path);

private:
    void GatherUi(RenderFrame& out, const std::vector<Camera*>& cameras);

    std::unique_ptr<IRenderBackend> m_Backend;
    std::unique_ptr<HeadlessGlContext> m_Offscreen;
    RenderFrame m_Frame;
    std::vector<std::unique_ptr<UiDrawList>> m_CameraUi;
    std::vector<Camera*> m_Cameras; // reused each frame
    OverlayPainter m_TopOverlay;
    int m_Width = 1280, m_Height = 720;
};

// Draws the scene as it is now offscreen at the given size and writes a PNG; used by
// the headless runner for --screenshot. False (logged) without offscreen GL.
bool HeadlessScreenshot(Engine& engine, const std::string& path, int width = 1280, int height = 720);

} // namespace fen
