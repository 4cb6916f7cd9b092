/*
 * Operates a slider, a toggle and a drop-down in a loaded scene and checks the values their events
 * report. The listeners are dynamic, so the Recorder on Log receives the new value itself and
 * appends it to a list for its type. Comparing a whole list therefore checks the number and order
 * of events as well as their values. Changes come from setters, the simulated mouse or console
 * clicks, and Step runs the frames in which input and layout take effect.
 */
#include "UiFixture.h"

#include "platform/core/Console.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace fen::test {
namespace {

// Slider (300,290)-(500,310) from 0 to 10; a toggle with a check mark; a drop-down.
const char* kControls = R"({"objects": [
  {"name": "Log", "components": [{"type": "Recorder"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Volume", "components": [{"type": "RectTransform", "sizeDelta": [200, 20]}, {"type": "Image"},
      {"type": "Slider", "minValue": 0, "maxValue": 10, "value": 4, "fillRect": "@Canvas/Volume/Fill",
       "onValueChanged": [{"target": "@Log", "method": "Float", "dynamic": true}]}],
     "children": [{"name": "Fill", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "Image"}]}]},
    {"name": "Sound", "components": [{"type": "RectTransform", "sizeDelta": [40, 40], "anchoredPosition": [0, 100]}, {"type": "Image"},
      {"type": "Toggle", "graphic": "@Canvas/Sound/Check", "onValueChanged": [{"target": "@Log", "method": "Bool", "dynamic": true}]}],
     "children": [{"name": "Check", "components": [{"type": "RectTransform", "sizeDelta": [20, 20]}, {"type": "Image"}]}]},
    {"name": "Difficulty", "components": [{"type": "RectTransform", "sizeDelta": [160, 30], "anchoredPosition": [0, -150]}, {"type": "Image"},
      {"type": "Dropdown", "options": ["Easy", "Normal", "Hard"], "value": 1, "captionText": "@Canvas/Difficulty/Caption",
       "onValueChanged": [{"target": "@Log", "method": "Int", "dynamic": true}]}],
     "children": [{"name": "Caption", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}
  ]}
]})";

class UiControls : public UiFixture {
protected:
    void SetUp() override {
        // When this fails gtest skips the test body, so the null pointers below are not used.
        ASSERT_TRUE(LoadScene(kControls));
        Step();
        slider = Find("/Canvas/Volume")->GetComponent<Slider>();
        toggle = Find("/Canvas/Sound")->GetComponent<Toggle>();
    }
    Slider* slider = nullptr;
    Toggle* toggle = nullptr;
};

TEST_F(UiControls, SliderValueIsClampedAndChangesRaiseTheEvent) {
    // Loading neither clamps nor raises anything it need not.
    EXPECT_FLOAT_EQ(slider->value(), 4.0f);
    // The value of 4 set in the scene is a starting state, not a change.
    EXPECT_TRUE(recorder()->floats.empty());

    slider->value(15.0f);   // clamped to 10
    slider->value(10.0f);   // no change, no event
    slider->maxValue(5.0f); // the value follows the range
    // Besides staying silent, this leaves a whole number, so turning on wholeNumbers next has
    // nothing to round and raises no event.
    slider->SetValueWithoutNotify(1.0f);
    slider->wholeNumbers(true);
    // 2.5 becomes 2 and 3.5 becomes 4; rounding halves up would give 3 for the first.
    slider->value(2.5f); // rounds half to even
    slider->value(3.5f);
    // Clamped to the minimum, 0.
    slider->value(-1.0f);
    // Eight calls leave five entries: the repeated 10, the silent set and the wholeNumbers switch
    // add none.
    EXPECT_EQ(recorder()->floats, (std::vector<float>{10.0f, 5.0f, 2.0f, 4.0f, 0.0f}));
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
}

