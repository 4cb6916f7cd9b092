// An offscreen frame of a small scene, checked at a few pixels: a lit box in front of
// the camera, the sky around it and a UI text over it.
#include "RenderTestUtil.h"

#include "platform/render/ImageIO.h"
#include "platform/render/MeshFactory.h"

#include <glm/gtc/matrix_transform.hpp>

namespace fen {
namespace {

using test::Image;
using test::RenderToImage;

constexpr int kW = 160, kH = 120;

struct BoxScene {
    MeshPtr cube = MeshFactory::Cube();
    MaterialPtr red = Material::Lit("Red", glm::vec4(0.9f, 0.1f, 0.1f, 1.0f));
    RenderFrame frame;

    BoxScene() {
        CameraView cam;
        cam.position = {0.0f, 1.0f, -4.0f};
        cam.fieldOfView = 60.0f;
        frame.cameras.push_back(cam);
        DrawItem box;
        box.mesh = cube.get();
        box.material = red.get();
        // Turned 30 degrees about Y so two faces show.
        box.model = glm::translate(glm::mat4(1.0f), glm::vec3(0, 1, 0)) *
                    glm::rotate(glm::mat4(1.0f), glm::radians(30.0f), glm::vec3(0, 1, 0));
        frame.items.push_back(box);
        LightData sun;
        sun.direction = glm::normalize(glm::vec3(0.3f, -0.5f, 1.0f));
        sun.intensity = 1.0f;
        frame.lights.push_back(sun);
        frame.ambient = glm::vec3(0.2f);
    }
};

int Luma(glm::ivec4 c) { return (c.r * 3 + c.g * 6 + c.b) / 10; }

TEST(OffscreenFrame, LitBoxSkyAndText) {
    FEN_REQUIRE_GL();
    BoxScene s;
    s.frame.overlay.AddText({4, 4, 150, 30}, "SCORE 42", 24.0f, glm::vec4(0, 0, 0, 1));
    Image img = RenderToImage(s.frame, kW, kH);
    ASSERT_EQ(img.width, kW);
    ImageIO::WritePng(::testing::TempDir() + "/offscreen_frame.png", img.width, img.height, img.rgba);

    // The box fills the centre: red, lit by the sun well above the ambient level.
    glm::ivec4 centre = img.At(kW / 2, kH / 2);
    EXPECT_GT(centre.r, 100);
    EXPECT_LT(centre.g, 60);
    EXPECT_LT(centre.b, 60);

    // Sky above the box, bluer toward the top; ground colour below the horizon.
    glm::ivec4 top = img.At(kW - 10, 40);
    EXPECT_GT(top.b, top.r);
    EXPECT_GT(top.b, 150);

    // The text darkens pixels inside its box and nowhere right of it.
    int dark = 0;
    for (int y = 4; y < 34; ++y)
        for (int x = 4; x < 120; ++x)
            dark += Luma(img.At(x, y)) < 60 ? 1 : 0;
    EXPECT_GT(dark, 60);
    int darkOutside = 0;
    for (int y = 4; y < 34; ++y)
        for (int x = 130; x < kW; ++x)
            darkOutside += Luma(img.At(x, y)) < 60 ? 1 : 0;
    EXPECT_EQ(darkOutside, 0);
}

TEST(OffscreenFrame, LightsSwitchOnAndOff) {
    FEN_REQUIRE_GL();
    struct Case {
        const char* name;
        bool sun;
        bool point;
    };
    const Case cases[] = {{"ambient only", false, false}, {"sun", true, false}, {"sun and point light", true, true}};
    int previous = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxScene s;
        s.red->color = glm::vec4(0.45f, 0.05f, 0.05f, 1.0f);
        s.frame.lights[0].enabled = c.sun;
        LightData flash;
        flash.type = ELightType::Point;
        flash.position = {0.0f, 1.0f, -1.5f};
        flash.range = 4.0f;
        flash.intensity = 2.0f;
        flash.enabled = c.point;
        s.frame.lights.push_back(flash);
        Image img = RenderToImage(s.frame, kW, kH);
        int red = img.At(kW / 2 - 6, kH / 2).r;
        EXPECT_GT(red, previous + 20);
        previous = red;
    }
}

TEST(OffscreenFrame, CameraDrawsOnlyTheLayersInItsMask) {
    FEN_REQUIRE_GL();
    struct Case {
        const char* name;
        int layer;
        std::uint32_t mask;
        bool boxVisible;
    };
    const Case cases[] = {
        {"default layer, everything", 0, 0xFFFFFFFFu, true},
        {"layer 5 left out", 5, ~(1u << 5), false},
        {"layer 5 only", 5, 1u << 5, true},
        {"default layer, UI-only camera", 0, 1u << 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxScene s;
        s.frame.items[0].layer = c.layer;
        s.frame.cameras[0].cullingMask = c.mask;
        Image img = RenderToImage(s.frame, kW, kH);
        glm::ivec4 centre = img.At(kW / 2, kH / 2);
        EXPECT_EQ(centre.r > 100 && centre.b < 60, c.boxVisible) << centre.r << "," << centre.g << "," << centre.b;
        EXPECT_EQ(test::Offscreen::Get().backend->stats().itemsDrawn, c.boxVisible ? 1 : 0);
        EXPECT_EQ(test::Offscreen::Get().backend->stats().itemsCulled, c.boxVisible ? 0 : 1);
    }
}

TEST(OffscreenFrame, HudCameraPaintsOverTheMainCamera) {
    FEN_REQUIRE_GL();
    BoxScene s;
    s.frame.items[0].layer = 0;
    DrawItem hudBox = s.frame.items[0];
    hudBox.layer = 5;
    MaterialPtr green = Material::Unlit("Green", glm::vec4(0, 1, 0, 1));
    hudBox.material = green.get();
    hudBox.model =
        glm::translate(glm::mat4(1.0f), glm::vec3(1.2f, 1.0f, 0.0f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    s.frame.items.push_back(hudBox);
    s.frame.cameras[0].cullingMask = ~(1u << 5);
    CameraView hud = s.frame.cameras[0];
    hud.depth = 1.0f;
    hud.clear = ECameraClear::DepthOnly;
    hud.cullingMask = 1u << 5;
    s.frame.cameras.push_back(hud);
    Image img = RenderToImage(s.frame, kW, kH);
    EXPECT_GT(img.At(kW / 2, kH / 2).r, 100);
    // The green box (layer 5) is drawn by the second camera only, right of the red box, over the sky.
    bool sawGreen = false;
    for (int x = kW / 2; x < kW && !sawGreen; ++x) {
        glm::ivec4 p = img.At(x, kH / 2);
        sawGreen = p.g > 200 && p.r < 50;
    }
    EXPECT_TRUE(sawGreen);
    EXPECT_EQ(test::Offscreen::Get().backend->stats().itemsDrawn, 2);
    EXPECT_EQ(test::Offscreen::Get().backend->stats().itemsCulled, 2);
}

// A see-through pane in front of the box tints it, whether opaque items are batched
// (instanced drawing) or drawn one by one; the box stays batched in both.
TEST(OffscreenFrame, TransparentPaneTintsTheBoxWithAndWithoutBatching) {
    FEN_REQUIRE_GL();
    GlRenderBackend& backend = *test::Offscreen::Get().backend;
    for (bool batched : {true, false}) {
        SCOPED_TRACE(batched ? "batched" : "one by one");
        BoxScene s;
        DrawItem pane = s.frame.items[0];
        MaterialPtr glass = Material::Transparent("Glass", glm::vec4(0, 1, 0, 0.5f));
        glass->lit = false;
        pane.material = glass.get();
        pane.model = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 1.0f, -2.0f)) *
                     glm::scale(glm::mat4(1.0f), glm::vec3(0.25f));
        s.frame.items.push_back(pane);
        backend.batching = batched;
        Image img = RenderToImage(s.frame, kW, kH);
        backend.batching = true;
        glm::ivec4 centre = img.At(kW / 2, kH / 2);
        EXPECT_GT(centre.r, 40) << centre.r << "," << centre.g << "," << centre.b;
        EXPECT_GT(centre.g, 100) << centre.r << "," << centre.g << "," << centre.b;
        EXPECT_LT(centre.b, 60);
        // Left of the pane the box's sunlit face keeps its own red.
        glm::ivec4 edge = img.At(kW / 2 - 14, kH / 2);
        EXPECT_GT(edge.r, 100);
        EXPECT_LT(edge.g, 60);
        EXPECT_EQ(backend.stats().itemsDrawn, 2);
    }
}

} // namespace
} // namespace fen
