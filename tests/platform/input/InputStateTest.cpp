/*
 * Checks how raw input events become the steady picture that one frame reads. Events are queued by
 * SetKey, the touch calls or HandleSdlEvent, and Sample then applies them, so edges such as down
 * and up last from one Sample to the next. A few things, among them the locked pointer and the
 * last used device, answer at once without a Sample. Tests that need an InputState build their
 * own, and the key name tests check that names and codes convert both ways.
 */
#include "platform/input/GamepadMapping.h"
#include "platform/input/InputState.h"
#include "platform/input/KeyNames.h"

#include "platform/base/Log.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace fen {
namespace {

// One key's answers after one Sample. A tap sets down and held together, and held is already false
// in the frame where up is true.
struct Frame {
    bool down, held, up;
};

// What a frame sees of one key, after the events queued before it.
std::vector<Frame> RunFrames(InputState& in, int code, const std::vector<std::vector<bool>>& eventsPerFrame) {
    std::vector<Frame> seen;
    for (const auto& events : eventsPerFrame) {
        // An empty list still gets its Sample, which is what ends the down and up flags of the
        // frame before.
        for (bool e : events)
            in.SetKey(code, e);
        in.Sample();
        seen.push_back({in.GetKeyDown(code), in.GetKey(code), in.GetKeyUp(code)});
    }
    return seen;
}

TEST(InputState, KeyDownAndUpEachLastExactlyOneFrame) {
    const int space = KeyFromName("Space");
    struct Case {
        const char* what;
        std::vector<std::vector<bool>> events;
        std::vector<Frame> expected;
    };
    // A key changes state at most once per frame and the rest of its queue waits. In the third
    // case frame 1 gets a release and a press: only the release shows there, and the press comes
    // out as a new down in frame 2. Repeats that match the current state are dropped and use up no
    // frame.
    const std::vector<Case> cases = {
        {"press, hold, release",
         {{true}, {}, {}, {false}, {}},
         {{true, true, false},
          {false, true, false},
          {false, true, false},
          {false, false, true},
          {false, false, false}}},
        // A tap between two frames is still seen: down and held, then up next frame.
        {"tap within one frame",
         {{true, false}, {}, {}},
         {{true, true, false}, {false, false, true}, {false, false, false}}},
        {"release and press again between frames",
         {{true}, {false, true}, {}, {}},
         {{true, true, false}, {false, false, true}, {true, true, false}, {false, true, false}}},
        {"repeated press events count once",
         {{true, true}, {true}, {false, false}, {}},
         {{true, true, false}, {false, true, false}, {false, false, true}, {false, false, false}}},
    };
    for (const Case& c : cases) {
        InputState in;
        const auto seen = RunFrames(in, space, c.events);
        ASSERT_EQ(seen.size(), c.expected.size()) << c.what;
        for (size_t i = 0; i < seen.size(); ++i) {
            EXPECT_EQ(seen[i].down, c.expected[i].down) << c.what << " frame " << i;
            EXPECT_EQ(seen[i].held, c.expected[i].held) << c.what << " frame " << i;
            EXPECT_EQ(seen[i].up, c.expected[i].up) << c.what << " frame " << i;
        }
    }
}

TEST(InputState, StateIsStableWithinAFrame) {
    InputState in;
    in.SetKey(KeyFromName("A"), true);
    in.Sample();
    // Events arriving after sampling wait for the next frame.
    in.SetKey(KeyFromName("A"), false);
    EXPECT_TRUE(in.GetKeyDown("A"));
    EXPECT_TRUE(in.GetKey("A"));
    EXPECT_FALSE(in.GetKeyUp("A"));
    in.Sample();
    EXPECT_TRUE(in.GetKeyUp("A"));
}

TEST(InputState, SdlKeyboardAndMouseEvents) {
    InputState in;
    // The height is needed to turn SDL's downward y into upward screen y: 600 - 40 = 560 for the
    // motion below.
    in.SetScreenSize({800.0f, 600.0f});
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_1;
    in.HandleSdlEvent(e);
    e.key.repeat = 1; // auto-repeat is not a new press
    in.HandleSdlEvent(e);
    SDL_Event m{};
    m.type = SDL_MOUSEBUTTONDOWN;
    m.button.button = SDL_BUTTON_RIGHT;
    m.button.x = 100;
    m.button.y = 50;
    in.HandleSdlEvent(m);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 110;
    motion.motion.y = 40;
    motion.motion.xrel = 10;
    motion.motion.yrel = -10;
    in.HandleSdlEvent(motion);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 2.0f;
    in.HandleSdlEvent(wheel);
    in.Sample();

    EXPECT_TRUE(in.GetKeyDown("1"));
    EXPECT_FALSE(in.GetKey("Keypad 1"));
    // SDL numbers the right button 3; here it is button 1, also readable as the key Mouse1.
    EXPECT_TRUE(in.GetMouseButtonDown(1));
    EXPECT_TRUE(in.GetKey("Mouse1"));
    // Screen space is y up from the bottom-left corner.
    EXPECT_EQ(in.mousePosition(), glm::vec2(110.0f, 560.0f));
    // Ten pixels make 1.0 on the axis, and the y movement changes sign: yrel -10 is upwards, so
    // Mouse Y is +1.0. The wheel value passes through unscaled.
    EXPECT_FLOAT_EQ(in.GetAxis("Mouse X"), 1.0f);
    EXPECT_FLOAT_EQ(in.GetAxis("Mouse Y"), 1.0f);
    EXPECT_FLOAT_EQ(in.GetAxis("Mouse ScrollWheel"), 2.0f);

    // Motion axes are per frame.
    in.Sample();
    EXPECT_FLOAT_EQ(in.GetAxis("Mouse X"), 0.0f);
    EXPECT_FLOAT_EQ(in.GetAxis("Mouse ScrollWheel"), 0.0f);
    // Motion is cleared per frame, but a button stays held until something releases it.
    EXPECT_TRUE(in.GetMouseButton(1));

    // Losing focus lets go of everything held.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    in.HandleSdlEvent(focus);
    // No key-up or button-up event was sent, yet this Sample reports an up for both, so code
    // waiting for a release is not left hanging.
    in.Sample();
    EXPECT_TRUE(in.GetKeyUp("1"));
    EXPECT_TRUE(in.GetMouseButtonUp(1));
}

TEST(InputState, TouchMouseCopiesAreIgnored) {
    InputState in;
    SDL_Event m{};
    m.type = SDL_MOUSEBUTTONDOWN;
    // SDL makes mouse events out of touches and marks them with this id. Letting them through
    // would make one finger count as a touch and as mouse button 0 at once.
    m.button.which = SDL_TOUCH_MOUSEID;
    m.button.button = SDL_BUTTON_LEFT;
    in.HandleSdlEvent(m);
    in.Sample();
    EXPECT_FALSE(in.GetMouseButton(0));
}

TEST(InputState, NamedAxesAndButtons) {
    InputState in;
    in.SetAxis("Throttle", 0.25f);
    in.SetButton("Touch Fire", true);
    in.Sample();
    EXPECT_FLOAT_EQ(in.GetAxis("Throttle"), 0.25f);
    EXPECT_FALSE(in.GetButton("Throttle"));
    EXPECT_TRUE(in.GetButtonDown("Touch Fire"));
    // A button reads as an axis of 0 or 1, an axis past 0.5 as a held button.
    EXPECT_FLOAT_EQ(in.GetAxis("Touch Fire"), 1.0f);
    in.SetAxis("Throttle", -0.75f);
    in.Sample();
    // The size of the value decides, not its sign: -0.75 is past 0.5 in magnitude while the
    // earlier 0.25 was not. The down edge comes from the axis crossing that level between two
    // Samples.
    EXPECT_TRUE(in.GetButtonDown("Throttle"));
    EXPECT_FALSE(in.GetButtonDown("Touch Fire"));
    EXPECT_TRUE(in.GetButton("Touch Fire"));
    in.SetButton("Touch Fire", false);
    in.Sample();
    EXPECT_TRUE(in.GetButtonUp("Touch Fire"));
    EXPECT_FLOAT_EQ(in.GetAxis("Touch Fire"), 0.0f);
    EXPECT_FLOAT_EQ(in.GetAxis("Throttle"), -0.75f);
}

TEST(InputState, UnknownNamesReadZeroAndAreReportedOnce) {
    LogCapture cap;
    InputState in;
    in.Sample();
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_FLOAT_EQ(in.GetAxis("Move Sideways"), 0.0f);
        EXPECT_FALSE(in.GetButton("Jumpp"));
        EXPECT_FALSE(in.GetKeyDown("Spcae"));
        in.Sample();
    }
    EXPECT_EQ(cap.Count(ELogLevel::Error, "Move Sideways"), 1);
    EXPECT_EQ(cap.Count(ELogLevel::Error, "Jumpp"), 1);
    EXPECT_EQ(cap.Count(ELogLevel::Error, "Spcae"), 1);
    // Built-in and declared names are not reported.
    in.Declare("Look Horizontal");
    EXPECT_FLOAT_EQ(in.GetAxis("Look Horizontal"), 0.0f);
    EXPECT_FLOAT_EQ(in.GetAxis("Gamepad Left X"), 0.0f);
    EXPECT_FLOAT_EQ(in.GetAxis("Touch Move X"), 0.0f);
    EXPECT_EQ(cap.Count(ELogLevel::Error), 3);
}

