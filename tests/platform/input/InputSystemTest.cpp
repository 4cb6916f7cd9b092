/*
 * Runs InputSystem inside the engine loop. Console commands queue the input, Step carries out one
 * frame, and the results are read through the Input statics, either by Watcher during its OnFrame
 * or by the test between frames. Commands have to come before the Step that is meant to see them.
 */
#include "platform/core/Console.h"
#include "platform/core/Reflect.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "support/SceneFixture.h"

namespace fen::test {
namespace {

struct Seen {
    bool down, held, up;
    // Lets EXPECT_EQ compare whole vectors of frames at once.
    bool operator==(const Seen&) const = default;
};

// Records what its frame step sees of one key and one named button.
class Watcher : public Component {
public:
    std::vector<Seen> key, button;
    void OnFrame() override {
        key.push_back({Input::GetKeyDown("Space"), Input::GetKey("Space"), Input::GetKeyUp("Space")});
        button.push_back(
            {Input::GetButtonDown("Touch Jump"), Input::GetButton("Touch Jump"), Input::GetButtonUp("Touch Jump")});
    }
};

class InputInTheLoop : public SceneFixture {
protected:
    InputInTheLoop() {
        input = engine->AddSystem<InputSystem>();
        watcher = Create("Watcher")->AddComponent<Watcher>();
    }
    InputSystem* input = nullptr;
    Watcher* watcher = nullptr;
};

TEST_F(InputInTheLoop, ConsoleKeysAndButtonsAreDownAndUpForExactlyOneFrame) {
    // One inner list per frame, run before its Step; an empty one is a frame without new input.
    // The press in the first list and the release in the fourth give the only down and the only up
    // among the five expected entries.
    const std::vector<std::vector<std::string>> script = {
        {"key down Space", "button down Touch Jump"}, {}, {}, {"key up Space", "button up Touch Jump"}, {},
    };
    for (const auto& lines : script) {
        for (const std::string& line : lines)
            ASSERT_TRUE(Console::Run(line).ok) << line;
        Step();
    }
    const std::vector<Seen> expected = {
        {true, true, false}, {false, true, false}, {false, true, false}, {false, false, true}, {false, false, false},
    };
    EXPECT_EQ(watcher->key, expected);
    EXPECT_EQ(watcher->button, expected);
}

TEST_F(InputInTheLoop, ConsoleCommandsFeedAxesMouseAndReportMistakes) {
    // The axis name itself contains a space; the last word is the value.
    ASSERT_TRUE(Console::Run("axis Move Horizontal -0.5").ok);
    ASSERT_TRUE(Console::Run("mouse move 40 -20").ok);
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Move Horizontal"), -0.5f);
    // Console movement is scaled by a tenth, 40 to 4.0, and -20 stays negative, unlike the yrel of
    // an SDL event.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 4.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -2.0f);
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Move Horizontal"), -0.5f);

    // Numbers that are not finite, and fingers or buttons that are not whole numbers, are refused.
    const char* bad[] = {"key down Spacebarr",   "key sideways Space", "axis Move",        "mouse move 1",
                         "button Jump",          "axis Move nan",      "mouse move inf 0", "touch down 1e30 10 10",
                         "touch down 1.5 10 10", "mouse down 0.5"};
    for (const char* line : bad)
        EXPECT_FALSE(Console::Run(line).ok) << line;
    EXPECT_TRUE(log.Contains(ELogLevel::Error, "unknown key \"Spacebarr\""));
    // A frame has to pass before the checks below mean anything, since a wrongly accepted touch or
    // axis value would only show after it.
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Move"), 0.0f);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputInTheLoop, CursorStateIsReadBack) {
    Input::cursorLockState(ECursorLockMode::Locked);
    Input::cursorVisible(false);
    Step();
    EXPECT_EQ(Input::cursorLockState(), ECursorLockMode::Locked);
    EXPECT_FALSE(Input::cursorVisible());
    // A scene change gives the next scene a free, visible pointer.
    ASSERT_TRUE(LoadScene(R"({"objects": []})"));
    // Read without another Step: loading the scene is enough to reset the cursor.
    EXPECT_EQ(Input::cursorLockState(), ECursorLockMode::None);
    EXPECT_TRUE(Input::cursorVisible());
}

} // namespace
} // namespace fen::test
