// The report's player section as a headless run writes it: a script plays the hunt and the
// range through the input commands and asks for the report at moments along the way.
#include "app/App.h"

#include "platform/core/Resources.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

class PlayerReportTest : public ::testing::Test {
protected:
    PlayerReportTest() {
        dir = fs::temp_directory_path() / ("fenlow-player-report-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~PlayerReportTest() override {
        fen::Resources::SetContentRoot(m_Content);
        fs::remove_all(dir);
    }
    struct Moment {
        int frame = 0;
        float timeScale = 1.0f;
        nlohmann::json player;
    };
    // Runs the game headless with these script lines and options; the reports the script
    // asked for, in order.
    std::vector<Moment> Play(const std::vector<std::string>& script, std::vector<std::string> options) {
        std::ofstream(dir / "script.jsonl") << [&] {
            std::string text;
            for (const std::string& line : script)
                text += line + "\n";
            return text;
        }();
        std::vector<std::string> args = {
            "fenlow",     "--headless", "--content", std::string(FENLOW_SOURCE_DIR) + "/content",
            "--data-dir", dir.string(), "--script",  (dir / "script.jsonl").string()};
        args.insert(args.end(), options.begin(), options.end());
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        testing::internal::CaptureStdout();
        const int code = fen::app::Main(static_cast<int>(argv.size()), argv.data());
        std::istringstream out(testing::internal::GetCapturedStdout());
        EXPECT_EQ(code, 0);
        std::vector<Moment> moments;
        for (std::string line; std::getline(out, line);) {
            if (line.rfind("{\"", 0) != 0)
                continue;
            const nlohmann::json r = nlohmann::json::parse(line, nullptr, false);
            if (r.is_object() && r.contains("player"))
                moments.push_back({r["frames"].get<int>(), r["timeScale"].get<float>(), r["player"]});
        }
        return moments;
    }
    static std::string At(int frame, const std::string& command) {
        return R"({"frame": )" + std::to_string(frame) + R"(, "do": ")" + command + R"("})";
    }

    fs::path dir;

private:
    fs::path m_Content = fen::Resources::ContentRoot();
};

TEST_F(PlayerReportTest, InTheHuntTheSectionFollowsAShotTheZoomThePauseAndAReload) {
    // The pause asks for an interstitial that holds the game for its five seconds: the
    // resume waits until it has closed by itself.
    const std::vector<Moment> m =
        Play({At(30, "report"), At(36, "mouse down 0"), At(42, "mouse up 0"), At(60, "report"), At(66, "mouse down 1"),
              At(90, "report"), At(96, "mouse up 1"), At(115, "report"), At(120, "key down Escape"),
              At(123, "key up Escape"), At(130, "report"), At(460, "key down Escape"), At(463, "key up Escape"),
              At(470, "report"), At(480, "key down R"), At(483, "key up R"), At(700, "report")},
             {"--scene", "fenlow", "--area", "0", "--level", "0", "--gun", "0", "--frames", "710"});
    ASSERT_EQ(m.size(), 7u);
    for (const Moment& at : m) {
        SCOPED_TRACE("frame " + std::to_string(at.frame));
        EXPECT_EQ(at.player["weapon"], "Shotgun");
        EXPECT_EQ(at.player["health"], 100) << "nothing hurts a hunter";
        EXPECT_EQ(at.player["maxHealth"], 100);
        EXPECT_EQ(at.player["dead"], false);
    }
    struct Expect {
        int magazine, backpack;
        bool zoomed, paused;
        float timeScale;
    };
    const Expect expected[] = {
        {5, 25, false, false, 1.0f}, // a full magazine
        {4, 25, false, false, 1.0f}, // one shot
        {4, 25, true, false, 1.0f},  // the zoom held
        {4, 25, false, false, 1.0f}, // let go, and back at rest
        {4, 25, false, true, 0.0f},  // paused
        {4, 25, false, false, 1.0f}, // resumed
        {5, 24, false, false, 1.0f}, // reloaded from the backpack
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE("report " + std::to_string(i) + " at frame " + std::to_string(m[i].frame));
        EXPECT_EQ(m[i].player["magazine"], expected[i].magazine);
        EXPECT_EQ(m[i].player["backpack"], expected[i].backpack);
        EXPECT_EQ(m[i].player["zoomed"], expected[i].zoomed);
        EXPECT_EQ(m[i].player["paused"], expected[i].paused);
        EXPECT_EQ(m[i].timeScale, expected[i].timeScale);
    }
}

TEST_F(PlayerReportTest, InTheRangeTheHighDropHurtsAndThePauseAndZoomShow) {
    // The range's walk (tools/range/range_walk.jsonl), with a report every quarter second.
    std::vector<std::string> script;
    std::ifstream walk(fs::path(FENLOW_SOURCE_DIR) / "tools" / "range" / "range_walk.jsonl");
    for (std::string line; std::getline(walk, line);)
        if (!line.empty())
            script.push_back(line);
    for (int frame = 15; frame <= 19 * 60; frame += 15)
        script.push_back(At(frame, "report"));
    // After the walk: a pause and the resume, then a zoomed shot and the zoom let go once the
    // shot's clip has played (a release during the clip is not seen by the ironsight).
    for (const std::string& line :
         {At(1150, "key down Escape"), At(1152, "key up Escape"), At(1160, "report"), At(1170, "key down Escape"),
          At(1172, "key up Escape"), At(1180, "report"), At(1190, "mouse down 1"), At(1220, "report"),
          At(1222, "mouse down 0"), At(1226, "mouse up 0"), At(1270, "mouse up 1"), At(1300, "report")})
        script.push_back(line);
    const std::vector<Moment> m = Play(script, {"--scene", "Scene", "--frames", "1310"});
    ASSERT_GT(m.size(), 10u);
    // Health: whole until the drop off the tower, lower after it, never back up, never dead;
    // the pain screen clear before the landing, full red at the first report after it.
    int health = 100, drops = 0;
    for (const Moment& at : m) {
        SCOPED_TRACE("frame " + std::to_string(at.frame));
        const int now = at.player["health"].get<int>();
        EXPECT_LE(now, health);
        if (drops == 0) {
            EXPECT_EQ(at.player["painScreen"].get<float>(), now < health ? 1.0f : 0.0f);
        }
        drops += now < health;
        health = now;
        EXPECT_EQ(at.player["hudShown"], !at.player["paused"].get<bool>());
        EXPECT_EQ(at.player["dead"], false);
        EXPECT_EQ(at.player["maxHealth"], 100);
    }
    EXPECT_EQ(drops, 1) << "one painful landing";
    EXPECT_LT(health, 100);
    EXPECT_GT(health, 0);
    // The pause after the walk and the resume; the gun in hand (the walk ends with the shotgun
    // of the range's pickup) zoomed while the button is held, and the shot it fired gone from
    // the magazine once let go.
    const Moment& paused = m[m.size() - 4];
    const Moment& resumed = m[m.size() - 3];
    const Moment& zoomed = m[m.size() - 2];
    const Moment& after = m.back();
    EXPECT_EQ(paused.player["paused"], true);
    EXPECT_EQ(paused.timeScale, 0.0f);
    EXPECT_EQ(resumed.player["paused"], false);
    EXPECT_EQ(resumed.timeScale, 1.0f);
    EXPECT_EQ(zoomed.player["zoomed"], true);
    EXPECT_EQ(zoomed.player["scope"], zoomed.player["weapon"] == "Rifle") << "only the rifle has a scope";
    EXPECT_EQ(after.player["zoomed"], false);
    EXPECT_EQ(after.player["zooming"], false);
    EXPECT_EQ(after.player["scope"], false);
    EXPECT_EQ(after.player["magazine"].get<int>(), zoomed.player["magazine"].get<int>() - 1);
}

} // namespace
