#include "UiFixture.h"

#include "platform/core/Console.h"
#include "platform/core/Report.h"
#include "platform/core/Scenes.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace fen::test {
namespace {

// Plays through the demo menu the way a headless script does: one console line per
// frame, each refused exactly when a person could not press that control.
TEST_F(UiFixture, ScriptClicksThroughTheDemoMenuByObjectPaths) {
    ASSERT_TRUE(engine->scenes().LoadNow("UiDemo"));
    Step();
    struct Line {
        const char* command;
        bool ok;
    };
    const Line script[] = {
        {"click /Canvas/Main/Shop", false},     // not interactable
        {"click /Canvas/Levels/Level1", false}, // its panel is hidden
        {"click /Canvas/Main/Settings", true},
        {"click /Canvas/Settings/Sound", true},
        {"click /Canvas/Settings/Difficulty", true},
        {"click \"/Canvas/Settings/Difficulty/Dropdown List/Item 0\"", true},
        {"click /Canvas/Settings/Back", true},
        {"click /Canvas/Main/Play", true},
        {"click /Canvas/Levels/Level2", false}, // locked
        {"click /Canvas/Levels/Level1", true},
    };
    for (const Line& line : script) {
        EXPECT_EQ(Console::Run(line.command).ok, line.ok) << line.command;
        Step();
    }
    EXPECT_FALSE(Find("/Canvas/Main")->activeSelf());
    EXPECT_FALSE(Find("/Canvas/Levels")->activeSelf());
    EXPECT_FALSE(Find("/Canvas/Settings")->activeSelf());
    EXPECT_TRUE(Find("/Canvas/Starting")->activeSelf());
    EXPECT_FALSE(Find("/Canvas/Settings/Sound")->GetComponent<Toggle>()->isOn());
    EXPECT_EQ(Find("/Canvas/Settings/Difficulty")->GetComponent<Dropdown>()->value(), 0);
    EXPECT_FLOAT_EQ(Find("/Canvas/Settings/Volume")->GetComponent<Slider>()->value(), 0.8f);
    // Refusals are error lines; nothing else went wrong.
    EXPECT_EQ(log.Count(ELogLevel::Error), 3);
    // The run report lists the clicks in order.
    const nlohmann::json report = Report::Build(*engine);
    ASSERT_TRUE(report.contains("ui"));
    const std::vector<std::string> clicks = report["ui"]["clicks"];
    EXPECT_EQ(clicks, (std::vector<std::string>{
                          "/Canvas/Main/Settings", "/Canvas/Settings/Sound", "/Canvas/Settings/Difficulty",
                          "/Canvas/Settings/Difficulty/Dropdown List/Item 0", "/Canvas/Settings/Back",
                          "/Canvas/Main/Play", "/Canvas/Levels/Level1"}));
    EXPECT_EQ(report["ui"]["shownCanvases"], 1);
}

TEST_F(UiFixture, DemoMenuLaysOutOnAnyScreen) {
    ASSERT_TRUE(engine->scenes().LoadNow("UiDemo"));
    for (glm::vec2 screen : {glm::vec2(1280, 720), glm::vec2(2400, 1080), glm::vec2(800, 600)}) {
        in().SetScreenSize(screen);
        Step();
        // The play button stays centred across and inside the screen.
        const UiElement* play = ui->FindElement(*Find("/Canvas/Main/Play"));
        ASSERT_NE(play, nullptr);
        const UiRect r = play->placement->screenBounds;
        EXPECT_NEAR(r.center().x, screen.x / 2, 0.01f);
        EXPECT_GT(r.min.x, 0.0f);
        EXPECT_LT(r.max.x, screen.x);
        EXPECT_TRUE(Console::Run("click /Canvas/Main/Settings").ok);
        Step();
        EXPECT_TRUE(Console::Run("click /Canvas/Settings/Back").ok);
    }
}

} // namespace
} // namespace fen::test
