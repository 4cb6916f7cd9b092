/*
 * Checks the action and axis registry from outside: key and axis commands go in, a frame is
 * stepped so that they take effect, and then the registry is asked through its Get functions or
 * made to call bound handlers through its Run functions. The order of command, step and evaluation
 * matters, because down and up states belong to a single frame. The registry is static, so the
 * fixture loads the tables below before a test and drops them after it. Counters own the bound
 * handlers, which lets a test see whose handler ran and end one by destroying its object.
 */
#include "InputFixture.h"

#include "platform/core/Resources.h"
#include "platform/core/Time.h"

#include <filesystem>
#include <functional>

#include <string>
#include <vector>

namespace Korvane::test {
namespace {

// A registry of test actions and axes; "Pad" is a named axis of the input layer the tests set.
constexpr const char* kTables = R"({
  "actionDatabase": [
    {"name": "Jump", "type": "KeyCode", "keys": ["A", "B"]},
    {"name": "Mixed", "type": "Mixed", "keys": ["K"],
     "actionAxes": [{"axisName": "Pad", "axisSource": "NativeInput", "threshold": 0.5}]},
    {"name": "Lever", "type": "Axis",
     "actionAxes": [{"axisName": "Pad", "axisSource": "NativeInput", "threshold": 0.5}]},
    {"name": "Stick", "type": "Axis",
     "actionAxes": [{"axisName": "Steer", "axisSource": "InputManager", "threshold": 0.5}]}
  ],
  "axesDatabase": [
    {"name": "Steer", "type": "Custom", "customKeys": [{"negativeKey": "Left", "positiveKey": "Right"}]},
    {"name": "Two Pairs", "type": "Custom",
     "customKeys": [{"negativeKey": "A", "positiveKey": "D"}, {"negativeKey": "Left", "positiveKey": "Right"}]},
    {"name": "Two Pairs Normalized", "type": "Custom", "normalize": true,
     "customKeys": [{"negativeKey": "A", "positiveKey": "D"}, {"negativeKey": "Left", "positiveKey": "Right"}]},
    {"name": "Pad And Keys", "type": "Mixed", "ludraAxes": ["Pad"], "normalize": true,
     "customKeys": [{"negativeKey": "A", "positiveKey": "D"}]},
    {"name": "Pad Only", "type": "Ludra", "ludraAxes": ["Pad"],
     "customKeys": [{"negativeKey": "A", "positiveKey": "D"}]}
  ]
})";

class InputSettingsTest : public InputFixture {
protected:
    // The tables replace whatever registry was in use, so names such as Jump or Steer in a test
    // refer to the tables above and to no asset.
    InputSettingsTest() {
        UseTables(kTables);
        input->state().Declare("Pad");
        counter = Create("Counter")->AddComponent<CallCounter>();
    }
    // A key stays down over frames until it is released, so a test that needs a second down state
    // has to release, step and press again.
    void Hold(const char* key, bool down) { Do(std::string("key ") + (down ? "down " : "up ") + key); }
    CallCounter* counter = nullptr;
};

// One run of an action axis. Entry n of values is what the axis holds in frame n and entry n of
// states is what it must then report, so both lists need the same length.
struct StateCase {
    const char* name;
    float threshold;
    EAxisStateClamp clamp;
    std::vector<float> values;
    std::vector<EAxisState> states;
};

using S = EAxisState;