TEST(InputState, TouchPhasesAndFingerIds) {
    InputState in;
    in.TouchDown(1001, {10.0f, 10.0f});
    in.TouchDown(1002, {50.0f, 50.0f});
    in.Sample();
    ASSERT_EQ(in.touchCount(), 2);
    // The device's ids 1001 and 1002 become small numbers, handed out from 0.
    EXPECT_EQ(in.touches()[0].fingerId, 0);
    EXPECT_EQ(in.touches()[1].fingerId, 1);
    EXPECT_EQ(in.touches()[0].phase, ETouchPhase::Began);

    in.TouchMove(1001, {15.0f, 12.0f});
    in.TouchUp(1002, {50.0f, 50.0f});
    in.Sample();
    // The lifted finger is still listed for the frame that reports Ended, so the count stays 2.
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.touches()[0].phase, ETouchPhase::Moved);
    EXPECT_EQ(in.touches()[0].deltaPosition, glm::vec2(5.0f, 2.0f));
    EXPECT_EQ(in.touches()[1].phase, ETouchPhase::Ended);

    // The ended finger is gone; its number is free again.
    in.TouchDown(1003, {70.0f, 70.0f});
    in.Sample();
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.touches()[0].phase, ETouchPhase::Stationary);
    EXPECT_EQ(in.touches()[1].fingerId, 1);

    // A touch that begins and ends between frames shows Began, then Ended.
    in.TouchDown(1004, {5.0f, 5.0f});
    in.TouchUp(1004, {5.0f, 5.0f});
    in.Sample();
    EXPECT_EQ(in.touches()[2].phase, ETouchPhase::Began);
    in.Sample();
    EXPECT_EQ(in.touches()[2].phase, ETouchPhase::Ended);
    // An Ended touch lasts for one Sample, so this one brings the count back to the two fingers
    // still down.
    in.Sample();
    EXPECT_EQ(in.touchCount(), 2);
}

