/*
 * Turns an axis value into button-like states by comparing the current frame number with the
 * frames of the last press and release. A press reads Down, then Press while held, then Up for one
 * frame, then NONE. Because the tests look for exactly the previous frame, the axis has to be read
 * every frame.
 */
#include "kit/input/ActionData.h"

#include "kit/input/InputSettings.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace Korvane {

namespace {
bool IsPositiveHeld(EAxisState s) { return s == EAxisState::PositiveDown || s == EAxisState::PositivePress; }
bool IsNegativeHeld(EAxisState s) { return s == EAxisState::NegativeDown || s == EAxisState::NegativePress; }
} // namespace

EAxisState ActionAxis::getAxisState() {
    const float v =
        axisSource == EAxisSource::InputManager ? InputSettings::GetAxis(axisName) : fen::Input::GetAxis(axisName);
    // Example with threshold 0.5: a value of 0.8 from frame 10 to 12 gives Down at 10 and Press at
    // 11 and 12; back at 0 it gives Up at 13 and NONE at 14.
    const int F = fen::Time::frameCount();
    const bool positive = axisStateClamp != EAxisStateClamp::OnlyNegative;
    const bool negative = axisStateClamp != EAxisStateClamp::OnlyPositive;
    // The first matching row wins; both comparisons are strict.
    EAxisState s;
    if (positive && v > threshold) {
        if (pressedFrame == F - 1) {
            touchDown = true;
            s = EAxisState::PositivePress;
        } else if (touchDown) {
            s = EAxisState::PositivePress;
        } else {
            pressedFrame = F;
            s = EAxisState::PositiveDown;
        }
    } else if (negative && v < -threshold) {
        if (pressedFrame == F - 1) {
            touchDown = true;
            s = EAxisState::NegativePress;
        } else if (touchDown) {
            s = EAxisState::NegativePress;
        } else {
            pressedFrame = F;
            s = EAxisState::NegativeDown;
        }
    } else if (touchDown && IsPositiveHeld(axisState) && positive) {
        releasedFrame = F;
        s = EAxisState::PositiveUp;
    } else if (touchDown && IsNegativeHeld(axisState) && negative) {
        releasedFrame = F;
        s = EAxisState::NegativeUp;
    } else if (touchDown && (IsPositiveHeld(axisState) || IsNegativeHeld(axisState))) {
        // Held in a direction the clamp does not allow.
        releasedFrame = F;
        s = axisState;
    } else if (releasedFrame == F - 1) {
        touchDown = false;
        s = EAxisState::NONE;
    } else if (touchDown) {
        // A second read in the release frame lands here: the state is already Up, so the held rows
        // no longer match and Up is returned again.
        s = axisState;
    } else {
        s = EAxisState::NONE;
    }
    axisState = s;
    return s;
}

} // namespace Korvane