// Each frame sets the axis, steps and evaluates the state twice: within a frame the state
// must not move on.
TEST_F(InputSettingsTest, ActionAxisStatesFollowTheTableAcrossFrames) {
    // The cases fix three rules: the value must be beyond the threshold, not equal to it; an up
    // state needs at least one press frame before it; and a hold that swings from 0.9 to -0.9 goes
    // on as NegativePress instead of starting over with NegativeDown. With OnlyNegative and
    // threshold 0.2, 0.9 reads as released and -0.3 as NegativeDown.
    const std::vector<StateCase> cases = {
        {"held three frames: down, press, press, up, none",
         0.5f,
         EAxisStateClamp::NotClamped,
         {0.6f, 0.6f, 0.6f, 0.0f, 0.0f},
         {S::PositiveDown, S::PositivePress, S::PositivePress, S::PositiveUp, S::NONE}},
        {"one frame only: down, then none without an up",
         0.5f,
         EAxisStateClamp::NotClamped,
         {0.6f, 0.0f, 0.0f},
         {S::PositiveDown, S::NONE, S::NONE}},
        {"exactly the threshold is not pressed", 0.5f, EAxisStateClamp::NotClamped, {0.5f, -0.5f}, {S::NONE, S::NONE}},
        {"only positive: -0.9 reads released", 0.5f, EAxisStateClamp::OnlyPositive, {-0.9f, -0.9f}, {S::NONE, S::NONE}},
        {"only negative: down and press to the left",
         0.2f,
         EAxisStateClamp::OnlyNegative,
         {0.9f, -0.3f, -0.3f, 0.0f},
         {S::NONE, S::NegativeDown, S::NegativePress, S::NegativeUp}},
        {"swing 0.9 to -0.9 while held: negative press at once",
         0.5f,
         EAxisStateClamp::NotClamped,
         {0.9f, 0.9f, -0.9f, 0.0f, 0.0f},
         {S::PositiveDown, S::PositivePress, S::NegativePress, S::NegativeUp, S::NONE}},
        {"a press again after the up frame starts with down",
         0.5f,
         EAxisStateClamp::NotClamped,
         {0.7f, 0.7f, 0.0f, 0.0f, 0.7f},
         {S::PositiveDown, S::PositivePress, S::PositiveUp, S::NONE, S::PositiveDown}},
    };
    for (const StateCase& c : cases) {
        // A new object per case, since an action axis carries its frame numbers and last state
        // from one evaluation to the next.
        ActionAxis axis;
        axis.axisName = "Pad";
        axis.axisSource = EAxisSource::NativeInput;
        axis.threshold = c.threshold;
        axis.axisStateClamp = c.clamp;
        for (size_t f = 0; f < c.values.size(); ++f) {
            // to_string writes six decimals, so 0.5f goes out as 0.500000 and reads back as
            // exactly the threshold, which the equality case needs.
            Do("axis Pad " + std::to_string(c.values[f]));
            Step();
            const EAxisState first = axis.getAxisState();
            EXPECT_EQ(first, c.states[f]) << c.name << ", frame " << f;
            EXPECT_EQ(axis.getAxisState(), first) << c.name << ", frame " << f << " evaluated again";
            EXPECT_EQ(axis.axisState, first) << c.name;
        }
        Do("axis Pad 0");
        Step(3);
    }
}

TEST_F(InputSettingsTest, ActionAxisKeepsItsFrameNumbersAndTouchDown) {
    ActionAxis axis;
    axis.axisName = "Pad";
    axis.axisSource = EAxisSource::NativeInput;
    axis.threshold = 0.5f;
    Do("axis Pad 1");
    Step();
    const int down = fen::Time::frameCount();
    axis.getAxisState();
    EXPECT_EQ(axis.pressedFrame, down);
    EXPECT_FALSE(axis.touchDown);
    Step();
    axis.getAxisState();
    // touchDown is set in the second held frame. It goes with the difference between a hold, which
    // ends in PositiveUp, and a touch of one frame, which ends in NONE without an up.
    EXPECT_TRUE(axis.touchDown);
    EXPECT_EQ(axis.pressedFrame, down);
    Do("axis Pad 0");
    Step();
    axis.getAxisState();
    // Down in frame n, held in n + 1, released in n + 2. touchDown survives the up frame and is
    // cleared in the one after it.
    EXPECT_EQ(axis.releasedFrame, down + 2);
    EXPECT_TRUE(axis.touchDown);
    Step();
    EXPECT_EQ(axis.getAxisState(), S::NONE);
    EXPECT_FALSE(axis.touchDown);
}

TEST_F(InputSettingsTest, DownHandlersRunOncePerSourceThatPasses) {
    InputSettings::BindAction("Jump", EActionEvent::Down, counter->Handler());
    InputSettings::BindAction("Mixed", EActionEvent::Down, counter->Handler());
    // Keys A and B of one KeyCode action in the same frame: once.
    Hold("A", true);
    Hold("B", true);
    Step();
    InputSettings::RunActions();
    EXPECT_EQ(counter->calls, 1);
    // A Mixed action whose key and axis go down in the same frame: twice.
    Hold("K", true);
    Do("axis Pad 1");
    Step();
    InputSettings::RunActions();
    // 1 + 2: the key and the axis of Mixed each count. Jump adds nothing, because A and B are
    // still held and now read as Press.
    EXPECT_EQ(counter->calls, 3);
    Step();
    InputSettings::RunActions();
    EXPECT_EQ(counter->calls, 3);
    EXPECT_TRUE(InputSettings::GetAction("Mixed", EActionEvent::Press));
    EXPECT_TRUE(InputSettings::GetAction("Jump", EActionEvent::Press));
    EXPECT_FALSE(InputSettings::GetAction("Jump", EActionEvent::Down));
}

