/*
 * Runs console lines through Console::Run and checks the ok flag and the reply text, partly
 * against the engine's settings, clock and report. Commands are registered with Console itself and
 * not with the engine, so a test that adds one removes it again.
 */
#include "support/SceneFixture.h"

#include "platform/base/Log.h"
#include "platform/core/Console.h"
#include "platform/core/Time.h"
#include "platform/core/Report.h"
#include "platform/storage/Settings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>

namespace fen::test {
namespace {

using CoreCommandsTest = SceneFixture;

TEST_F(CoreCommandsTest, PrefsSetGetAndListKeepEachKind) {
    struct Case {
        const char* set;
        const char* key;
        // The JSON kind matters as well as the value. A bare 300 is stored as a number, while the
        // trailing word "text" makes 7 the string "7".
        nlohmann::json stored;
        const char* got;
    } cases[] = {
        {"prefs set Coins 300", "Coins", 300, "300"},
        {"prefs set Volume 0.5", "Volume", 0.5, "0.500000"},
        {"prefs set Name \"Old Fen\"", "Name", "Old Fen", "Old Fen"},
        {"prefs set Level1 7 text", "Level1", "7", "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        ASSERT_TRUE(Console::Run(c.set).ok);
        CommandResult got = Console::Run(std::string("prefs get ") + c.key);
        ASSERT_TRUE(got.ok);
        EXPECT_EQ(got.output, c.got);
    }
    CommandResult list = Console::Run("prefs list");
    ASSERT_TRUE(list.ok);
    nlohmann::json listed = nlohmann::json::parse(list.output);
    for (const Case& c : cases)
        EXPECT_EQ(listed[c.key], c.stored) << c.key;
    // The console lists exactly what the run report stores.
    EXPECT_EQ(listed, Report::Build(*engine)["settings"]);
    EXPECT_FALSE(Console::Run("prefs get Missing").ok);
}

TEST_F(CoreCommandsTest, HelpListsEveryCommandOnOneLineEach) {
    Console::Register("quack", "makes a noise", [](const std::vector<std::string>&) { return CommandResult::Ok(); });
    const CommandResult r = Console::Run("help");
    // Removed before the first assertion, so a failure cannot leave it behind for later tests.
    Console::Unregister("quack");
    ASSERT_TRUE(r.ok);
    std::vector<std::string> lines;
    // Splits at newlines and keeps empty pieces. Because of the <=, a trailing newline would give
    // one more empty line and upset the count below. On the last line find returns npos, which min
    // cuts to the text's size.
    for (size_t at = 0; at <= r.output.size();) {
        const size_t end = std::min(r.output.find('\n', at), r.output.size());
        lines.push_back(r.output.substr(at, end - at));
        at = end + 1;
    }
    EXPECT_EQ(lines.size(), Console::List().size() + 1) << "quack is gone from the list by now";
    auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    EXPECT_TRUE(has("quack: makes a noise")) << "a help text without its usage gets the name";
    EXPECT_TRUE(has("timescale X: sets the game's time scale")) << "one that begins with it is kept";
    EXPECT_TRUE(has("help: lists the commands, one line each"));
}

TEST_F(CoreCommandsTest, WithoutARunningEngineEachCommandFailsInsteadOfCrashing) {
    // The commands stay registered after the engine is gone, so each has to notice that for
    // itself.
    engine.reset();
    for (const char* line : {"timescale 0.5", "scene Marsh", "dump", "prefs list", "report", "quit"}) {
        SCOPED_TRACE(line);
        const CommandResult r = Console::Run(line);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.output, "no engine");
    }
}

// Bytes that are not UTF-8 (a typed console line, an old stored name, an object's name) must
// not stop the report, the settings list or the scene dump: they print as U+FFFD.
TEST_F(CoreCommandsTest, InvalidUtf8PrintsAsReplacementInEveryJsonReply) {
    // Neither byte can stand here in UTF-8: b1 only continues a character and ff never occurs.
    // Each becomes its own U+FFFD, so two are expected.
    const std::string bad = "Fen\xb1\xff";
    const std::string replaced = "Fen\xef\xbf\xbd\xef\xbf\xbd";
    Log::ClearReport();
    // The bad bytes go in by three ways, one for each command: the log for the report, a setting
    // for the list and an object name for the dump.
    Log::Error("no object at /Canvas/" + bad);
    ASSERT_TRUE(engine->settings().SetString("Name", bad));
    Create(bad);
    for (const char* command : {"report", "prefs list", "dump"}) {
        SCOPED_TRACE(command);
        CommandResult r = Console::Run(command);
        ASSERT_TRUE(r.ok) << r.output;
        // With false as the last argument parse does not throw; it returns a discarded value,
        // which the next line checks.
        nlohmann::json j = nlohmann::json::parse(r.output, nullptr, false);
        ASSERT_FALSE(j.is_discarded());
        EXPECT_NE(r.output.find(replaced), std::string::npos);
    }
    // The store itself keeps what was written.
    EXPECT_EQ(engine->settings().GetString("Name"), bad);
    // The built JSON value still holds the raw bytes, so they are replaced only when it is turned
    // into text.
    EXPECT_EQ(Report::Build(*engine)["settings"]["Name"], bad);
    Log::ClearReport();
}

TEST_F(CoreCommandsTest, TimescaleTakesFiniteValuesFromZeroToOneHundred) {
    struct Case {
        const char* arg;
        bool ok;
        // Scale expected afterwards; a refused argument leaves the 1 set before the run. 3.4e38 is
        // a finite float, so it is the upper limit that refuses it.
        float scale;
    } cases[] = {
        {"0", true, 0.0f},       {"0.5", true, 0.5f},  {"100", true, 100.0f}, {"100.5", false, 1.0f},
        {"3.4e38", false, 1.0f}, {"nan", false, 1.0f}, {"inf", false, 1.0f},  {"-1", false, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg);
        engine->time().timeScale = 1.0f;
        EXPECT_EQ(Console::Run(std::string("timescale ") + c.arg).ok, c.ok);
        EXPECT_EQ(engine->time().timeScale, c.scale);
    }
    // Game code setting it directly is held to the same range.
    Time::timeScale(1e30f);
    EXPECT_EQ(Time::timeScale(), kMaxTimeScale);
    Time::timeScale(std::numeric_limits<float>::quiet_NaN());
    // NaN compares false with both ends of a range, so it needs an outcome of its own, which is 0.
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

// A command that replaces itself while it runs (as systems re-registering their commands do)
// must finish with its own state intact.
TEST_F(CoreCommandsTest, ACommandReplacingItselfWhileRunningFinishesSafely) {
    // Long enough that common std::string implementations keep it on the heap. If registering
    // again destroyed the running lambda, its captured reply would be freed before the return
    // reads it.
    const std::string reply(64, 'x');
    Console::Register("selfish", "test", [reply](const std::vector<std::string>&) {
        Console::Register("selfish", "test",
                          [](const std::vector<std::string>&) { return CommandResult::Ok("second"); });
        return CommandResult::Ok(reply);
    });
    // The first run still gives the old reply; the replacement answers from the second run on.
    EXPECT_EQ(Console::Run("selfish").output, reply);
    EXPECT_EQ(Console::Run("selfish").output, "second");
    Console::Unregister("selfish");
}

} // namespace
} // namespace fen::test
