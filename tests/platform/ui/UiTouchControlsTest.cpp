#include "UiFixture.h"

#include "platform/core/Console.h"
#include "platform/input/Input.h"
#include "platform/ui/TouchControls.h"

namespace fen::test {
namespace {

// The game's own layout asset at 160 dpi, where one dp is one pixel: the move stick is
// centred at (120, 120) with a radius of 80.
class UiTouchControls : public UiFixture {
protected:
    void SetUp() override {
        in().screenDpi(160.0f);
        ASSERT_TRUE(LoadScene(R"({"objects": [{"name": "Touch", "components": [{"type": "TouchControls"}]}]})"));
        Step();
        controls = Find("/Touch")->GetComponent<TouchControls>();
        ASSERT_TRUE(controls->loaded());
    }
    TouchControls* controls = nullptr;
};

TEST_F(UiTouchControls, StickFeedsTheNamedMoveAxes) {
    EXPECT_FALSE(controls->shown());
    ASSERT_TRUE(Console::Run("touch down 0 120 120").ok);
    Step();
    EXPECT_TRUE(controls->shown());
    EXPECT_FLOAT_EQ(Input::GetAxis("Touch Move X"), 0.0f);
    Console::Run("touch move 0 160 140");
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Touch Move X"), 0.5f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Touch Move Y"), 0.25f);
    Console::Run("touch up 0 160 140");
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Touch Move X"), 0.0f);
    EXPECT_EQ(log.Count(ELogLevel::Error), 0);
}

TEST_F(UiTouchControls, ButtonsAreAtLeast48DpAndFeedNamedButtons) {
    for (const TouchControlDef& c : controls->tracker().controls()) {
        if (c.rect.anchorMin == c.rect.anchorMax) {
            EXPECT_GE(c.rect.sizeDelta.x, kMinTouchControlDp) << c.name;
            EXPECT_GE(c.rect.sizeDelta.y, kMinTouchControlDp) << c.name;
        }
    }
    // Fire sits at 96 dp from the right, 128 dp up: (704, 128) on this 800-wide screen.
    Console::Run("touch down 3 704 128");
    Step();
    EXPECT_TRUE(Input::GetButtonDown("Touch Fire"));
    EXPECT_FLOAT_EQ(Input::GetAxis("Touch Fire"), 1.0f);
    // Disabling the controls lets go of what they held.
    controls->enabled(false);
    Step();
    EXPECT_TRUE(Input::GetButtonUp("Touch Fire"));
}

// Controls made after the last input came from a finger (a menu tapped through on a phone)
// show from their first frame; after a mouse or a key they wait for a touch.
TEST_F(UiTouchControls, ShowAtOnceWhenTheLastInputWasATouch) {
    struct Case {
        const char* name;
        const char* before;
        bool shown;
    };
    const Case cases[] = {
        {"after a tap", "touch down 5 400 300", true},
        {"after the mouse moved", "mouse move 10 10", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Console::Run(c.before).ok);
        Step();
        Console::Run("touch up 5 400 300");
        Step();
        ASSERT_TRUE(LoadScene(R"({"objects": [{"name": "Later", "components": [{"type": "TouchControls"}]}]})"));
        Step();
        TouchControls* later = Find("/Later")->GetComponent<TouchControls>();
        ASSERT_TRUE(later && later->loaded());
        EXPECT_EQ(later->shown(), c.shown);
    }
}

} // namespace
} // namespace fen::test
