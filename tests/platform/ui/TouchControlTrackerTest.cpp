/*
 * Runs the touch controls through an InputState, from finger events to named axes and buttons. The
 * fixture parses the definitions, places them on an unscaled canvas and hooks the tracker into
 * input sampling. A test then reports touches, calls Frame and reads the result by name, so
 * touches reported since the last Frame take effect together. The last test works without the
 * fixture and checks the parser's errors and its minimum size.
 */
#include "platform/ui/TouchControlTracker.h"

#include "platform/base/Log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace fen {
namespace {

// A 800x400 screen at 160 dpi (1 dp = 1 px): a fixed 200 dp stick bottom-left centred at
// (150, 150), a look area over the right half, and a fire button bottom-right on top of it.
class TouchControls : public ::testing::Test {
protected:
    void SetUp() override {
        const auto data = nlohmann::json::parse(R"({"controls": [
            {"name": "Move", "kind": "stick", "anchor": [0, 0], "pivot": [0.5, 0.5], "size": 200, "position": [150, 150],
             "axisX": "Touch Move X", "axisY": "Touch Move Y"},
            {"name": "Look", "kind": "drag", "anchorMin": [0.5, 0], "anchorMax": [1, 1], "size": [0, 0],
             "axisX": "Touch Look X", "axisY": "Touch Look Y", "sensitivity": 0.5},
            {"name": "Fire", "kind": "button", "anchor": [1, 0], "size": 100, "position": [-20, 20], "button": "Touch Fire"}
        ]})");
        TouchControlsData parsed = ParseTouchControls(data);
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with controls
        // missing.
        ASSERT_EQ(parsed.error, "");
        tracker.SetControls(parsed.controls);
        input.SetScreenSize({800, 400});
        const RectPlacement root = PlaceCanvasRoot({800, 400}, 1.0f);
        // Placements are built in the order of tracker.controls(), so the same index means the
        // same control in both lists.
        for (const TouchControlDef& c : tracker.controls())
            placements.push_back(PlaceRect(root, c.rect, {}));
        // As in the running game: the controls update inside the input sampling.
        input.AddSampleHook([this] { tracker.Update(input, placements, 1.0f, claimed); });
    }

    // Sampling runs the hook, so one call both takes in the touches and updates the controls.
    void Frame() { input.Sample(); }

    InputState input;
    TouchControlTracker tracker;
    std::vector<RectPlacement> placements;
    // The hook reads this member through the captured fixture on each sample, so a test may set it
    // after SetUp. Left empty, it claims no finger.
    std::function<bool(int)> claimed;
};

TEST_F(TouchControls, StickFeedsItsNamedAxes) {
    input.TouchDown(7, {150, 150});
    Frame();
    EXPECT_FLOAT_EQ(input.GetAxis("Touch Move X"), 0.0f);
    // Half the radius to the right, a quarter up.
    input.TouchMove(7, {200, 175});
    Frame();
    // The stick is 200 wide, so its radius is 100: (200 - 150) / 100 = 0.5 and (175 - 150) / 100 =
    // 0.25.
    EXPECT_FLOAT_EQ(input.GetAxis("Touch Move X"), 0.5f);
    EXPECT_FLOAT_EQ(input.GetAxis("Touch Move Y"), 0.25f);
    // Sliding far off the stick keeps it, at full deflection.
    input.TouchMove(7, {150, 450});
    Frame();
    EXPECT_FLOAT_EQ(input.GetAxis("Touch Move X"), 0.0f);
    // The finger is 300 above the centre, three radii, and the axis is held at 1.
    EXPECT_FLOAT_EQ(input.GetAxis("Touch Move Y"), 1.0f);
    input.TouchUp(7, {150, 450});
    Frame();
    // Lifting the finger brings the axis back to zero in the next sample.
    EXPECT_FLOAT_EQ(input.GetAxis("Touch Move Y"), 0.0f);
}

