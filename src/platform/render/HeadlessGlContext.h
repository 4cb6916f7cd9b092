#pragma once
// An OpenGL 3.3 core context without any window (EGL on Mesa's surfaceless
// platform), for headless screenshots, tests and benchmarks. Drawing goes into the
// renderer's own framebuffer.
#include <string>

namespace fen {

class HeadlessGlContext {
public:
    HeadlessGlContext() = default;
    ~HeadlessGlContext();
    HeadlessGlContext(const HeadlessGlContext&) = delete;
    HeadlessGlContext& operator=(const HeadlessGlContext&) = delete;

    // Creates the context and makes it current; false with the reason in error.
    bool Create(std::string& error);
    bool MakeCurrent();
    bool valid() const { return m_Context != nullptr; }
    // The GL renderer string ("llvmpipe ...").
    std::string renderer() const;

private:
    void* m_Display = nullptr;
    void* m_Context = nullptr;
};

} // namespace fen