TEST(InputState, SdlFingerEventsUseScreenPixelsYUp) {
    InputState in;
    in.SetScreenSize({1000.0f, 500.0f});
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 77;
    // SDL gives finger positions as fractions of the window with y downwards: x is 0.25 * 1000 =
    // 250, y is (1 - 0.2) * 500 = 400.
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.2f;
    in.HandleSdlEvent(e);
    in.Sample();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_FLOAT_EQ(in.touches()[0].position.x, 250.0f);
    EXPECT_FLOAT_EQ(in.touches()[0].position.y, 400.0f);
}

TEST(InputState, GamepadEventsFeedNamedAxesAndButtons) {
    InputState in;
    auto axis = [&](SDL_GameControllerAxis a, int16_t v) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = static_cast<uint8_t>(a);
        e.caxis.value = v;
        in.HandleSdlEvent(e);
    };
    axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    axis(SDL_CONTROLLER_AXIS_LEFTY, -32768); // SDL's up
    axis(SDL_CONTROLLER_AXIS_RIGHTX, 1000);  // inside the dead zone
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    SDL_Event b{};
    b.type = SDL_CONTROLLERBUTTONDOWN;
    b.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    in.HandleSdlEvent(b);
    in.Sample();
    EXPECT_FLOAT_EQ(in.GetAxis("Gamepad Left X"), 1.0f);
    // SDL's stick y grows downwards and is flipped here. -32768 lies one step beyond the positive
    // limit and still has to come out as 1.0, not slightly more.
    EXPECT_FLOAT_EQ(in.GetAxis("Gamepad Left Y"), 1.0f);
    EXPECT_FLOAT_EQ(in.GetAxis("Gamepad Right X"), 0.0f);
    EXPECT_FLOAT_EQ(in.GetAxis("Gamepad Right Trigger"), 1.0f);
    // The trigger arrives as an axis; at 1.0 it is past the 0.5 level and so has a button edge
    // too.
    EXPECT_TRUE(in.GetButtonDown("Gamepad Right Trigger"));
    EXPECT_TRUE(in.GetButtonDown("Gamepad A"));
    // Half deflection past the dead zone is rescaled, not clipped.
    EXPECT_NEAR(GamepadAxisValue(SDL_CONTROLLER_AXIS_LEFTX, 16384),
                (0.5f - kGamepadStickDeadZone) / (1.0f - kGamepadStickDeadZone), 1e-4f);
}