TEST_F(UiControls, DraggingTheSliderFollowsThePointerAndMovesTheFill) {
    in().SetMousePosition({350, 300});
    in().SetMouseButton(0, true);
    Step();
    // Pressing already sets the value, before any drag: (350 - 300) / 200 of the range 0 to 10 is
    // 2.5.
    EXPECT_FLOAT_EQ(slider->value(), 2.5f);
    in().SetMousePosition({450, 300});
    Step();
    EXPECT_FLOAT_EQ(slider->value(), 7.5f);
    // Past the end the value stays at the maximum.
    in().SetMousePosition({790, 300});
    Step();
    in().SetMouseButton(0, false);
    Step();
    // Releasing the button adds no fourth event.
    EXPECT_EQ(recorder()->floats, (std::vector<float>{2.5f, 7.5f, 10.0f}));
    // The fill is sized through its right anchor, which holds the value as a share of the range:
    // 10 / 10 = 1.
    EXPECT_FLOAT_EQ(Find("/Canvas/Volume/Fill")->GetComponent<RectTransform>()->anchorMax.x, 1.0f);
    slider->value(5.0f);
    // Layout has to run before the placement is read. Half of the 200 pixel slider then ends at
    // 300 + 100 = 400.
    Step();
    EXPECT_FLOAT_EQ(Find("/Canvas/Volume/Fill")->GetComponent<RectTransform>()->placement().screenBounds.max.x, 400.0f);
}

TEST_F(UiControls, ToggleFlipsOnClickAndRaisesOnlyOnChange) {
    // The scene gives no isOn, so this is the default.
    EXPECT_TRUE(toggle->isOn());
    // The toggle is centred at (400, 400), and its check mark covers the same point without
    // keeping the click from it.
    ClickAt({400, 400});
    EXPECT_FALSE(toggle->isOn());
    // Turning off deactivates the check mark's whole object.
    EXPECT_FALSE(Find("/Canvas/Sound/Check")->activeSelf());
    ClickAt({405, 395});
    toggle->isOn(true); // already on: nothing
    toggle->isOn(false);
    // The two clicks give false and true, and the last setter gives false.
    EXPECT_EQ(recorder()->bools, (std::vector<bool>{false, true, false}));
}

TEST_F(UiControls, DropdownOpensItsListAndChoosingAnOptionClosesIt) {
    const Dropdown* dd = Find("/Canvas/Difficulty")->GetComponent<Dropdown>();
    // The caption shows option 1 from the start, counting from zero.
    EXPECT_EQ(Find("/Canvas/Difficulty/Caption")->GetComponent<Text>()->text, "Normal");
    ASSERT_TRUE(Console::Run("click /Canvas/Difficulty").ok);
    EXPECT_TRUE(dd->expanded());
    Step();
    // List items are named by option index, so Item 2 is "Hard". The quotes keep the space in
    // "Dropdown List" inside one argument.
    ASSERT_TRUE(Console::Run("click \"/Canvas/Difficulty/Dropdown List/Item 2\"").ok);
    // The drop-down counts as closed straight after the click; its list object is looked up only
    // after another step.
    EXPECT_FALSE(dd->expanded());
    EXPECT_EQ(dd->value(), 2);
    EXPECT_EQ(Find("/Canvas/Difficulty/Caption")->GetComponent<Text>()->text, "Hard");
    EXPECT_EQ(recorder()->ints, std::vector<int>{2});
    Step();
    EXPECT_EQ(Find("/Canvas/Difficulty/Dropdown List"), nullptr);

    // An open list goes with its drop-down when the panel around it is hidden.
    ASSERT_TRUE(Console::Run("click /Canvas/Difficulty").ok);
    Find("/Canvas")->SetActive(false);
    Step();
    Find("/Canvas")->SetActive(true);
    Step();
    // Showing the canvas again must not bring the old list back.
    EXPECT_FALSE(dd->expanded());
    EXPECT_EQ(Find("/Canvas/Difficulty/Dropdown List"), nullptr);
}

} // namespace
} // namespace fen::test
