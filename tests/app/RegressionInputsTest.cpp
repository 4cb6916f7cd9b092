// Inputs that once crashed or corrupted the game, each run the way it was found (as a scene of
// a content copy, in place of a hunt's asset, as a script): every one ends with a clear error
// line or the sound result, and the exit code a bad input gets.
#include "app/App.h"

#include "platform/base/Log.h"
#include "platform/core/Event.h"
#include "platform/core/Reflect.h"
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

// The shipped content is only ever copied from: broken files from the regressions folder are laid
// over a test's own copy of it.
const fs::path kRegressions = fs::path(FENLOW_SOURCE_DIR) / "tests" / "regressions";
const fs::path kContent = fs::path(FENLOW_SOURCE_DIR) / "content";

// The test component the loader regressions were found with: a field of each number kind and an event.
class Probe : public fen::Behaviour {
public:
    int i = 0;
    float f = 0.0f;
    fen::Event onEvent;
    void Ping() {}
    static void Reflect(fen::TypeBuilder<Probe>& t) {
        t.Field("i", &Probe::i).Field("f", &Probe::f).Field("onEvent", &Probe::onEvent);
        t.Method("Ping", &Probe::Ping);
    }
};

// Gives each test its own folder holding a full copy of the content. A test breaks that copy with
// Place, then calls Run, which plays the game inside this process and leaves its logged errors in
// errors and its results in report.json for Logged and Report to read. The content root and the
// resource cache are process-wide, so both are put back for whatever test runs next.
class RegressionInputsTest : public ::testing::Test {
protected:
    RegressionInputsTest() {
        dir = fs::temp_directory_path() / ("fenlow-regressions-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an earlier process with the same id would make the copy below throw, as
        // it does not overwrite existing files.
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy(kContent, dir / "content", fs::copy_options::recursive);
        fen::Types::Register<Probe>("Probe");
    }
    ~RegressionInputsTest() override {
        // The root moves back before the folder goes, so the process never points at deleted
        // content.
        fen::Resources::SetContentRoot(kContent);
        fen::Resources::ClearCache();
        fs::remove_all(dir);
    }

    // Runs the game headless on the content copy; the errors it logged are in errors.
    int Run(std::vector<std::string> args) {
        // These go in front of the test's own arguments, and must be in place before argv is
        // filled: its pointers lead into the strings of args, which a later insertion could move.
        args.insert(args.begin(), {"fenlow", "--headless", "--content", (dir / "content").string(), "--data-dir",
                                   (dir / "data").string(), "--report", (dir / "report.json").string()});
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        fen::LogCapture cap;
        // Runs of one test swap different files in under the same name, so an asset cached by the
        // previous run would hide the new one.
        fen::Resources::ClearCache();
        fen::Log::ClearReport();
        const int code = fen::app::Main(static_cast<int>(argv.size()), argv.data());
        // Replaced by each run, not added to, so Logged speaks of the latest run only.
        errors = cap.Texts(fen::ELogLevel::Error);
        fen::Resources::SetContentRoot(kContent);
        return code;
    }
    bool Logged(const std::string& fragment) const {
        for (const std::string& e : errors)
            if (e.find(fragment) != std::string::npos)
                return true;
        return false;
    }
    // Overwrites a file of the same name; the target's folder must already exist in the copy, as
    // copy_file creates none.
    void Place(const std::string& regression, const fs::path& inContent) {
        fs::copy_file(kRegressions / regression, dir / "content" / inContent, fs::copy_options::overwrite_existing);
    }
    // A missing or malformed report comes back as a discarded value instead of an exception.
    nlohmann::json Report() {
        std::ifstream in(dir / "report.json");
        std::stringstream s;
        s << in.rdbuf();
        return nlohmann::json::parse(s.str(), nullptr, false);
    }

    fs::path dir;
    std::vector<std::string> errors;
};

TEST_F(RegressionInputsTest, ScenesWithWrongTypesOrHugeNumbersAreRefusedWithTheField) {
    struct Case {
        const char* file;
        const char* error;
    } cases[] = {
        {"scene_listener_comp_int_game.json",
         "x.json: /b: Button.onClick: a listener's \"component\" must be a type name"},
        {"scene_listener_dynamic_str_game.json",
         "x.json: /b: Button.onClick: a listener's \"dynamic\" must be true or false"},
        {"scene_listener_component_int.json",
         "x.json: /a: Probe.onEvent: a listener's \"component\" must be a type name"},
        {"scene_int_1e300.json", "x.json: /a: Probe.i: expected an integer from -2147483648 to 2147483647"},
        {"scene_enum_1e300.json", "x.json: /a: Camera.clearFlags: expected an enum value"},
        {"x_types5.json", "x.json: /a: Camera.clearFlags: expected an enum value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Every case becomes the scene "x", which is why the expected errors start with x.json and
        // not with the regression's own file name.
        Place(c.file, "scenes/x.json");
        EXPECT_EQ(Run({"--scene", "x", "--frames", "2"}), 1);
        // Stops the test when nothing was logged, since errors.front() below needs at least one
        // entry.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_TRUE(Logged(c.error)) << errors.front();
    }
}

TEST_F(RegressionInputsTest, ASceneNested20000DeepIsRefused) {
    // Each step adds an object and an array, so with the outer pair the document is 40002 levels
    // deep: valid JSON, but far past the limit of 1024.
    std::string open, close;
    for (int i = 0; i < 20000; ++i) {
        open += R"({"name": "n", "children": [)";
        close += "]}";
    }
    std::ofstream(dir / "content" / "scenes" / "x.json") << R"({"objects": [)" << open << close << "]}";
    EXPECT_EQ(Run({"--scene", "x", "--frames", "2"}), 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(Logged("x.json: nested deeper than 1024 levels")) << errors.front();
}

// A broken asset of a hunt is reported once and stood in for; the hunt still runs.
TEST_F(RegressionInputsTest, AWrongTypedTerrainOrMaterialIsOneErrorAndTheHuntRuns) {
    struct Case {
        const char* file;
        const char* place;
        const char* error;
    } cases[] = {
        {"terrain_layer_name_int.json", "terrains/fenlow_marsh.json",
         "fenlow_marsh.json: /: layers[0].name: expected a string"},
        {"material_types_hunt_bark.json", "materials/hunt_bark.json", "hunt_bark.json: /: color: expected a colour"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path shipped = kContent / c.place;
        Place(c.file, c.place);
        EXPECT_EQ(Run({"--scene", "fenlow", "--area", "0", "--level", "0", "--frames", "30"}), 0);
        EXPECT_TRUE(Logged(c.error));
        EXPECT_EQ(Report()["game"]["state"], "PLAYING");
        // Puts the shipped asset back so that the next case runs with only its own file broken.
        fs::copy_file(shipped, dir / "content" / c.place, fs::copy_options::overwrite_existing);
    }
}

TEST_F(RegressionInputsTest, ScriptsThatBrokeTheConsoleOrTheStoredProgress) {
    // The exit code tells the failures apart: 2 for a script line that is not JSON, 3 for a
    // well-formed line whose command refuses its argument. The coins case must stay last, because
    // the report read after the loop is that of the last run.
    struct Case {
        const char* file;
        int code;
        const char* error; // empty: none
    } cases[] = {
        {"console_report_invalid_utf8.crash", 2, "console_report_invalid_utf8.crash:8: malformed JSON"},
        {"console_heap_overflow_stateful.crash", 2, "console_heap_overflow_stateful.crash:1: malformed JSON"},
        {"ts_maxfloat.jsonl", 3, "timescale 3.4e38: usage: timescale X (a number from 0 to 100)"},
        {"coins_overflow.jsonl", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Stored progress outlives a run, so without this the coins of one case would carry into
        // the next.
        fs::remove_all(dir / "data");
        EXPECT_EQ(Run({"--scene", "fenlow", "--area", "0", "--level", "0", "--seconds", "3", "--script",
                       (kRegressions / c.file).string()}),
                  c.code);
        if (*c.error)
            EXPECT_TRUE(Logged(c.error));
        else
            EXPECT_TRUE(errors.empty()) << errors.front();
    }
    // The kill's 100 coins on top of 2147483600 stop at the integer maximum instead of wrapping.
    nlohmann::json r = Report();
    // Unclamped, the sum would be 2147483700, which is 53 past what a 32-bit integer holds.
    EXPECT_EQ(r["settings"]["Coins"], 2147483647);
    EXPECT_EQ(r["game"]["coinsStored"], 2147483647);
    EXPECT_EQ(r["game"]["kills"], 1);
}

} // namespace
