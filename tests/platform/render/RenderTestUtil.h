/*
 * Gives render tests a shared GL context and a way to read a drawn frame back as pixels. A test
 * first runs FEN_REQUIRE_GL, which creates the context on first use, then calls RenderToImage and
 * checks single pixels.
 */
#pragma once
// Offscreen GL for render tests: one headless context for the whole program.
#include "platform/render/GlRenderBackend.h"
#include "platform/render/HeadlessGlContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace fen::test {

struct Offscreen {
    // Declared before the backend, so it is destroyed after it.
    HeadlessGlContext context;
    std::unique_ptr<GlRenderBackend> backend;
    std::string error;

    static Offscreen& Get() {
        static Offscreen o;
        static bool tried = false;
        // Creation is tried once: after a failure the backend stays null and later calls return
        // the same error.
        if (!tried) {
            tried = true;
            if (o.context.Create(o.error)) {
                o.backend = std::make_unique<GlRenderBackend>();
                if (!o.backend->Init(o.error))
                    o.backend.reset();
            }
        }
        return o;
    }
};

struct Image {
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    // Four bytes per pixel, row by row: at width 160, pixel (2, 1) starts at byte 648. The
    // position must lie inside the image.
    glm::ivec4 At(int x, int y) const {
        size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
};

inline Image RenderToImage(const RenderFrame& frame, int w, int h) {
    Image img;
    Offscreen& o = Offscreen::Get();
    o.backend->Render(frame, w, h);
    o.backend->ReadPixels(img.rgba, img.width, img.height);
    return img;
}

// A macro because GTEST_SKIP returns from the function it stands in, which has to be the test
// itself.
#define FEN_REQUIRE_GL()                                                                                               \
    do {                                                                                                               \
        if (!::fen::test::Offscreen::Get().backend)                                                                    \
            GTEST_SKIP() << "no offscreen OpenGL: " << ::fen::test::Offscreen::Get().error;                            \
    } while (0)

} // namespace fen::test