TEST_F(InputSettingsTest, ActionAxisCallbacksRunForTheirDirectionAndState) {
    auto* down = Create("Down")->AddComponent<CallCounter>();
    auto* press = Create("Press")->AddComponent<CallCounter>();
    auto* negative = Create("Negative")->AddComponent<CallCounter>();
    InputSettings::BindActionAxis("Lever", EAxisState::PositiveDown, down->Handler());
    InputSettings::BindActionAxis("Lever", EAxisState::PositivePress, press->Handler());
    InputSettings::BindActionAxis("Lever", EAxisState::NegativeDown, negative->Handler());
    // NONE names no pair: nothing is bound.
    InputSettings::BindActionAxis("Lever", EAxisState::NONE, counter->Handler());
    // The six values give PositiveDown, PositivePress twice, PositiveUp, NONE and NegativeDown,
    // hence the counts of 1, 2 and 1 below.
    for (const char* v : {"1", "1", "1", "0", "0", "-1"}) {
        Do(std::string("axis Pad ") + v);
        Step();
        InputSettings::RunActionAxis();
    }
    EXPECT_EQ(down->calls, 1);
    EXPECT_EQ(press->calls, 2);
    EXPECT_EQ(negative->calls, 1);
    EXPECT_EQ(counter->calls, 0);
    // Asking again in the frame of the last run returns the same state, so NegativeDown is still
    // true here. Jump is a KeyCode action without action axes and therefore reads false.
    EXPECT_TRUE(InputSettings::GetActionAxis("Lever", EAxisState::NegativeDown));
    EXPECT_FALSE(InputSettings::GetActionAxis("Jump", EAxisState::NegativeDown));
    // An action axis on a registry axis reads the key pair behind it.
    Hold("Right", true);
    Step();
    EXPECT_TRUE(InputSettings::GetActionAxis("Stick", EAxisState::PositiveDown));
}

TEST_F(InputSettingsTest, AxisValuesAddTheirSources) {
    struct Case {
        const char* what;
        std::vector<const char*> keys;
        float pad;
        const char* axis;
        float expected;
    };
    // Pairs are summed: D and Right give 1 + 1 = 2. Normalizing limits the sum and does not
    // rescale it: 0.75 + 1 becomes 1, while 0.75 - 1 stays -0.25. Within one pair the keys do not
    // cancel out, so Left with Right gives -1 and not 0.
    const std::vector<Case> cases = {
        {"both keys of a pair: the negative wins", {"Left", "Right"}, 0.0f, "Steer", -1.0f},
        {"two pairs positive", {"D", "Right"}, 0.0f, "Two Pairs", 2.0f},
        {"two pairs positive, normalized", {"D", "Right"}, 0.0f, "Two Pairs Normalized", 1.0f},
        {"two pairs against each other", {"A", "Right"}, 0.0f, "Two Pairs", 0.0f},
        {"input-layer axis and key, normalized", {"D"}, 0.75f, "Pad And Keys", 1.0f},
        {"input-layer axis and the opposite key", {"A"}, 0.75f, "Pad And Keys", -0.25f},
        {"Ludra ignores its key pairs", {"D"}, -0.5f, "Pad Only", -0.5f},
        {"nothing held", {}, 0.0f, "Two Pairs", 0.0f},
    };
    for (const Case& c : cases) {
        for (const char* k : c.keys)
            Hold(k, true);
        Do("axis Pad " + std::to_string(c.pad));
        Step();
        EXPECT_FLOAT_EQ(InputSettings::GetAxis(c.axis), c.expected) << c.what;
        auto* value = Create("Value")->AddComponent<CallCounter>();
        // No case expects 99, so a handler that is never called fails the comparison.
        float received = 99.0f;
        // The handler writes to a local of this round, so its owner is destroyed before the round
        // ends; a handler left in use would write to a variable that is gone.
        InputSettings::BindAxis(c.axis, Events::AxisHandler(value, 1, [&received](float v) { received = v; }));
        InputSettings::RunAxis();
        EXPECT_FLOAT_EQ(received, c.expected) << c.what;
        engine->Destroy(&value->gameObject());
        for (const char* k : c.keys)
            Hold(k, false);
        Step();
    }
}

