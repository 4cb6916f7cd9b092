#pragma once
// A way of drawing frames: OpenGL (window or offscreen) or nothing at all.
#include "platform/render/RenderFrame.h"

#include <cstdint>
#include <vector>

namespace fen {

class IRenderBackend {
public:
    virtual ~IRenderBackend() = default;
    virtual const char* name() const = 0;
    // Draws the frame into the backend's target, sized width x height pixels.
    virtual void Render(const RenderFrame& frame, int width, int height) = 0;
    // The last frame's pixels, RGBA rows from the top; false when there are none.
    virtual bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) = 0;
    virtual bool hasPixels() const = 0;
    // Waits until the frames handed over are drawn.
    virtual void Finish() {}

    const RenderStats& stats() const { return m_Stats; }
    // Opaque items sharing mesh, sub-mesh and material are drawn instanced, in one call.
    bool batching = true;

protected:
    RenderStats m_Stats;
};

} // namespace fen