TEST_F(TouchControls, DragAreaGivesMotionPerFrame) {
    input.TouchDown(1, {500, 300});
    Frame();
    input.TouchMove(1, {520, 290});
    Frame();
    // The motion of (20, -10) is multiplied by the sensitivity of 0.5.
    EXPECT_FLOAT_EQ(input.GetAxis("Touch Look X"), 10.0f);
    EXPECT_FLOAT_EQ(input.GetAxis("Touch Look Y"), -5.0f);
    // The finger is still down but has not moved since the last sample, so the axis reads zero
    // instead of keeping the old motion.
    Frame();
    EXPECT_FLOAT_EQ(input.GetAxis("Touch Look X"), 0.0f);
}

TEST_F(TouchControls, ButtonOnTopOfTheDragAreaIsDownInTheFrameItIsTouched) {
    // This point is inside both the look area and the button.
    input.TouchDown(3, {720, 60});
    Frame();
    EXPECT_TRUE(input.GetButtonDown("Touch Fire"));
    // A held button can also be read as an axis of value 1.
    EXPECT_FLOAT_EQ(input.GetAxis("Touch Fire"), 1.0f);
    // The finger is the button's: the look area does not move with it.
    input.TouchMove(3, {700, 80});
    Frame();
    EXPECT_TRUE(input.GetButton("Touch Fire"));
    // The finger moved 20 to the left inside the look area, which would have shown as -10 had that
    // area owned it.
    EXPECT_FLOAT_EQ(input.GetAxis("Touch Look X"), 0.0f);
    input.TouchUp(3, {700, 80});
    Frame();
    EXPECT_TRUE(input.GetButtonUp("Touch Fire"));
}

TEST_F(TouchControls, FingersTakenByTheUiAndOutsideTouchesFeedNothing) {
    // The predicate receives the finger's index, not the id passed to TouchDown: ids 1 and 2
    // become fingers 0 and 1.
    claimed = [](int finger) { return finger == 0; };
    input.TouchDown(1, {150, 150}); // finger 0, taken by a UI button
    input.TouchDown(2, {300, 390}); // finger 1, on no control
    Frame();
    // Unclaimed, this move would push the stick fully to the right.
    input.TouchMove(1, {250, 150});
    Frame();
    EXPECT_FLOAT_EQ(input.GetAxis("Touch Move X"), 0.0f);
    // A fingerId of -1 means that no finger holds the control; 0 is Move and 1 is Look, in the
    // order of the JSON.
    EXPECT_EQ(tracker.state(0).fingerId, -1);
    EXPECT_EQ(tracker.state(1).fingerId, -1);
}

TEST(TouchControlData, ErrorsAndSmallControls) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Once a control has a name, the message carries it, so a mistake can be found in a long list.
    const Case cases[] = {
        {R"({})", "no \"controls\" list"},
        {R"({"controls": [{"kind": "button", "button": "B"}]})", "a control has no name"},
        {R"({"controls": [{"name": "X", "kind": "wheel"}]})", "control X: unknown kind \"wheel\""},
        {R"({"controls": [{"name": "X", "kind": "button"}]})", "control X: a button needs a button name"},
        {R"({"controls": [{"name": "X", "kind": "stick", "size": "big", "axisX": "A"}]})", "control X: bad rectangle"},
    };
    for (const Case& c : cases) {
        const TouchControlsData d = ParseTouchControls(nlohmann::json::parse(c.json));
        EXPECT_EQ(d.error, c.error) << c.json;
        // A failed parse hands back no controls beside its error.
        EXPECT_TRUE(d.controls.empty());
    }
    // The capture has to exist before the parse, or the warning would be missed.
    LogCapture cap;
    const TouchControlsData d = ParseTouchControls(nlohmann::json::parse(
        R"({"controls": [{"name": "Jump", "kind": "button", "size": [30, 60], "button": "J"}]})"));
    ASSERT_EQ(d.controls.size(), 1u);
    // The minimum applies to width and height separately: 30 is raised to 48 while 60 stays.
    EXPECT_EQ(d.controls[0].rect.sizeDelta, glm::vec2(48, 60));
    EXPECT_TRUE(cap.Contains(ELogLevel::Warning, "Jump is smaller than 48 dp"));
}

} // namespace
} // namespace fen