TEST(InputState, CursorLockCentresThePointer) {
    InputState in;
    in.SetScreenSize({800.0f, 600.0f});
    in.SetMousePosition({10.0f, 10.0f});
    in.cursorLockState(ECursorLockMode::Locked);
    in.cursorVisible(false);
    // Read without a Sample in between: locking moves the pointer to half of 800 by 600
    // immediately.
    EXPECT_EQ(in.mousePosition(), glm::vec2(400.0f, 300.0f));
    // Motion still turns the view but no longer moves the pointer.
    in.MoveMouse({30.0f, 0.0f});
    in.Sample();
    EXPECT_EQ(in.mousePosition(), glm::vec2(400.0f, 300.0f));
    EXPECT_FLOAT_EQ(in.GetAxis("Mouse X"), 3.0f);
    EXPECT_EQ(in.cursorLockState(), ECursorLockMode::Locked);
    EXPECT_FALSE(in.cursorVisible());
}

TEST(KeyNames, NamesAndCodes) {
    struct Case {
        const char* name;
        int code;
    };
    // Upper and lower case and the spaces in a name make no difference to the lookup. Mouse
    // buttons follow each other from kMouseKeyBase, so Mouse2 is the base plus 2.
    const Case cases[] = {
        {"Space", SDL_SCANCODE_SPACE},
        {"space", SDL_SCANCODE_SPACE},
        {"Left Shift", SDL_SCANCODE_LSHIFT},
        {"LeftShift", SDL_SCANCODE_LSHIFT},
        {"1", SDL_SCANCODE_1},
        {"Keypad 1", SDL_SCANCODE_KP_1},
        {"F1", SDL_SCANCODE_F1},
        {"Escape", SDL_SCANCODE_ESCAPE},
        {"Mouse0", kMouseKeyBase},
        {"Mouse2", kMouseKeyBase + 2},
        {"NoSuchKey", kKeyNone},
        {"", kKeyNone},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyFromName(c.name), c.code) << c.name;
        if (c.code != kKeyNone) {
            // The codes are compared, not the strings, because several spellings share one code
            // and KeyName can return only one of them.
            EXPECT_EQ(KeyFromName(KeyName(c.code)), c.code) << c.name;
        }
    }
}

} // namespace
} // namespace fen

namespace fen {
namespace {

// While a full-screen overlay blocks keys, a tap between two frames never reaches the
// game, a held key is let go once, and the mouse keeps working for the overlay.
TEST(InputState, BlockKeysDropsTapsAndReleasesHeldKeys) {
    InputState in;
    const int a = KeyFromName("A"), b = KeyFromName("B");
    in.SetKey(b, true);
    in.Sample();
    ASSERT_TRUE(in.GetKey(b));
    // Tapped inside one gap between Samples; unblocked, it would show down in this frame and up in
    // the next.
    in.SetKey(a, true);
    in.SetKey(a, false);
    in.SetKey(kMouseKeyBase, true);
    // Called after the events are queued and before Sample, so it drops the key events that are
    // waiting and also releases the key already held.
    in.BlockKeys();
    in.Sample();
    EXPECT_FALSE(in.GetKeyDown(a));
    EXPECT_FALSE(in.GetKey(b));
    EXPECT_TRUE(in.GetKeyUp(b));
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    in.Sample();
    EXPECT_FALSE(in.GetKeyUp(a));
    EXPECT_FALSE(in.GetKeyUp(b));
}

} // namespace
} // namespace fen

