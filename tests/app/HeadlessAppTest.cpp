#include "app/App.h"

#include "platform/base/Log.h"
#include "platform/render/HeadlessGlContext.h"
#include "platform/core/Resources.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define FEN_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FEN_LEAK_CHECKED 1
#endif
#endif
#ifdef FEN_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

namespace {

namespace fs = std::filesystem;

class HeadlessAppTest : public ::testing::Test {
protected:
    HeadlessAppTest() {
        dir = fs::temp_directory_path() / ("fenlow-app-test-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    // --content changes the process's content root: the next run starts from the shipped one.
    ~HeadlessAppTest() override {
        fen::Resources::SetContentRoot(m_Content);
        fs::remove_all(dir);
    }

    int Run(std::vector<std::string> args) {
        args.insert(args.begin(), "fenlow");
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        return fen::app::Main(static_cast<int>(argv.size()), argv.data());
    }
    nlohmann::json Report() {
        std::ifstream in(dir / "report.json");
        std::stringstream s;
        s << in.rdbuf();
        return nlohmann::json::parse(s.str(), nullptr, false);
    }
    std::string Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }

    fs::path dir;

private:
    fs::path m_Content = fen::Resources::ContentRoot();
};

TEST_F(HeadlessAppTest, DemoSceneRunsAndReports) {
    fen::Log::ClearReport();
    std::string script = Write("s.jsonl", "{\"frame\": 1, \"do\": \"prefs set Greeting hello\"}\n"
                                          "{\"at\": 1.0, \"do\": \"timescale 0.5\"}\n");
    int code = Run({"--headless", "--scene", "Demo", "--frames", "120", "--data-dir", dir.string(), "--script", script,
                    "--seed", "42", "--report", (dir / "report.json").string()});
    EXPECT_EQ(code, 0);
    nlohmann::json r = Report();
    ASSERT_FALSE(r.is_discarded());
    EXPECT_EQ(r["scene"], "Demo");
    EXPECT_EQ(r["frames"], 120);
    EXPECT_FLOAT_EQ(r["timeScale"].get<float>(), 0.5f);
    EXPECT_EQ(r["seed"], 42);
    // One second at full speed, one at half: 1.5 s of game time.
    EXPECT_NEAR(r["time"].get<double>(), 1.5, 0.02);
    EXPECT_NEAR(r["realTime"].get<double>(), 2.0, 1e-6);
    EXPECT_EQ(r["settings"]["Greeting"], "hello");
    EXPECT_EQ(r["settings"]["DemoDelayedCalls"], 1);
    EXPECT_TRUE(r.contains("log") && r["log"].is_array());
    EXPECT_TRUE(r["game"].is_object());
    // The settings were stored in the data folder and survive the run.
    EXPECT_TRUE(fs::exists(dir / "settings.db"));
}

struct BadRun {
    const char* name;
    std::vector<std::string> args;
    int code;
};

TEST_F(HeadlessAppTest, BadInputGivesAClearErrorAndNonZeroExit) {
    std::string badScript = Write("bad.jsonl", "{\"at\": 0, \"do\": \"timescale 1\"}\nnot json\n");
    std::string unknownCommand = Write("unknown.jsonl", "{\"frame\": 1, \"do\": \"frobnicate\"}\n");
    std::string badScene = Write("scenes/../broken.json", "{\"objects\": [");
    fs::create_directories(dir / "content" / "scenes");
    std::ofstream(dir / "content" / "scenes" / "broken.json") << "{\"objects\": [";
    std::vector<BadRun> cases = {
        {"unknown option", {"--headless", "--no-such-option"}, 2},
        {"malformed script", {"--headless", "--scene", "Demo", "--frames", "2", "--script", badScript}, 2},
        {"unknown console command", {"--headless", "--scene", "Demo", "--frames", "3", "--script", unknownCommand}, 3},
        {"truncated scene",
         {"--headless", "--content", (dir / "content").string(), "--scene", "broken", "--frames", "1"},
         1},
        {"missing scene", {"--headless", "--scene", "NoSuchScene", "--frames", "1"}, 1},
        {"scene name as a path", {"--headless", "--scene", "../resources/GameSettings", "--frames", "1"}, 1},
        {"frame time nan", {"--headless", "--scene", "Demo", "--frames", "1", "--dt", "nan"}, 2},
        {"frame time 1e30", {"--headless", "--scene", "Demo", "--frames", "1", "--dt", "1e30"}, 2},
        {"frame time above a second", {"--headless", "--scene", "Demo", "--frames", "1", "--dt", "1.5"}, 2},
        {"frame time zero", {"--headless", "--scene", "Demo", "--frames", "1", "--dt", "0"}, 2},
        {"run length nan", {"--headless", "--scene", "Demo", "--seconds", "nan"}, 2},
        {"run length inf", {"--headless", "--scene", "Demo", "--seconds", "inf"}, 2},
        {"script is a folder", {"--headless", "--scene", "Demo", "--frames", "1", "--script", dir.string()}, 2},
    };
    for (const BadRun& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = c.args;
        args.push_back("--data-dir");
        args.push_back(dir.string());
        fen::LogCapture cap;
        EXPECT_EQ(Run(args), c.code);
        fen::Resources::SetContentRoot(FENLOW_SOURCE_DIR "/content");
    }
}

// A run whose progress cannot reach the disk must not look like a good one.
TEST_F(HeadlessAppTest, UnwritableStoredSettingsEndTheRunWithANonZeroExit) {
    Write("plainfile", "x");
    const std::string cases[] = {(dir / "plainfile" / "data").string(), (dir / "plainfile").string()};
    for (const std::string& data : cases) {
        SCOPED_TRACE(data);
        fen::LogCapture cap;
        ::testing::internal::CaptureStderr();
        int code = Run({"--headless", "--scene", "Demo", "--frames", "2", "--data-dir", data});
        std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 4);
        EXPECT_NE(err.find("Progress of this run was not saved"), std::string::npos) << err;
    }
}

// Menu choices past the content's are one error each, the hunt starting as it can. The
// choices are process-wide, so every run gives all three.
TEST_F(HeadlessAppTest, ChoicesPastTheContentAreErrors) {
    struct Case {
        const char *area, *level, *gun;
        const char* error; // empty: none
    } cases[] = {
        {"0", "0", "999", "Selected gun 999 is past the 3 guns of the menu"},
        {"99", "0", "0", "Selected area 99 is past the"},
        {"0", "99", "0", "Selected level 99 is past the"},
        {"0", "0", "2", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.area) + " " + c.level + " " + c.gun);
        fen::LogCapture cap;
        EXPECT_EQ(Run({"--headless", "--scene", "fenlow", "--frames", "2", "--area", c.area, "--level", c.level,
                       "--gun", c.gun, "--data-dir", dir.string()}),
                  0);
        if (*c.error) {
            EXPECT_TRUE(cap.Contains(fen::ELogLevel::Error, c.error));
        } else {
            EXPECT_EQ(cap.Count(fen::ELogLevel::Error), 0);
        }
    }
}

