#pragma once
// Draws nothing, but, while planning is on, plans every camera as the GL backend would,
// so the statistics (items drawn and culled, particles, UI commands) hold in headless
// runs and tests.
#include "platform/render/IRenderBackend.h"
#include "platform/render/RenderQueue.h"

namespace fen {

class NullRenderBackend : public IRenderBackend {
public:
    const char* name() const override { return "null"; }
    void Render(const RenderFrame& frame, int width, int height) override;
    bool ReadPixels(std::vector<std::uint8_t>&, int&, int&) override { return false; }
    bool hasPixels() const override { return false; }
    // Off: frames are not planned and the statistics stay empty (nobody reads them).
    bool planning = false;

private:
    RenderQueue m_Queue;
    CameraPass m_Pass;
    std::vector<const CameraView*> m_Cameras;
};

} // namespace fen
