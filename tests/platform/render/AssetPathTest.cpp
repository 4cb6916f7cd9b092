// Textures, models and fonts are opened by name through the same resolution as scenes: a
// symbolic link out of their folder is refused like a path in the name, and an image whose
// header asks for more than the limit is refused before it is decoded.
#include "RenderTestUtil.h"

#include "platform/base/Log.h"
#include "platform/render/ImageIO.h"
#include "platform/render/RenderAssets.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace fen {
namespace {

namespace fs = std::filesystem;

TEST(AssetPath, LinksOutOfTheContentFolderAreRefused) {
    const fs::path root = fs::path(::testing::TempDir()) / "render_links";
    fs::remove_all(root);
    for (const char* sub : {"textures", "models", "outside"})
        fs::create_directories(root / sub);
    ASSERT_TRUE(
        ImageIO::WritePng((root / "outside" / "secret.png").string(), 2, 2, std::vector<std::uint8_t>(16, 200)));
    std::ofstream(root / "outside" / "secret.obj") << "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
    fs::create_symlink(root / "outside" / "secret.png", root / "textures" / "leak.png");
    fs::create_symlink(root / "outside" / "secret.obj", root / "models" / "stolen.obj");
    fs::create_directory_symlink(root / "outside", root / "textures" / "sub");
    // A link that stays inside the folder is an ordinary name.
    ASSERT_TRUE(ImageIO::WritePng((root / "textures" / "real.png").string(), 2, 2, std::vector<std::uint8_t>(16, 90)));
    fs::create_symlink(root / "textures" / "real.png", root / "textures" / "alias.png");

    RenderAssets assets(root.string());
    LogCapture cap;
    EXPECT_TRUE(assets.GetTexture("leak")->placeholder);
    EXPECT_TRUE(assets.GetTexture("sub/secret")->placeholder);
    EXPECT_EQ(assets.GetMesh("stolen")->colors.size(),
              assets.GetMesh("stolen")->vertices.size()); // the magenta stand-in
    EXPECT_EQ(cap.Count(ELogLevel::Error, "outside the textures folder"), 2);
    EXPECT_EQ(cap.Count(ELogLevel::Error, "outside the models folder"), 1);
    EXPECT_FALSE(assets.GetTexture("alias")->placeholder);
    fs::remove_all(root);
}

TEST(AssetPath, ImagesPastTheSideLimitAreRefusedFromTheirHeader) {
    const fs::path file = fs::path(::testing::TempDir()) / "wide.png";
    for (int width : {ImageIO::kMaxImageSide, ImageIO::kMaxImageSide + 1}) {
        SCOPED_TRACE(width);
        ASSERT_TRUE(
            ImageIO::WritePng(file.string(), width, 1, std::vector<std::uint8_t>(static_cast<size_t>(width) * 4, 7)));
        TextureResult r = ImageIO::LoadImageFile(file.string(), "wide");
        EXPECT_EQ(r.ok(), width <= ImageIO::kMaxImageSide) << r.error;
        if (!r.ok()) {
            EXPECT_EQ(r.error, "wide: refused: 4097 x 1 pixels, more than 4096 on a side");
        }
    }
    fs::remove(file);
}

// Only PNG reaches the image library: a PGM header with a huge maximum value (found by the
// PNG fuzzer) crashed its PNM reader; a short or foreign file is refused by name.
TEST(AssetPath, OnlyPngImagesAreDecoded) {
    const std::string pgm = "P5 777 775 777 7777577677 4";
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"a PGM with a huge maximum value", std::vector<std::uint8_t>(pgm.begin(), pgm.end())},
        {"empty", {}},
        {"half a signature", {0x89, 'P', 'N', 'G'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextureResult r = ImageIO::DecodeImage(c.bytes, "odd");
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.error, "odd: not a PNG image");
    }
    const fs::path file = fs::path(::testing::TempDir()) / "small.png";
    ASSERT_TRUE(ImageIO::WritePng(file.string(), 2, 2, std::vector<std::uint8_t>(16, 90)));
    EXPECT_TRUE(ImageIO::LoadImageFile(file.string(), "small").ok());
    fs::remove(file);
}

// Found by fuzzing: a PNG whose chunk declares more bytes than the file holds made the
// library ask for 2 GiB before reading it. It is refused from its chunk lengths.
TEST(AssetPath, APngChunkPastTheEndIsRefusedBeforeDecoding) {
    std::ifstream in(fs::path(FENLOW_SOURCE_DIR) / "tests/regressions/png_chunk_past_the_end.png", std::ios::binary);
    ASSERT_TRUE(in);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const TextureResult r = ImageIO::DecodeImage(bytes, "odd");
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.error, "odd: not a readable image (a chunk runs past the end of the file)");
}

} // namespace
} // namespace fen