TEST_F(InputSettingsTest, BindingKeepsOneOfARepeatAndUnbindingRemovesTheLastAdded) {
    auto* other = Create("Other")->AddComponent<CallCounter>();
    ActionData* jump = InputSettings::FindAction("Jump");
    // The same callback twice in a row is kept once.
    InputSettings::BindAction("Jump", EActionEvent::Down, counter->Handler());
    InputSettings::BindAction("Jump", EActionEvent::Down, counter->Handler());
    EXPECT_EQ(jump->actionEvents.downHandler.size(), 1u);
    Hold("A", true);
    Step();
    InputSettings::RunActions();
    EXPECT_EQ(counter->calls, 1);
    InputSettings::UnbindAction("Jump", EActionEvent::Down, counter->Handler());
    EXPECT_TRUE(jump->actionEvents.downHandler.empty());
    // Taking out the last handler also clears useDown, the flag that says the list is in use.
    EXPECT_FALSE(jump->actionEvents.useDown);

    // With others bound in between a callback may be there twice; unbinding takes out one
    // occurrence, the last added, and the list stays in use while it holds anything.
    InputSettings::BindAction("Jump", EActionEvent::Down, counter->Handler());
    InputSettings::BindAction("Jump", EActionEvent::Down, other->Handler());
    InputSettings::BindAction("Jump", EActionEvent::Down, counter->Handler());
    // From counter, other, counter the last entry goes and counter, other remain in order;
    // removing the first match would leave other, counter.
    InputSettings::UnbindAction("Jump", EActionEvent::Down, counter->Handler());
    ASSERT_EQ(jump->actionEvents.downHandler.size(), 2u);
    EXPECT_TRUE(jump->actionEvents.downHandler[0] == counter->Handler());
    EXPECT_TRUE(jump->actionEvents.downHandler[1] == other->Handler());
    InputSettings::UnbindAction("Jump", EActionEvent::Down, other->Handler());
    EXPECT_TRUE(jump->actionEvents.useDown);
    // A has been held since the first part of the test, so it must be released for a frame to give
    // a new down state.
    Hold("A", false);
    Step();
    Hold("A", true);
    Step();
    InputSettings::RunActions();
    EXPECT_EQ(counter->calls, 2);
    EXPECT_EQ(other->calls, 0);
    // A callback that is not there changes nothing.
    InputSettings::UnbindAction("Jump", EActionEvent::Down, other->Handler());
    EXPECT_EQ(jump->actionEvents.downHandler.size(), 1u);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(InputSettingsTest, UnknownNamesAreReportedAndChangeNothing) {
    struct Case {
        std::function<void()> call;
        const char* message;
    };
    // The texts are matched exactly: GetAction and GetActionAxis end in an exclamation mark, the
    // others in a full stop, and BindActionAxis reports an Action where GetActionAxis reports an
    // ActionAxis.
    const std::vector<Case> cases = {
        {[&] { InputSettings::BindAction("Fly", EActionEvent::Down, counter->Handler()); }, "Action Fly Not Found."},
        {[&] { InputSettings::UnbindAction("Fly", EActionEvent::Down, counter->Handler()); }, "Action Fly Not Found."},
        {[&] { InputSettings::BindActionAxis("Fly", EAxisState::PositiveDown, counter->Handler()); },
         "Action Fly Not Found."},
        {[&] { EXPECT_FALSE(InputSettings::GetAction("Fly", EActionEvent::Down)); }, "Action Fly Not Found!"},
        {[&] { EXPECT_FALSE(InputSettings::GetActionAxis("Fly", EAxisState::PositiveDown)); },
         "ActionAxis Fly Not Found!"},
        {[&] { EXPECT_EQ(InputSettings::GetAxis("Yaw"), 0.0f); }, "Axis Yaw Not Found."},
        {[&] { InputSettings::BindAxis("Yaw", Events::AxisHandler(counter, 1, [](float) {})); }, "Axis Yaw Not Found."},
    };
    for (const Case& c : cases) {
        log.Clear();
        c.call();
        EXPECT_EQ(log.Texts(fen::ELogLevel::Error), std::vector<std::string>{c.message});
    }
    // Names are compared exactly.
    log.Clear();
    EXPECT_FALSE(InputSettings::GetAction("jump", EActionEvent::Press));
    EXPECT_TRUE(log.Contains("Action jump Not Found!"));
}

// Callbacks of a component that was destroyed are never called: the list drops them the
// next time it runs, and the others on it still run.
TEST_F(InputSettingsTest, CallbacksOfDestroyedOwnersAreSkippedAndDropped) {
    auto* gone = Create("Gone")->AddComponent<CallCounter>();
    InputSettings::BindAction("Jump", EActionEvent::Down, gone->Handler());
    InputSettings::BindAction("Jump", EActionEvent::Down, counter->Handler());
    InputSettings::BindAxis("Steer",
                            Events::AxisHandler(gone, 7, [](float) { ADD_FAILURE() << "called a destroyed owner"; }));
    engine->Destroy(&gone->gameObject());
    Step();
    Hold("A", true);
    Step();
    InputSettings::RunActions();
    InputSettings::RunAxis();
    EXPECT_EQ(counter->calls, 1);
    EXPECT_EQ(InputSettings::FindAction("Jump")->actionEvents.downHandler.size(), 1u);
    EXPECT_FALSE(InputSettings::FindAxis("Steer")->useIt);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(InputSettingsTest, AMissingAssetIsReportedOnceAndEverythingReadsZero) {
    // The tables from the fixture have to go first, or the registry would answer from them and
    // never look for the asset.
    InputSettings::Unload();
    // The content root is global, so it is saved here and put back at the end; the checks in
    // between are EXPECTs, which do not leave the test early.
    const std::filesystem::path root = fen::Resources::ContentRoot();
    fen::Resources::SetContentRoot(std::filesystem::temp_directory_path() / "fenlow-no-content");
    log.Clear();
    // Three frames of calls ask for the registry again and again; the failed load must be
    // remembered, or the error would be counted more than once.
    for (int frame = 0; frame < 3; ++frame) {
        Hold("Space", frame == 0);
        Step();
        EXPECT_FALSE(InputSettings::GetAction("Jump", EActionEvent::Down));
        EXPECT_FALSE(InputSettings::GetActionAxis("Jump", EAxisState::PositiveDown));
        EXPECT_EQ(InputSettings::GetAxis("Move Horizontal"), 0.0f);
        InputSettings::BindAction("Jump", EActionEvent::Down, counter->Handler());
        InputSettings::RunActions();
        InputSettings::RunActionAxis();
        InputSettings::RunAxis();
    }
    EXPECT_EQ(log.Count(fen::ELogLevel::Error, "InputSettings asset not found."), 1);
    EXPECT_EQ(counter->calls, 0);
    fen::Resources::SetContentRoot(root);
}

} // namespace
} // namespace Korvane::test

