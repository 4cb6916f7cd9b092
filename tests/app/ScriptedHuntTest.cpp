// A scripted headless hunt with each of the menu's guns, played through the input commands
// as tools/weapons/hunt_with_gun.jsonl plays it: turn to a duck, pull the trigger, again,
// until the level's target is down and the level is won.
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

class ScriptedHuntTest : public ::testing::Test {
protected:
    ScriptedHuntTest() {
        dir = fs::temp_directory_path() / ("fenlow-scripted-hunt-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~ScriptedHuntTest() override {
        fen::Resources::SetContentRoot(m_Content);
        fs::remove_all(dir);
    }
    struct Run {
        int code = -1;
        nlohmann::json first, last;
    };
    // The first level with this gun: `pulls` times an aim at the first live duck and a pull,
    // 1.2 s apart from 0.5 s (a drawn gun fires from about 0.4 s); the game's report before
    // the first shot and at the end.
    Run Hunt(int gun, int pulls) {
        std::ofstream script(dir / "script.jsonl");
        script << R"({"at": 0.3, "do": "report"})"
               << "\n";
        for (int i = 0; i < pulls; ++i) {
            const double at = 0.5 + 1.2 * i;
            script << R"({"at": )" << at << R"(, "do": "hunt aim 0"})"
                   << "\n"
                   << R"({"at": )" << at + 0.02 << R"(, "do": "mouse down 0"})"
                   << "\n"
                   << R"({"at": )" << at + 0.1 << R"(, "do": "mouse up 0"})"
                   << "\n";
        }
        script << R"({"at": )" << 0.5 + 1.2 * pulls + 0.5 << R"(, "do": "report"})"
               << "\n";
        script.close();
        std::vector<std::string> args = {
            "fenlow",     "--headless", "--content", std::string(FENLOW_SOURCE_DIR) + "/content",
            "--data-dir", dir.string(), "--script",  (dir / "script.jsonl").string(),
            "--scene",    "fenlow",     "--area",    "0",
            "--level",    "0",          "--gun",     std::to_string(gun),
            "--seed",     "7",          "--seconds", std::to_string(0.5 + 1.2 * pulls + 0.6)};
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        testing::internal::CaptureStdout();
        Run run;
        run.code = fen::app::Main(static_cast<int>(argv.size()), argv.data());
        std::istringstream out(testing::internal::GetCapturedStdout());
        std::vector<nlohmann::json> reports;
        for (std::string line; std::getline(out, line);) {
            if (line.rfind("{\"", 0) != 0)
                continue;
            const nlohmann::json r = nlohmann::json::parse(line, nullptr, false);
            if (r.is_object() && r.contains("game"))
                reports.push_back(r["game"]);
        }
        if (reports.size() == 2) {
            run.first = reports.front();
            run.last = reports.back();
        }
        return run;
    }

    fs::path dir;

private:
    fs::path m_Content = fen::Resources::ContentRoot();
};

TEST_F(ScriptedHuntTest, EachGunAimsShootsAndWinsTheFirstLevel) {
    struct Case {
        int gun;
        const char* name;
    };
    const Case cases[] = {{0, "Shotgun"}, {1, "Rifle"}, {2, "Double barrel"}};
    constexpr int kMostPulls = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One more pull each time until the level is won: a pull past the win would have no
        // duck to aim at.
        Run run;
        int pulls = 1;
        for (; pulls <= kMostPulls; ++pulls) {
            run = Hunt(c.gun, pulls);
            ASSERT_EQ(run.code, 0) << pulls << " pulls";
            ASSERT_TRUE(run.last.is_object()) << "two reports";
            if (run.last["state"] == "WIN")
                break;
        }
        ASSERT_LE(pulls, kMostPulls) << "not won";
        const nlohmann::json& before = run.first["hunter"];
        const nlohmann::json& after = run.last["hunter"];
        EXPECT_EQ(before["weapon"], c.name);
        EXPECT_EQ(after["weapon"], c.name);
        EXPECT_EQ(before["shots"], 0);
        // A pull while the bolt is worked or the gun reloads fires nothing.
        const int shots = after["shots"].get<int>();
        EXPECT_GE(shots, 1);
        EXPECT_LE(shots, pulls);
        EXPECT_GE(after["hits"].get<int>(), run.last["target"].get<int>()) << "a kill takes a hit";
        EXPECT_EQ(run.last["kills"], run.last["target"]);
        EXPECT_EQ(run.last["liveDucks"], 0);
        // A shot takes one round, from the magazine or, once it is reloaded, the backpack.
        EXPECT_EQ(after["magazine"].get<int>() + after["reserve"].get<int>(),
                  before["magazine"].get<int>() + before["reserve"].get<int>() - shots);
        EXPECT_GT(before["reserve"].get<int>(), 0) << "the backpack has the gun's ammunition";
        std::printf("%s: %d pulls, %d shots, %d hits, magazine %d, backpack %d, %d / %d ducks\n", c.name, pulls, shots,
                    after["hits"].get<int>(), after["magazine"].get<int>(), after["reserve"].get<int>(),
                    run.last["kills"].get<int>(), run.last["target"].get<int>());
    }
}

} // namespace