// Why this machine cannot draw offscreen, empty when it can.
std::string NoOffscreenGl() {
    fen::HeadlessGlContext probe;
    std::string error;
    return probe.Create(error) ? std::string() : "context: " + error;
}

// A headless screenshot is as large as --width and --height ask, the default size
// otherwise; each case reads the PNG's own header.
TEST_F(HeadlessAppTest, ScreenshotTakesTheSizeAskedFor) {
#ifdef FEN_LEAK_CHECKED
    // Mesa's software GL driver keeps allocations from libraries it unloads, which the leak
    // checker cannot attribute (the render tests run without it for the same reason).
    __lsan::ScopedDisabler driverAllocations;
#endif
    if (const std::string why = NoOffscreenGl(); !why.empty())
        GTEST_SKIP() << "no offscreen OpenGL: " << why;
    struct Case {
        const char* name;
        std::vector<std::string> size;
        std::uint32_t width, height;
    };
    const Case cases[] = {
        {"asked 320x200", {"--width", "320", "--height", "200"}, 320, 200},
        {"width only: 400x720", {"--width", "400"}, 400, 720},
        {"nothing asked: 1280x720", {}, 1280, 720},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string png = (dir / "shot.png").string();
        fs::remove(png);
        // The shipped content, whatever root an earlier test left behind.
        std::vector<std::string> args = {"--headless",   "--content",  std::string(FENLOW_SOURCE_DIR) + "/content",
                                         "--scene",      "Demo",       "--frames",
                                         "20",           "--data-dir", dir.string(),
                                         "--screenshot", png,          "--at-frame",
                                         "10",           "--report",   (dir / "report.json").string()};
        args.insert(args.end(), c.size.begin(), c.size.end());
        ASSERT_EQ(Run(args), 0);
        std::ifstream in(png, std::ios::binary);
        std::vector<unsigned char> head(24);
        ASSERT_TRUE(in.read(reinterpret_cast<char*>(head.data()), 24));
        const auto be32 = [&](int at) {
            return std::uint32_t(head[at]) << 24 | std::uint32_t(head[at + 1]) << 16 |
                   std::uint32_t(head[at + 2]) << 8 | head[at + 3];
        };
        EXPECT_EQ(be32(16), c.width);
        EXPECT_EQ(be32(20), c.height);
        // The UI is laid out for the picture, not for a default screen stretched over it.
        std::ifstream reportFile(dir / "report.json");
        const nlohmann::json report = nlohmann::json::parse(reportFile, nullptr, false);
        ASSERT_FALSE(report.is_discarded());
        EXPECT_EQ(report["render"]["uiWidth"].get<float>(), static_cast<float>(c.width));
        EXPECT_EQ(report["render"]["uiHeight"].get<float>(), static_cast<float>(c.height));
    }
}

