#include "platform/render/HeadlessGlContext.h"

// In a browser every context belongs to a canvas, so there is no windowless one.
#ifdef __EMSCRIPTEN__

namespace fen {

HeadlessGlContext::~HeadlessGlContext() = default;

bool HeadlessGlContext::Create(std::string& error) {
    error = "no windowless OpenGL context in the browser";
    return false;
}

// Never made, so never current.
bool HeadlessGlContext::MakeCurrent() { return m_Display != nullptr; }

std::string HeadlessGlContext::renderer() const { return {}; }

} // namespace fen

#endif
