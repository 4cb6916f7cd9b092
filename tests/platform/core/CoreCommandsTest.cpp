#include "support/SceneFixture.h"

#include "platform/core/Console.h"
#include "platform/core/Report.h"
#include "platform/storage/Settings.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace fen::test {
namespace {

using CoreCommandsTest = SceneFixture;

TEST_F(CoreCommandsTest, PrefsSetGetAndListKeepEachKind) {
    struct Case {
        const char* set;
        const char* key;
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
    Console::Unregister("quack");
    ASSERT_TRUE(r.ok);
    std::vector<std::string> lines;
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
    engine.reset();
    for (const char* line : {"timescale 0.5", "scene Marsh", "dump", "prefs list", "report", "quit"}) {
        SCOPED_TRACE(line);
        const CommandResult r = Console::Run(line);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.output, "no engine");
    }
}

} // namespace
} // namespace fen::test
