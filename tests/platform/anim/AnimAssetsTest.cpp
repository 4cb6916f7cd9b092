/*
 * Checks how animation controllers and clips are found by name: read from a folder, kept and
 * shared, refused for bad names, and replaced by empty ones when absent or broken. The fixture
 * gives a test its own folder and its own AnimAssets pointed at it. Tests write small JSON files
 * there and count the errors captured from the log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/anim/AnimAssets.h"
#include "platform/base/Log.h"

namespace fen {
namespace {

class AnimAssetsFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // Per process and test: several builds may run these tests at once.
        dir =
            std::filesystem::temp_directory_path() / ("fenlow-anim-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a folder left by an interrupted run could otherwise supply
        // stale files.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        assets.folder(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The stream closes at the end of the statement, so the text is on disk before the next call.
    // It creates no folders; a subfolder must exist first.
    void Write(const std::string& file, std::string_view text) { std::ofstream(dir / file) << text; }

    std::filesystem::path dir;
    AnimAssets assets;
};

TEST_F(AnimAssetsFolder, LoadsByNameOnceAndShares) {
    Write("Gun.controller.json", R"({"states": [{"name": "Idle", "clip": "idle"}]})");
    Write("idle.clip.json", R"({"length": 1, "wrap": "loop"})");
    auto a = assets.Controller("Gun");
    EXPECT_TRUE(assets.HasController("Gun"));
    EXPECT_EQ(a->layers[0].states[0].name, "Idle");
    // With the file gone, an equal pointer can only come from the copy already loaded.
    std::filesystem::remove(dir / "Gun.controller.json");
    EXPECT_EQ(assets.Controller("Gun"), a) << "loaded once";
    EXPECT_EQ(assets.Clip("idle")->wrap, EClipWrap::Loop);
}

TEST_F(AnimAssetsFolder, MissingOrBrokenAssetsAreReportedOnceByNameAndReplacedByEmptyOnes) {
    Write("Broken.controller.json", R"({"states": [{"name": 1}]})");
    LogCapture cap;
    // Three rounds over three bad names must log 3 errors, not 9. The replacements keep one layer,
    // so reading layers[0] stays valid.
    for (int i = 0; i < 3; ++i) {
        auto missing = assets.Controller("Duck");
        ASSERT_TRUE(missing);
        EXPECT_EQ(missing->name, "Duck");
        EXPECT_TRUE(missing->parameters.empty());
        EXPECT_EQ(missing->layers.size(), 1u);
        auto clip = assets.Clip("wing_flap");
        ASSERT_TRUE(clip);
        EXPECT_TRUE(clip->curves.empty());
        EXPECT_TRUE(assets.Controller("Broken")->layers[0].states.empty());
    }
    // Having handed out an empty replacement does not make the name count as existing.
    EXPECT_FALSE(assets.HasController("Duck"));
    EXPECT_EQ(cap.Count(ELogLevel::Error), 3);
    EXPECT_EQ(cap.Count(ELogLevel::Error, "Missing animation controller \"Duck\": not found"), 1);
    EXPECT_EQ(cap.Count(ELogLevel::Error, "Missing animation clip \"wing_flap\": not found"), 1);
    EXPECT_EQ(
        cap.Count(ELogLevel::Error,
                  "Broken animation controller \"Broken\" (Broken.controller.json): states[0].name: must be a string"),
        1);
}

TEST_F(AnimAssetsFolder, NamesAreNeverPaths) {
    std::filesystem::create_directories(dir / "sub");
    Write("sub/Inner.controller.json", R"({"states": [{"name": "A"}]})");
    Write("Outer.controller.json", R"({"states": [{"name": "A"}]})");
    assets.folder(dir / "sub");
    LogCapture cap;
    // "../Outer" leads to a file that does exist, so it is refused for its form and not because
    // nothing is there. Six names give six errors, and "Inner" then shows that the folder itself
    // works.
    for (const char* name : {"../Outer", "/etc/passwd", "sub\\Inner", "", ".hidden", "a/b"})
        EXPECT_FALSE(assets.HasController(name)) << name;
    EXPECT_EQ(cap.Count(ELogLevel::Error, "is not a valid asset name"), 6);
    EXPECT_TRUE(assets.HasController("Inner"));
}

TEST_F(AnimAssetsFolder, AssetsMadeInCodeComeFirst) {
    Write("Made.controller.json", R"({"states": [{"name": "FromFile"}]})");
    auto made = AnimatorController::Empty("Made");
    // A file of the same name exists, so the pointer check shows that the added controller wins
    // over it.
    assets.AddController(made);
    EXPECT_EQ(assets.Controller("Made"), made);
}

} // namespace
} // namespace fen
