// The same small scene built from components: a camera, a lit box, a sun, a HUD
// canvas with a text. The render system gathers it each frame and draws offscreen.
#include "RenderTestUtil.h"

#include "platform/core/Reflect.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/UiSystem.h"
#include "support/SceneFixture.h"

#include <glm/gtc/matrix_transform.hpp>

namespace fen::test {
namespace {

const char* kScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1, -4], "components": [{"type": "Camera", "cullingMask": 4294967263}]},
  {"name": "Sun", "rotation": [30, 20, 0], "components": [{"type": "Light", "intensity": 1.0}]},
  {"name": "Box", "position": [0, 1, 0], "rotation": [0, 30, 0], "components": [
    {"type": "MeshFilter", "mesh": "Cube"}, {"type": "MeshRenderer", "materials": ["Default"]}]},
  {"name": "HudBox", "layer": 5, "position": [1.2, 1, 0], "scale": [0.5, 0.5, 0.5], "components": [
    {"type": "MeshFilter", "mesh": "Cube"}, {"type": "MeshRenderer", "materials": ["Default"]}]},
  {"name": "Hud Camera", "position": [0, 1, -4], "components": [{"type": "Camera", "depth": 1, "clearFlags": 2, "cullingMask": 32}]},
  {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
   "children": [{"name": "Score", "components": [
     {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [300, 60], "anchoredPosition": [10, -10]},
     {"type": "Text", "text": "SCORE 42", "fontSize": 40, "color": [0, 0, 0, 1]}]}]}
]})";

class SceneFrameTest : public SceneFixture {
public:
    SceneFrameTest() {
        RegisterUiTypes();
        RegisterRenderTypes();
        input = engine->AddSystem<InputSystem>();
        engine->AddSystem<UiSystem>();
        render = engine->AddSystem<RenderSystem>();
        input->state().SetScreenSize({640.0f, 480.0f});
        render->SetTargetSize(640, 480);
    }
    InputSystem* input = nullptr;
    RenderSystem* render = nullptr;
};

TEST_F(SceneFrameTest, LitBoxSkyAndHudText) {
    std::string error;
    if (!render->EnableOffscreen(error))
        GTEST_SKIP() << "no offscreen OpenGL: " << error;
    ASSERT_TRUE(LoadScene(kScene));
    Step(2);
    Image img;
    ASSERT_TRUE(render->backend().ReadPixels(img.rgba, img.width, img.height));
    ASSERT_EQ(img.width, 640);
    ASSERT_TRUE(HeadlessScreenshot(*engine, ::testing::TempDir() + "/scene_frame.png", 640, 480));

    glm::ivec4 box = img.At(320, 240);
    EXPECT_GT(box.r, 120);
    EXPECT_NEAR(box.r, box.g, 8); // the default material is white
    glm::ivec4 sky = img.At(600, 150);
    EXPECT_GT(sky.b, sky.r);
    // The HUD camera adds the small box on layer 5 that the main camera leaves out.
    EXPECT_EQ(render->stats().itemsDrawn, 2);
    EXPECT_EQ(render->stats().itemsCulled, 2);
    int dark = 0;
    for (int y = 10; y < 60; ++y)
        for (int x = 10; x < 250; ++x)
            dark += img.At(x, y).r < 60 ? 1 : 0;
    EXPECT_GT(dark, 200);
}

TEST_F(SceneFrameTest, CullingMaskAndBoundsFollowTheObjects) {
    ASSERT_TRUE(LoadScene(kScene));
    Step();
    const RenderStats& s = render->stats();
    EXPECT_EQ(s.cameras, 2);
    EXPECT_EQ(s.itemsDrawn, 2);

    // Moving the box onto layer 5 hands it from the main camera to the HUD camera.
    GameObject* box = Find("Box");
    box->layer(5);
    Step();
    EXPECT_EQ(s.itemsDrawn, 2);
    Find("Hud Camera")->SetActive(false);
    Step();
    EXPECT_EQ(s.cameras, 1);
    EXPECT_EQ(s.itemsDrawn, 0);
    EXPECT_EQ(s.itemsCulled, 2);

    // World bounds of the turned box: sqrt(2) * cos(15 deg) wide, 1 high, centred on it.
    Bounds b = box->GetComponent<MeshRenderer>()->bounds();
    EXPECT_NEAR(b.center.y, 1.0f, 1e-4f);
    EXPECT_NEAR(b.size().x, std::cos(glm::radians(30.0f)) + std::sin(glm::radians(30.0f)), 1e-4f);
    EXPECT_NEAR(b.size().y, 1.0f, 1e-4f);
    box->SetActive(false);
    EXPECT_EQ(box->GetComponent<MeshRenderer>()->bounds().size(), glm::vec3(0.0f));
}

// A turned UI image is drawn turned, not as the upright box around it.
TEST_F(SceneFrameTest, TurnedImageIsDrawnAlongItsCorners) {
    std::string error;
    if (!render->EnableOffscreen(error))
        GTEST_SKIP() << "no offscreen OpenGL: " << error;
    // A 200x20 red bar at the centre of a 640x480 screen, turned 45 degrees counter-clockwise.
    ASSERT_TRUE(LoadScene(R"({"objects": [
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
       "children": [{"name": "Bar", "rotation": [0, 0, 45], "components": [
         {"type": "RectTransform", "sizeDelta": [200, 20]}, {"type": "Image", "color": [1, 0, 0, 1]}]}]}
    ]})"));
    Step();
    Image img;
    ASSERT_TRUE(render->backend().ReadPixels(img.rgba, img.width, img.height));
    const auto red = [&](int x, int y) {
        const glm::ivec4 p = img.At(x, y);
        return p.r > 200 && p.g < 50;
    };
    EXPECT_TRUE(red(320, 240));
    // Along the bar, up and to the right on the screen (rows count down).
    EXPECT_TRUE(red(320 + 50, 240 - 50));
    EXPECT_TRUE(red(320 - 50, 240 + 50));
    // Across it, still inside the upright box around the bar.
    EXPECT_FALSE(red(320 + 50, 240 + 50));
    EXPECT_FALSE(red(320 - 50, 240 - 50));
}

} // namespace
} // namespace fen::test