namespace fen {
namespace {

// A gamepad button is one control whether it is fed or read as a key code or by name,
// so an action's key list can name pad buttons next to keys.
TEST(InputState, GamepadButtonsAreKeysAndNamedButtonsAtOnce) {
    const int a = KeyFromName("Gamepad A");
    // Without this stop, an unknown name would give kKeyNone on both sides of the next comparison,
    // which would then pass without proving anything.
    ASSERT_NE(a, kKeyNone);
    EXPECT_EQ(KeyFromName("gamepad a"), a);
    EXPECT_EQ(KeyName(a), "Gamepad A");
    EXPECT_EQ(KeyFromName(KeyName(KeyFromName("Gamepad Dpad Right"))), KeyFromName("Gamepad Dpad Right"));
    EXPECT_EQ(KeyName(KeyFromName("Mouse1")), "Mouse1");

    struct Case {
        const char* what;
        bool byName;
    };
    for (const Case& c : {Case{"fed by name", true}, Case{"fed as a key", false}}) {
        InputState in;
        // Both ways of feeding are checked through both ways of reading, so each pass crosses from
        // one side to the other.
        auto set = [&](bool down) { c.byName ? in.SetButton("Gamepad A", down) : in.SetKey(a, down); };
        set(true);
        in.Sample();
        EXPECT_TRUE(in.GetKeyDown(a)) << c.what;
        EXPECT_TRUE(in.GetButtonDown("Gamepad A")) << c.what;
        in.Sample();
        EXPECT_TRUE(in.GetKey(a) && !in.GetKeyDown(a)) << c.what;
        EXPECT_TRUE(in.GetButton("Gamepad A")) << c.what;
        set(false);
        in.Sample();
        EXPECT_TRUE(in.GetKeyUp(a)) << c.what;
        EXPECT_TRUE(in.GetButtonUp("Gamepad A")) << c.what;
    }
}

TEST(InputState, LastDeviceFollowsTheInputThatCameLast) {
    // One state runs through all the steps, so their order matters: a step that is ignored must
    // show the device left by the step before it.
    InputState in;
    EXPECT_EQ(in.lastDevice(), EInputDevice::KeyboardMouse);
    struct Step {
        std::function<void(InputState&)> event;
        EInputDevice expected;
    };
    // Stick input has to be large enough to count: 0.3 leaves KeyboardMouse in place, -0.8
    // switches to Gamepad. For SetKey the key code decides the device, as W and Gamepad B show.
    const std::vector<Step> steps = {
        {[](InputState& s) { s.SetButton("Gamepad Start", true); }, EInputDevice::Gamepad},
        {[](InputState& s) {
             s.MoveMouse({3.0f, 0.0f});
         },
         EInputDevice::KeyboardMouse},
        // A stick resting near its centre is noise, not a player picking up the pad.
        {[](InputState& s) { s.SetAxis("Gamepad Right X", 0.3f); }, EInputDevice::KeyboardMouse},
        {[](InputState& s) { s.SetAxis("Gamepad Right X", -0.8f); }, EInputDevice::Gamepad},
        {[](InputState& s) {
             s.TouchDown(7, {10.0f, 10.0f});
         },
         EInputDevice::Touch},
        // Touch controls feed named axes; that is still the finger, not a pad.
        {[](InputState& s) { s.SetAxis("Touch Look X", 1.0f); }, EInputDevice::Touch},
        {[](InputState& s) { s.SetKey(KeyFromName("W"), true); }, EInputDevice::KeyboardMouse},
        {[](InputState& s) { s.SetKey(KeyFromName("Gamepad B"), true); }, EInputDevice::Gamepad},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        steps[i].event(in);
        EXPECT_EQ(in.lastDevice(), steps[i].expected) << "step " << i;
    }
}

} // namespace
} // namespace fen