namespace Korvane::test {
namespace {

// A callback may unbind itself or others while its list runs: each remaining one still
// runs once, none twice.
TEST_F(InputSettingsTest, CallbacksMayUnbindWhileTheirListRuns) {
    auto* a = Create("A")->AddComponent<CallCounter>();
    auto* b = Create("B")->AddComponent<CallCounter>();
    auto* c = Create("C")->AddComponent<CallCounter>();
    struct Case {
        const char* what;
        CallCounter* unbinds;
        std::vector<int> calls;
    };
    // The numbers are the expected calls of a, b and c. When the first entry removes itself the
    // others move up by one, and a plain index loop would skip b; when it removes c, which has not
    // run yet, c must stay at 0.
    const Case cases[] = {{"the first takes out itself", a, {1, 1, 1}}, {"the first takes out the last", c, {1, 1, 0}}};
    for (const Case& k : cases) {
        for (CallCounter* x : {a, b, c})
            x->calls = 0;
        InputSettings::BindAction("Jump", EActionEvent::Down, Events::ActionHandler(a, 1, [&, k] {
                                      ++a->calls;
                                      // The handler for a is given with an empty function, so it
                                      // has to be recognised by its owner and number, not by the
                                      // function it would call.
                                      const Events::ActionHandler target =
                                          k.unbinds == a ? Events::ActionHandler(a, 1, {}) : c->Handler();
                                      InputSettings::UnbindAction("Jump", EActionEvent::Down, target);
                                  }));
        InputSettings::BindAction("Jump", EActionEvent::Down, b->Handler());
        InputSettings::BindAction("Jump", EActionEvent::Down, c->Handler());
        Hold("A", true);
        Step();
        InputSettings::RunActions();
        EXPECT_EQ((std::vector<int>{a->calls, b->calls, c->calls}), k.calls) << k.what;
        Hold("A", false);
        Step();
        // Removes whatever is left for each owner, so the next case binds into an empty list and a
        // runs first again.
        InputSettings::UnbindOwner(a->id());
        InputSettings::UnbindOwner(b->id());
        InputSettings::UnbindOwner(c->id());
    }
}

} // namespace
} // namespace Korvane::test