// A headless screenshot run draws only the frame it saves, unless a frame rate is to be
// measured: --draw-every-frame draws them all (the web build's frame-rate comparison counts
// on it). The report's render section says how many were drawn.
TEST_F(HeadlessAppTest, DrawEveryFrameDrawsEveryFrameOfAScreenshotRun) {
#ifdef FEN_LEAK_CHECKED
    __lsan::ScopedDisabler driverAllocations; // Mesa's, as above
#endif
    if (const std::string why = NoOffscreenGl(); !why.empty())
        GTEST_SKIP() << "no offscreen OpenGL: " << why;
    struct Case {
        const char* name;
        std::vector<std::string> extra;
        bool everyFrame;
    };
    const Case cases[] = {
        {"the saved frame only", {}, false},
        {"every frame", {"--draw-every-frame"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {"--headless",
                                         "--content",
                                         std::string(FENLOW_SOURCE_DIR) + "/content",
                                         "--scene",
                                         "Demo",
                                         "--frames",
                                         "12",
                                         "--data-dir",
                                         dir.string(),
                                         "--screenshot",
                                         (dir / "shot.png").string(),
                                         "--width",
                                         "160",
                                         "--height",
                                         "90",
                                         "--report",
                                         (dir / "report.json").string()};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        ASSERT_EQ(Run(args), 0);
        const nlohmann::json report = Report();
        ASSERT_TRUE(report.contains("render")) << report.dump();
        EXPECT_EQ(report["render"]["framesDrawn"].get<long>(), c.everyFrame ? report["frames"].get<long>() : 1L);
        EXPECT_EQ(report["render"]["width"], 160);
    }
}

} // namespace

namespace {

class AutoplayAppTest : public HeadlessAppTest {
protected:
    nlohmann::json Play(const std::vector<std::string>& extra, const std::string& name = "report.json") {
        std::vector<std::string> args = {"--headless", "--autoplay",
                                         "--data-dir", (dir / name).string() + ".data",
                                         "--report",   (dir / name).string()};
        args.insert(args.end(), extra.begin(), extra.end());
        EXPECT_EQ(Run(args), 0);
        std::ifstream in(dir / name);
        std::stringstream s;
        s << in.rdbuf();
        return nlohmann::json::parse(s.str(), nullptr, false);
    }
};

// A failure found by a long run must replay exactly from its seed.
TEST_F(AutoplayAppTest, SameSeedGivesTheSameReport) {
    const std::vector<std::string> args = {"--seed", "21", "--levels", "2", "--autoplay-skill", "0.5"};
    nlohmann::json a = Play(args, "a.json"), b = Play(args, "b.json");
    ASSERT_FALSE(a.is_discarded());
    ASSERT_FALSE(b.is_discarded());
    EXPECT_EQ(a["autoplay"]["levelsPlayed"], 2);
    EXPECT_GT(a["autoplay"]["shots"].get<int>(), 0);
    for (const char* key : {"autoplay", "game", "frames", "time", "settings"})
        EXPECT_EQ(a[key], b[key]) << key;
}

// From the splash screen through the menu's buttons into each area's first level, and won.
TEST_F(AutoplayAppTest, WinsEachAreasFirstLevelThroughTheMenu) {
    for (int area = 0; area < 3; ++area) {
        SCOPED_TRACE(area);
        nlohmann::json r = Play({"--seed", "3", "--area", std::to_string(area), "--level", "0", "--gun", "0"},
                                "area" + std::to_string(area) + ".json");
        ASSERT_FALSE(r.is_discarded());
        const nlohmann::json& levels = r["autoplay"]["levels"];
        ASSERT_EQ(levels.size(), 1u);
        EXPECT_EQ(levels[0]["area"], area);
        EXPECT_EQ(levels[0]["result"], "win");
        EXPECT_EQ(r["game"]["state"], "WIN");
        EXPECT_GT(r["autoplay"]["coinsEarned"].get<int>(), 0);
    }
}

// The hunter plays through each device's own input: the mouse captures the cursor with a
// click, a gamepad's trigger and a finger on the on-screen fire button are read through the
// input actions' axes, and each must still bring down the ducks and win.
TEST_F(AutoplayAppTest, WinsThroughEachInputDevice) {
    for (const char* device : {"mouse", "gamepad", "touch"}) {
        SCOPED_TRACE(device);
        nlohmann::json r = Play({"--seed", "5", "--scene", "fenlow", "--area", "0", "--level", "0", "--gun", "1",
                                 "--levels", "1", "--autoplay-input", device},
                                std::string(device) + ".json");
        ASSERT_FALSE(r.is_discarded());
        const nlohmann::json& a = r["autoplay"];
        EXPECT_EQ(a["input"], device);
        ASSERT_EQ(a["levels"].size(), 1u);
        EXPECT_EQ(a["levels"][0]["result"], "win");
        EXPECT_GT(a["hits"].get<int>(), 0);
        EXPECT_EQ(a["captureClicks"].get<int>() > 0, std::string(device) == "mouse");
    }
}

// A beginner misses far more than a sure shot. With the rifle: one bullet a shot, so whether a
// shot hits is the hunter's aim, not a pellet cloud's luck at range. The gun is named because a
// run straight into the hunt keeps the menu's last choice, which earlier runs of this process set.
TEST_F(AutoplayAppTest, SkillSetsHowOftenShotsMiss) {
    const std::vector<std::string> level = {"--seed",  "4", "--scene", "fenlow", "--area",   "0",
                                            "--level", "4", "--gun",   "1",      "--levels", "1"};
    std::vector<std::string> weak = level, sure = level;
    weak.insert(weak.end(), {"--autoplay-skill", "0.1"});
    sure.insert(sure.end(), {"--autoplay-skill", "1"});
    const double low = Play(weak, "weak.json")["autoplay"]["accuracy"].get<double>();
    const double high = Play(sure, "sure.json")["autoplay"]["accuracy"].get<double>();
    EXPECT_LT(low, 0.5);
    EXPECT_GT(high, 0.8);
}

// A quick hunter pulls three times while the rifle works its bolt. Taken for a dry
// magazine, each wait was a reload (the clip plays for seconds) with the magazine nearly
// full: 21 reloads for 9 shots here, and the strong hunter slower than the middling one.
TEST_F(AutoplayAppTest, AQuickHunterDoesNotReloadACyclingRifle) {
    nlohmann::json r = Play({"--seed", "4", "--scene", "fenlow", "--area", "0", "--level", "4", "--gun", "1",
                             "--levels", "1", "--autoplay-skill", "0.9"},
                            "quick.json");
    ASSERT_FALSE(r.is_discarded());
    const nlohmann::json& a = r["autoplay"];
    const int shots = a["shots"].get<int>(), reloads = a["reloads"].get<int>();
    ASSERT_GT(shots, 0);
    // The five-round magazine wants one reload in five shots, and the lulls a top-up each.
    EXPECT_LE(2 * reloads, shots + 2) << reloads << " reloads for " << shots << " shots";
    EXPECT_EQ(a["levels"][0]["result"], "win");
}

} // namespace
