/*
 * Turns the hunter's decisions into input events of the one device chosen at construction. Fire
 * and Reload start a frame counter, and Release, run at the start of each frame, counts it down
 * and sends the matching up event when it reaches zero. Zoom and the look finger are held by flags
 * instead, until a later call changes them. A touch press first needs the centre of its on-screen
 * control and sends nothing when that is not found. LetGo ends all these holds at once.
 */
#include "game/AutoplayControls.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputState.h"
#include "platform/input/KeyNames.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/TouchControls.h"

#include <glm/common.hpp>

#include <algorithm>

namespace fen::game {

namespace {
const int kReloadKey = KeyFromName("R");
// Touch sources of the hunter's fingers, apart from any real finger's.
constexpr std::int64_t kLookFinger = 9001, kFireFinger = 9002, kReloadFinger = 9003, kZoomFinger = 9004;
// A finger on the look area lifts and goes down again at the middle once it has strayed this far.
constexpr float kLookStray = 120.0f;
} // namespace

// The limit holds for each axis on its own, so a touch look of (90, 60) is cut to (60, 60), which
// is still about 85 pixels long.
float AutoplayControls::lookLimit() const {
    switch (m_Device) {
    case AutoplayDevice::Gamepad: return 1.0f;
    case AutoplayDevice::Touch: return 60.0f;
    case AutoplayDevice::Mouse: break;
    }
    return 400.0f;
}

bool AutoplayControls::ControlCentre(Engine& engine, const char* name, glm::vec2& centre) const {
    // The controls are a root object of their own (found without a search that builds a list).
    TouchControls* controls = nullptr;
    for (GameObject* root : engine.RootObjects())
        if (root && (controls = root->GetComponent<TouchControls>()) != nullptr)
            break;
    const Canvas* canvas = controls ? controls->GetComponent<Canvas>() : nullptr;
    // Every failure leaves centre as it was, so callers must test the result before using it.
    if (!canvas)
        return false;
    for (const TouchControlDef& def : controls->tracker().controls())
        if (def.name == name) {
            const RectPlacement p = PlaceRect(canvas->rootPlacement(), def.rect, {});
            // The third component of 1 lets the placement's translation count, not just its scale
            // and rotation.
            const glm::vec3 c = p.toScreen * glm::vec3(p.rect.center(), 1.0f);
            centre = glm::vec2(c.x, c.y);
            return true;
        }
    return false;
}

void AutoplayControls::Release(InputState& in) {
    // Testing before the decrement keeps an idle counter at 0, so each press gets one up event.
    // With a hold of 3, a press in frame 10 is let go by the Release of frame 13; with a hold of
    // 1, by that of frame 11.
    const bool fire = m_FireFrames > 0 && --m_FireFrames == 0;
    const bool reload = m_ReloadFrames > 0 && --m_ReloadFrames == 0;
    switch (m_Device) {
    case AutoplayDevice::Mouse:
        if (fire)
            in.SetMouseButton(0, false);
        if (reload)
            in.SetKey(kReloadKey, false);
        break;
    case AutoplayDevice::Gamepad:
        // A stick springs back when let go; each frame's look pushes it anew.
        in.SetAxis("Gamepad Right X", 0.0f);
        in.SetAxis("Gamepad Right Y", 0.0f);
        if (fire)
            in.SetAxis("Gamepad Right Trigger", 0.0f);
        if (reload)
            in.SetButton("Gamepad Y", false);
        break;
    case AutoplayDevice::Touch:
        if (fire)
            in.TouchUp(kFireFinger, glm::vec2(0.0f));
        if (reload)
            in.TouchUp(kReloadFinger, glm::vec2(0.0f));
        break;
    }
}

glm::vec2 AutoplayControls::Look(Engine& engine, InputState& in, glm::vec2 amount) {
    const float most = lookLimit();
    amount = glm::clamp(amount, glm::vec2(-most), glm::vec2(most));
    switch (m_Device) {
    case AutoplayDevice::Mouse: in.MoveMouse(amount); break;
    case AutoplayDevice::Gamepad:
        in.SetAxis("Gamepad Right X", amount.x);
        in.SetAxis("Gamepad Right Y", amount.y);
        break;
    case AutoplayDevice::Touch:
        // Going down uses up the whole call: the zero returned tells the caller that none of its
        // turn was sent.
        if (!m_LookDown) {
            // Down in the middle of the look area; the drag starts next frame.
            if (!ControlCentre(engine, "Look", m_LookHome))
                return glm::vec2(0.0f);
            in.TouchDown(kLookFinger, m_LookHome);
            m_LookAt = m_LookHome;
            m_LookDown = true;
            return glm::vec2(0.0f);
        }
        m_LookAt += amount;
        in.TouchMove(kLookFinger, m_LookAt);
        // Two moves of 60 the same way reach exactly 120 and keep the finger down; a third, at
        // 180, lifts it. The next call then presses at the middle again, so one frame passes
        // without a turn.
        if (glm::length(m_LookAt - m_LookHome) > kLookStray) {
            in.TouchUp(kLookFinger, m_LookAt);
            m_LookDown = false;
        }
        break;
    }
    return amount;
}

void AutoplayControls::Tap(Engine& engine, InputState& in, const char* control, std::int64_t finger, int& frames) {
    glm::vec2 at;
    // A tap still held is left to run out rather than pressed twice. With no such control the
    // counter stays at 0, so Release never lifts a finger that did not go down.
    if (frames > 0 || !ControlCentre(engine, control, at))
        return;
    in.TouchDown(finger, at);
    frames = holdFrames();
}

void AutoplayControls::Fire(Engine& engine, InputState& in) {
    switch (m_Device) {
    case AutoplayDevice::Mouse:
        in.SetMouseButton(0, true);
        // Firing again during a hold starts the count afresh, unlike a touch tap, which ignores
        // the repeat.
        m_FireFrames = holdFrames();
        break;
    case AutoplayDevice::Gamepad:
        in.SetAxis("Gamepad Right Trigger", 1.0f);
        m_FireFrames = holdFrames();
        break;
    case AutoplayDevice::Touch: Tap(engine, in, "Fire", kFireFinger, m_FireFrames); break;
    }
}

void AutoplayControls::Reload(Engine& engine, InputState& in) {
    switch (m_Device) {
    case AutoplayDevice::Mouse:
        in.SetKey(kReloadKey, true);
        m_ReloadFrames = holdFrames();
        break;
    case AutoplayDevice::Gamepad:
        in.SetButton("Gamepad Y", true);
        m_ReloadFrames = holdFrames();
        break;
    case AutoplayDevice::Touch: Tap(engine, in, "Reload", kReloadFinger, m_ReloadFrames); break;
    }
}

void AutoplayControls::Zoom(Engine& engine, InputState& in, bool held) {
    // Only changes are sent, so this can be called every frame with the wanted state.
    if (held == m_ZoomHeld)
        return;
    switch (m_Device) {
    case AutoplayDevice::Mouse: in.SetMouseButton(1, held); break;
    case AutoplayDevice::Gamepad: in.SetAxis("Gamepad Left Trigger", held ? 1.0f : 0.0f); break;
    case AutoplayDevice::Touch: {
        glm::vec2 at;
        if (!held)
            in.TouchUp(kZoomFinger, glm::vec2(0.0f));
        else if (ControlCentre(engine, "Zoom", at))
            in.TouchDown(kZoomFinger, at);
        else
            return;
        break;
    }
    }
    // A touch press that finds no control returns before this line, so the next call tries again.
    m_ZoomHeld = held;
}

void AutoplayControls::LetGo(InputState& in) {
    // Cutting a running hold to its last frame makes the Release below bring it to zero and send
    // the up event; idle counters stay at 0 and send nothing.
    if (m_FireFrames > 0)
        m_FireFrames = 1;
    if (m_ReloadFrames > 0)
        m_ReloadFrames = 1;
    Release(in);
    if (m_ZoomHeld) {
        switch (m_Device) {
        case AutoplayDevice::Mouse: in.SetMouseButton(1, false); break;
        case AutoplayDevice::Gamepad: in.SetAxis("Gamepad Left Trigger", 0.0f); break;
        case AutoplayDevice::Touch: in.TouchUp(kZoomFinger, glm::vec2(0.0f)); break;
        }
        m_ZoomHeld = false;
    }
    if (m_LookDown) {
        in.TouchUp(kLookFinger, m_LookAt);
        m_LookDown = false;
    }
}

} // namespace fen::game
