// A missing texture or model is reported once by name and drawn as a magenta placeholder.
#include "RenderTestUtil.h"

#include "platform/base/Log.h"
#include "platform/render/RenderAssets.h"

#include <filesystem>

namespace fen {
namespace {

TEST(MissingAsset, ReportedOnceByNameAndReplaced) {
    std::string root = ::testing::TempDir() + "/render_missing";
    std::filesystem::create_directories(root + "/textures");
    RenderAssets assets(root);
    LogCapture cap;

    TexturePtr a = assets.GetTexture("duck_feathers");
    TexturePtr b = assets.GetTexture("duck_feathers");
    EXPECT_EQ(a, b);
    EXPECT_TRUE(a->placeholder);
    EXPECT_EQ(a->Pixel(0, 0), glm::u8vec4(255, 0, 255, 255));
    EXPECT_EQ(cap.Count(ELogLevel::Error, "duck_feathers"), 1);

    MeshPtr m = assets.GetMesh("decoy_duck");
    assets.GetMesh("decoy_duck");
    ASSERT_TRUE(m);
    EXPECT_GT(m->vertices.size(), 0u);
    EXPECT_EQ(cap.Count(ELogLevel::Error, "decoy_duck"), 1);

    // A name that reaches outside the content folder is never opened, only reported.
    TexturePtr escape = assets.GetTexture("../../etc/passwd");
    EXPECT_TRUE(escape->placeholder);
    EXPECT_EQ(cap.Count(ELogLevel::Error, "../../etc/passwd"), 1);

    // Built-in meshes need no file.
    EXPECT_TRUE(assets.GetMesh("Capsule"));
    EXPECT_EQ(cap.Count(ELogLevel::Error), 3);
}

TEST(MissingAsset, DrawnMagenta) {
    FEN_REQUIRE_GL();
    RenderAssets assets(::testing::TempDir() + "/render_missing_draw");
    LogCapture cap;
    RenderFrame frame;
    CameraView cam;
    cam.position = {0, 0, -3};
    frame.cameras.push_back(cam);
    // The frame points at meshes and materials it does not own: they live here.
    MeshPtr missingMesh = assets.GetMesh("no_such_model"), cube = assets.GetMesh("Cube");
    MaterialPtr plain = Material::Unlit("Plain", glm::vec4(1.0f));
    MaterialPtr textureless = Material::Unlit("Textured", glm::vec4(1.0f), assets.GetTexture("no_such_texture"));
    DrawItem model;
    model.mesh = missingMesh.get();
    model.material = plain.get();
    frame.items.push_back(model);
    DrawItem textured;
    textured.mesh = cube.get();
    textured.material = textureless.get();
    textured.model = glm::translate(glm::mat4(1.0f), glm::vec3(-1.5f, 0, 0));
    frame.items.push_back(textured);
    test::Image img = test::RenderToImage(frame, 120, 80);
    glm::ivec4 centre = img.At(60, 40);
    EXPECT_EQ(centre, glm::ivec4(255, 0, 255, 255));
    // The textured cube shows the placeholder's magenta checkers (left of centre; x is mirrored by nothing).
    bool magenta = false;
    for (int x = 0; x < 40 && !magenta; ++x) {
        glm::ivec4 p = img.At(x, 40);
        magenta = p.r > 200 && p.g < 40 && p.b > 200;
    }
    EXPECT_TRUE(magenta);
    EXPECT_EQ(cap.Count(ELogLevel::Error, "no_such_model"), 1);
    EXPECT_EQ(cap.Count(ELogLevel::Error, "no_such_texture"), 1);
}

} // namespace
} // namespace fen
