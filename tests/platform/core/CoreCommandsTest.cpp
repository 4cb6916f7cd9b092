#include "support/SceneFixture.h"

#include "platform/core/Console.h"
#include "platform/core/Report.h"
#include "platform/storage/Settings.h"

#include <nlohmann/json.hpp>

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
