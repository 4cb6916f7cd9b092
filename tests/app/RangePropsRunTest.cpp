// The range's props played headless by their script (tools/range/range_props.jsonl): every
// kind of pickup taken, the security camera shot down, crates struck with the knife, the
// supply crate's ammunition, a bottle, the barrel and a grenade, each seen in the report's
// props section at moments along the way.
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

class RangePropsRunTest : public ::testing::Test {
protected:
    RangePropsRunTest() {
        dir = fs::temp_directory_path() / ("fenlow-range-props-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~RangePropsRunTest() override {
        fen::Resources::SetContentRoot(m_Content);
        fs::remove_all(dir);
    }
    struct Moment {
        float time = 0.0f;
        nlohmann::json props;
        nlohmann::json player;
    };
    // The range's props script with a report at each of these moments (seconds); the
    // reports in order, and the exit code.
    std::vector<Moment> Play(const std::vector<float>& reportsAt, float seconds) {
        std::ifstream in(fs::path(FENLOW_SOURCE_DIR) / "tools" / "range" / "range_props.jsonl");
        std::ofstream script(dir / "script.jsonl");
        for (std::string line; std::getline(in, line);)
            if (!line.empty())
                script << line << "\n";
        for (float at : reportsAt)
            script << R"({"at": )" << at << R"(, "do": "report"})"
                   << "\n";
        script.close();
        std::vector<std::string> args = {"fenlow",     "--headless",
                                         "--content",  std::string(FENLOW_SOURCE_DIR) + "/content",
                                         "--data-dir", dir.string(),
                                         "--script",   (dir / "script.jsonl").string(),
                                         "--scene",    "Scene",
                                         "--seed",     "1",
                                         "--seconds",  std::to_string(seconds)};
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        testing::internal::CaptureStdout();
        exitCode = fen::app::Main(static_cast<int>(argv.size()), argv.data());
        const std::string out = testing::internal::GetCapturedStdout();
        std::vector<Moment> moments;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("{\"", 0) != 0)
                continue;
            const nlohmann::json r = nlohmann::json::parse(line, nullptr, false);
            if (r.is_object() && r.contains("props"))
                moments.push_back({r["time"].get<float>(), r["props"], r["player"]});
        }
        return moments;
    }

    fs::path dir;
    int exitCode = -1;

private:
    fs::path m_Content = fen::Resources::ContentRoot();
};

TEST_F(RangePropsRunTest, TheScriptTakesEveryPickupBreaksTheCratesStrikesWithTheKnifeAndDownsTheCamera) {
    const std::vector<Moment> m = Play({3.9f, 11.3f, 13.0f, 15.4f, 19.5f, 21.7f, 29.0f}, 29.5f);
    EXPECT_EQ(exitCode, 0) << "a script command that fails (an object not there) ends the run with 3";
    ASSERT_EQ(m.size(), 7u);
    const auto taken = [&](std::size_t i, const char* kind) { return m[i].props["pickupsTaken"][kind].get<int>(); };

    // The pickup row: the knife, two boxes of ammunition, the rifle (already carried: its
    // cartridges) and the grenades.
    const nlohmann::json& row = m[0].props["pickupsByName"];
    for (const char* name : {"KnifePickup", "ShellsBox", "RifleAmmo", "RiflePickup", "GrenadeStack"})
        EXPECT_EQ(row.value(name, 0), 1) << name;
    EXPECT_EQ(taken(0, "melee"), 1);
    EXPECT_EQ(taken(0, "firearms"), 1);
    EXPECT_EQ(taken(0, "ammo"), 2);
    EXPECT_EQ(taken(0, "thrown"), 1);
    EXPECT_EQ(taken(0, "health"), 0);

    // Six metres from the camera: it shoots the player until the rifle brings it down.
    EXPECT_EQ(m[1].props["cameraExplosions"], 1);
    EXPECT_LT(m[1].player["health"].get<int>(), m[0].player["health"].get<int>()) << "the camera's gun hit";
    EXPECT_FALSE(m[1].player["dead"].get<bool>());
    // The health pack mends what it can.
    EXPECT_EQ(taken(2, "health"), 1);
    EXPECT_EQ(m[2].player["health"].get<int>(), std::min(100, m[1].player["health"].get<int>() + 25));
    EXPECT_EQ(m[2].player["weapon"], "Knife");

    // The knife breaks the first crate (45 against its 30), then the supply crate, whose box
    // of shells is taken.
    EXPECT_EQ(m[3].props["meleeStrikes"].value("Crate1", 0), 1);
    EXPECT_EQ(m[3].props["debrisSpawned"].value("CrateDebris", 0), 1);
    EXPECT_EQ(m[4].props["meleeStrikes"].value("SupplyCrate", 0), 1);
    EXPECT_EQ(m[4].props["debrisSpawned"].value("CrateDebris", 0), 2);
    EXPECT_EQ(m[4].props["pickupsByName"].value("AmmoDrop", 0), 1);
    EXPECT_EQ(taken(4, "ammo"), 3);

    // The shotgun breaks a bottle on the table, then the barrel goes up; the grenade, which
    // goes off where it lands, takes the second crate (and often the one stacked on it).
    EXPECT_EQ(m[5].props["debrisSpawned"].value("BottleDebris", 0), 1);
    EXPECT_EQ(m[5].player["weapon"], "Shotgun");
    const nlohmann::json& debris = m[6].props["debrisSpawned"];
    EXPECT_EQ(debris.value("BarrelDebris", 0), 1);
    EXPECT_GE(debris.value("CrateDebris", 0), 3);
    EXPECT_EQ(m[6].player["weapon"], "Grenade");
    EXPECT_FALSE(m[6].player["dead"].get<bool>());
}

} // namespace
