/*
 * Collects input events as they arrive and turns them into a stable picture once per frame. Keys
 * and buttons go into ButtonState entries, touches into records, and mouse movement into running
 * sums. Sample then publishes one frame's worth of each, and the getters read the result. Gamepad
 * buttons live both in the key table and among the named values, so writes to either side have to
 * keep the two in step. An axis value set by name is readable at once, while a press or release is
 * seen only after the next Sample.
 */
#include "platform/input/InputState.h"

#include "platform/base/Log.h"
#include "platform/input/GamepadMapping.h"

#include <SDL2/SDL.h>
#include <glm/common.hpp>

#include <algorithm>
#include <cmath>

namespace fen {
namespace {

constexpr std::string_view kDefaultTouchNames[] = {
    "Touch Move X", "Touch Move Y", "Touch Look X", "Touch Look Y", "Touch Fire",
    "Touch Zoom",   "Touch Jump",   "Touch Crouch", "Touch Reload", "Touch Pause",
};

// SDL numbers the middle button 2 and the right one 3, while the input layer has right as 1 and
// middle as 2, so the numbers cannot be passed through. The -1 for other buttons is tested by the
// caller.
int MouseButtonFromSdl(uint8_t sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_X1: return 3;
    case SDL_BUTTON_X2: return 4;
    default: return -1;
    }
}

} // namespace

// The three mouse axes are kept as pointers into m_Named so Sample can write them without a
// lookup. This holds only while m_Named keeps its elements in place as it grows and these entries
// are not erased.
InputState::InputState() {
    m_MouseX = &FindOrAdd(kMouseXAxis);
    m_MouseY = &FindOrAdd(kMouseYAxis);
    m_MouseWheel = &FindOrAdd(kMouseWheelAxis);
    // Declaring a name up front makes it read 0 before its first event, instead of being reported
    // as unknown.
    for (int a = 0; a < GamepadAxisCount(); ++a)
        Declare(GamepadAxisName(a));
    for (int b = 0; b < GamepadButtonCount(); ++b)
        Declare(GamepadButtonName(b));
    for (std::string_view name : kDefaultTouchNames)
        Declare(name);
    m_TouchRecords.reserve(16);
    m_Touches.reserve(16);
}

InputState::~InputState() { CloseControllers(); }

void InputState::CloseControllers() {
    for (auto& [id, controller] : m_Controllers)
        SDL_GameControllerClose(controller);
    // Emptying the list lets the destructor follow an earlier call without closing a handle twice.
    m_Controllers.clear();
}

// ---- event side ----

void InputState::HandleSdlEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Auto-repeat is dropped here because ButtonState cannot always filter it: after BlockKeys
        // the raw state is false while the key is still physically down, and a repeat would then
        // count as a new press.
        if (e.key.repeat == 0)
            SetKey(e.key.keysym.scancode, e.type == SDL_KEYDOWN);
        break;
    case SDL_MOUSEMOTION:
        // Touches arrive on their own; SDL's mouse copies of them would click twice.
        if (e.motion.which == SDL_TOUCH_MOUSEID)
            break;
        m_MousePresent = true;
        m_LastDevice = EInputDevice::KeyboardMouse;
        {
            // SDL reports window coordinates, which on a high-density display are coarser than
            // pixels. With 1600x1200 pixels in an 800x600 window the scale is 2, so a motion of
            // (5, 3) adds (10, -6): y is negated because it points up here. A locked cursor still
            // collects the delta but keeps its position.
            const glm::vec2 scale = m_ScreenSize / m_WindowCoords;
            m_PendingMouseDelta += glm::vec2(e.motion.xrel * scale.x, -e.motion.yrel * scale.y);
            if (m_LockState != ECursorLockMode::Locked)
                m_MousePosition = FromSdlWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID)
            break;
        m_MousePresent = true;
        if (m_LockState != ECursorLockMode::Locked)
            m_MousePosition = FromSdlWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        if (int b = MouseButtonFromSdl(e.button.button); b >= 0)
            SetMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
        break;
    case SDL_MOUSEWHEEL:
        if (e.wheel.which == SDL_TOUCH_MOUSEID)
            break;
        // A flipped wheel reports the opposite sign, so it is negated to give both settings the
        // same direction.
        ScrollWheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Finger coordinates are fractions of the window with y down. On a screen 800 pixels high,
        // y = 0.25 becomes 600 from the bottom.
        const glm::vec2 p(e.tfinger.x * m_ScreenSize.x, (1.0f - e.tfinger.y) * m_ScreenSize.y);
        const int64_t id = static_cast<int64_t>(e.tfinger.fingerId);
        if (e.type == SDL_FINGERDOWN)
            TouchDown(id, p);
        else if (e.type == SDL_FINGERMOTION)
            TouchMove(id, p);
        else
            TouchUp(id, p);
        break;
    }
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED: HandleControllerDevice(e); break;
    case SDL_CONTROLLERAXISMOTION:
        // The names carry no controller number, so all connected controllers write the same values
        // and the latest event wins.
        if (std::string_view name = GamepadAxisName(e.caxis.axis); !name.empty())
            SetAxis(name, GamepadAxisValue(e.caxis.axis, e.caxis.value));
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (std::string_view name = GamepadButtonName(e.cbutton.button); !name.empty())
            SetButton(name, e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            ReleaseAll();
        else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            const glm::vec2 size(static_cast<float>(e.window.data1), static_cast<float>(e.window.data2));
            // The event gives only window coordinates, so the present pixel density is carried
            // over. At 1600x1200 pixels for 800x600 the ratio is 2, and a new size of 1000x500
            // becomes 2000x1000 pixels.
            const glm::vec2 ratio = m_ScreenSize / m_WindowCoords;
            SetScreenSize(size * ratio, size);
        }
        break;
    default: break;
    }
}

void InputState::HandleControllerDevice(const SDL_Event& e) {
    if (e.type == SDL_CONTROLLERDEVICEADDED) {
        if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0)
            return;
        SDL_GameController* controller = SDL_GameControllerOpen(e.cdevice.which);
        if (!controller) {
            Log::Warning(std::string("Input: cannot open game controller: ") + SDL_GetError());
            return;
        }
        SDL_Joystick* joystick = SDL_GameControllerGetJoystick(controller);
        // For an added device, which is a device index; for a removed one it is the instance id.
        // The instance id is stored so the removal branch can find the handle to close.
        m_Controllers.emplace_back(SDL_JoystickInstanceID(joystick), controller);
        Log::Normal(std::string("Input: game controller connected: ") + SDL_GameControllerName(controller));
        return;
    }
    auto it = std::find_if(m_Controllers.begin(), m_Controllers.end(),
                           [&](const auto& c) { return c.first == e.cdevice.which; });
    if (it == m_Controllers.end())
        return;
    SDL_GameControllerClose(it->second);
    m_Controllers.erase(it);
    // A pulled controller must not leave a stick deflected or a button held.
    for (int a = 0; a < GamepadAxisCount(); ++a)
        SetAxis(GamepadAxisName(a), 0.0f);
    for (int b = 0; b < GamepadButtonCount(); ++b)
        SetButton(GamepadButtonName(b), false);
}

void InputState::SetKey(int code, bool down) {
    if (code <= kKeyNone || code >= kKeyCodeCount)
        return;
    // Gamepad codes go through SetButton so that the named button and the key entry change
    // together. SetButton writes m_Keys itself and does not call back here, which would recurse.
    if (code >= kGamepadKeyBase) {
        SetButton(GamepadButtonName(code - kGamepadKeyBase), down);
        return;
    }
    m_Keys[static_cast<size_t>(code)].Set(down);
    m_LastDevice = EInputDevice::KeyboardMouse;
}

void InputState::SetMouseButton(int button, bool down) {
    if (button >= 0 && button < kMouseButtonCount)
        SetKey(kMouseKeyBase + button, down);
}

// The delta is already in pixels with y up, so it is not scaled as SDL motion is.
void InputState::MoveMouse(glm::vec2 delta) {
    m_PendingMouseDelta += delta;
    m_LastDevice = EInputDevice::KeyboardMouse;
    if (m_LockState != ECursorLockMode::Locked)
        m_MousePosition = glm::clamp(m_MousePosition + delta, glm::vec2(0.0f), m_ScreenSize);
}

void InputState::SetMousePosition(glm::vec2 position) {
    m_MousePresent = true;
    m_MousePosition = position;
}

void InputState::ScrollWheel(float notches) {
    m_PendingWheel += notches;
    m_LastDevice = EInputDevice::KeyboardMouse;
}

// Touches already marked as ended are skipped. If a finger lifts and lands again with the same
// source id between two frames, the new contact gets its own record and the old one can still show
// its end.
InputState::TouchRecord* InputState::FindTouch(int64_t sourceId) {
    for (TouchRecord& r : m_TouchRecords)
        if (r.sourceId == sourceId && !r.pendingEnd)
            return &r;
    return nullptr;
}

// Gives the lowest number not in use: with 0 and 2 taken it returns 1. The search ends because
// there are finitely many records, and those still at -1 match no candidate.
int InputState::FreeFingerId() const {
    for (int id = 0;; ++id) {
        bool used = false;
        for (const TouchRecord& r : m_TouchRecords)
            used = used || r.fingerId == id;
        if (!used)
            return id;
    }
}

void InputState::TouchDown(int64_t sourceId, glm::vec2 position) {
    // A second down for a touch that is still active only moves it, so one finger never has two
    // active records.
    if (TouchRecord* r = FindTouch(sourceId)) {
        r->position = position;
        return;
    }
    m_LastDevice = EInputDevice::Touch;
    TouchRecord r;
    r.sourceId = sourceId;
    r.fingerId = -1; // numbered when a frame first sees it, after ended fingers left
    r.position = position;
    r.lastSampled = position;
    m_TouchRecords.push_back(r);
}

void InputState::TouchMove(int64_t sourceId, glm::vec2 position) {
    if (TouchRecord* r = FindTouch(sourceId))
        r->position = position;
}

void InputState::TouchUp(int64_t sourceId, glm::vec2 position) {
    if (TouchRecord* r = FindTouch(sourceId)) {
        r->position = position;
        // The record is only marked, since removing it here would hide the end of the touch from
        // the frame. Sample shows the last phase and removes the record one frame later.
        r->pendingEnd = true;
    }
}

void InputState::TouchCancel(int64_t sourceId) {
    if (TouchRecord* r = FindTouch(sourceId)) {
        r->pendingEnd = true;
        r->canceled = true;
    }
}

const InputState::Named* InputState::Find(std::string_view name) const {
    auto it = m_Named.find(name);
    return it == m_Named.end() ? nullptr : &it->second;
}

InputState::Named& InputState::FindOrAdd(std::string_view name) {
    auto it = m_Named.find(name);
    if (it == m_Named.end())
        it = m_Named.emplace(std::string(name), Named{}).first;
    return it->second;
}

void InputState::SetAxis(std::string_view name, float value) {
    if (name.empty())
        return;
    FindOrAdd(name).value = value;
    // Small deflections update the value without changing the active device: a stick at 0.3 is
    // readable, but the device switches only from 0.5 in either direction.
    if (std::fabs(value) >= 0.5f && IsGamepadAxisName(name))
        m_LastDevice = EInputDevice::Gamepad;
}

void InputState::SetButton(std::string_view name, bool down) {
    if (name.empty())
        return;
    Named& n = FindOrAdd(name);
    // The value must follow the button, because Sample sets the button again from the value and
    // would otherwise undo the press.
    n.value = down ? 1.0f : 0.0f;
    n.button.Set(down);
    if (const int code = GamepadKeyOfButton(name); code != kKeyNone) {
        m_Keys[static_cast<size_t>(code)].Set(down);
        if (down)
            m_LastDevice = EInputDevice::Gamepad;
    }
}

void InputState::Declare(std::string_view name) {
    if (!name.empty())
        FindOrAdd(name);
}

// Releases pass through ButtonState, so the next Sample reports held keys as up rather than
// silently dropping them. Touches finish as Canceled, so a reader can tell this from a lifted
// finger.
void InputState::ReleaseAll() {
    ReleaseAllButPointers();
    for (int b = 0; b < kMouseButtonCount; ++b)
        m_Keys[static_cast<size_t>(kMouseKeyBase + b)].Set(false);
    for (TouchRecord& r : m_TouchRecords)
        if (!r.pendingEnd) {
            r.pendingEnd = true;
            r.canceled = true;
        }
}

// Mouse buttons, touches and the cursor position are left alone, but movement and scrolling not
// yet sampled are discarded.
void InputState::ReleaseAllButPointers() {
    for (int code = 0; code < kKeyCodeCount; ++code)
        if (code < kMouseKeyBase || code >= kMouseKeyBase + kMouseButtonCount)
            m_Keys[static_cast<size_t>(code)].Set(false);
    for (auto& [name, n] : m_Named) {
        n.value = 0.0f;
        n.button.Set(false);
    }
    m_PendingMouseDelta = glm::vec2(0.0f);
    m_PendingWheel = 0.0f;
}

void InputState::BlockKeys() {
    // Forgets unseen presses and, for a held control, queues exactly one release. With held true
    // and pending 1, the next Sample flips held to false and reports up. Raw stays false even if
    // the key is physically down, so it reads as released until a fresh press arrives.
    auto drop = [](ButtonState& b) {
        bool wasHeld = b.held;
        b.Clear();
        if (wasHeld) {
            b.held = true;
            b.pending = 1;
        }
    };
    for (int code = 0; code < kKeyCodeCount; ++code)
        if (code < kMouseKeyBase || code >= kGamepadKeyBase)
            drop(m_Keys[static_cast<size_t>(code)]);
    for (auto& [name, n] : m_Named) {
        // Without zeroing the value, Sample would see it at 0.5 or more and press the button again
        // at once.
        n.value = 0.0f;
        drop(n.button);
    }
}

// ---- frame side ----

void InputState::Sample() {
    ++m_Frame;
    for (ButtonState& k : m_Keys)
        k.Sample();
    // A claim ends with the frame after its release, or at a new press.
    for (int b = 0; b < kMouseButtonCount; ++b) {
        const ButtonState& k = m_Keys[static_cast<size_t>(kMouseKeyBase + b)];
        // For a claimed press, the release frame has up set and the claim stays, so the release is
        // hidden too. One frame later both held and up are false and the claim is dropped.
        if (k.down || (!k.held && !k.up))
            m_MouseClaimed[static_cast<size_t>(b)] = false;
    }

    m_MouseDelta = m_PendingMouseDelta;
    m_PendingMouseDelta = glm::vec2(0.0f);
    m_MouseX->value = m_MouseDelta.x * m_MouseAxisScale;
    m_MouseY->value = m_MouseDelta.y * m_MouseAxisScale;
    m_MouseWheel->value = m_PendingWheel;
    m_PendingWheel = 0.0f;

    // Touches that ended were shown for one frame; now they go.
    std::erase_if(m_TouchRecords, [](const TouchRecord& r) {
        return r.published && (r.phase == ETouchPhase::Ended || r.phase == ETouchPhase::Canceled);
    });
    m_Touches.clear();
    for (TouchRecord& r : m_TouchRecords) {
        Touch t;
        t.position = r.position;
        if (r.fingerId < 0)
            r.fingerId = FreeFingerId();
        t.fingerId = r.fingerId;
        // A tap shorter than a frame has both flags set: the first frame takes this branch and
        // shows Began, the second shows Ended, and the third removes the record. Movement before
        // the first frame is folded into the start position, so Began has a zero delta.
        if (r.pendingBegin) {
            // A touch that began and ended between two frames still shows Began first.
            r.pendingBegin = false;
            r.phase = ETouchPhase::Began;
            r.lastSampled = r.position;
        } else if (r.pendingEnd) {
            r.phase = r.canceled ? ETouchPhase::Canceled : ETouchPhase::Ended;
        } else {
            r.phase = r.position != r.lastSampled ? ETouchPhase::Moved : ETouchPhase::Stationary;
        }
        t.deltaPosition = r.position - r.lastSampled;
        r.lastSampled = r.position;
        r.published = true;
        t.phase = r.phase;
        m_Touches.push_back(t);
    }

    // Hooks run after the mouse and touches are published and before named buttons are sampled, so
    // a hook can read this frame's touches and set axes or buttons that take effect in the same
    // frame. Keys were sampled earlier, so a key set by a hook shows up next frame.
    for (size_t i = 0; i < m_SampleHooks.size(); ++i)
        m_SampleHooks[i].second();
    for (auto& [name, n] : m_Named) {
        // Named values double as buttons with a threshold of 0.5 in either direction: a trigger at
        // 0.6 reads as held. A quick press and release survives this, because the value is back at
        // 0, Set sees no change, and the queued transitions remain.
        n.button.Set(std::fabs(n.value) >= 0.5f);
        n.button.Sample();
    }
}

int InputState::AddSampleHook(std::function<void()> hook) {
    // Ids come from a counter that removal does not turn back, so removing a hook twice does not
    // hit a newer one.
    const int id = m_NextHookId++;
    m_SampleHooks.emplace_back(id, std::move(hook));
    return id;
}

void InputState::RemoveSampleHook(int id) {
    std::erase_if(m_SampleHooks, [id](const auto& h) { return h.first == id; });
}

namespace {

// The range check comes first because it guards the array index; codes other than mouse buttons
// are simply unclaimed.
bool Claimed(const std::array<bool, kMouseButtonCount>& claimed, int code) {
    return code >= kMouseKeyBase && code < kMouseKeyBase + kMouseButtonCount &&
           claimed[static_cast<size_t>(code - kMouseKeyBase)];
}

} // namespace

bool InputState::GetKey(int code) const {
    return code > kKeyNone && code < kKeyCodeCount && m_Keys[static_cast<size_t>(code)].held &&
           !Claimed(m_MouseClaimed, code);
}

bool InputState::GetKeyDown(int code) const {
    return code > kKeyNone && code < kKeyCodeCount && m_Keys[static_cast<size_t>(code)].down &&
           !Claimed(m_MouseClaimed, code);
}

bool InputState::GetKeyUp(int code) const {
    return code > kKeyNone && code < kKeyCodeCount && m_Keys[static_cast<size_t>(code)].up &&
           !Claimed(m_MouseClaimed, code);
}

// Hides a held press, up to and including its release, from GetKey, GetKeyDown and GetKeyUp. It
// affects only reads made after the claim, so the claiming code must run before the code it wants
// to shut out. The RawMouseButton methods ignore claims.
void InputState::ClaimMousePress(int button) {
    if (button >= 0 && button < kMouseButtonCount && m_Keys[static_cast<size_t>(kMouseKeyBase + button)].held)
        m_MouseClaimed[static_cast<size_t>(button)] = true;
}

bool InputState::RawMouseButton(int button) const {
    return button >= 0 && button < kMouseButtonCount && m_Keys[static_cast<size_t>(kMouseKeyBase + button)].held;
}

bool InputState::RawMouseButtonDown(int button) const {
    return button >= 0 && button < kMouseButtonCount && m_Keys[static_cast<size_t>(kMouseKeyBase + button)].down;
}

bool InputState::RawMouseButtonUp(int button) const {
    return button >= 0 && button < kMouseButtonCount && m_Keys[static_cast<size_t>(kMouseKeyBase + button)].up;
}

// An unknown name gives kKeyNone, which the key getters read as not pressed.
int InputState::CodeOf(std::string_view keyName) const {
    const int code = KeyFromName(keyName);
    if (code == kKeyNone)
        ReportOnce("key", keyName);
    return code;
}

void InputState::ReportOnce(std::string_view kind, std::string_view name) const {
    std::string key = std::string(kind) + ':' + std::string(name);
    // Getters tend to be called every frame, so a name is logged only when it is first inserted.
    // The kind is part of the key, so one name can be reported once as an axis and once as a
    // button.
    if (m_Reported.insert(std::move(key)).second)
        Log::Error("Input: unknown " + std::string(kind) + " name \"" + std::string(name) + "\" reads 0");
}

float InputState::GetAxis(std::string_view name) const {
    const Named* n = Find(name);
    if (!n) {
        ReportOnce("axis", name);
        return 0.0f;
    }
    return n->value;
}

bool InputState::GetButton(std::string_view name) const {
    const Named* n = Find(name);
    if (!n)
        ReportOnce("button", name);
    return n && n->button.held;
}

bool InputState::GetButtonDown(std::string_view name) const {
    const Named* n = Find(name);
    if (!n)
        ReportOnce("button", name);
    return n && n->button.down;
}

bool InputState::GetButtonUp(std::string_view name) const {
    const Named* n = Find(name);
    if (!n)
        ReportOnce("button", name);
    return n && n->button.up;
}

bool InputState::IsDeclared(std::string_view name) const { return Find(name) != nullptr; }

void InputState::ApplyCursorToSdl() {
    if (m_LockState == m_AppliedLockState && m_CursorVisible == m_AppliedCursorVisible)
        return;
    // Returning before the applied state is recorded leaves the change outstanding, so a later
    // call makes it once video is running.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return;
    m_AppliedLockState = m_LockState;
    m_AppliedCursorVisible = m_CursorVisible;
    SDL_SetRelativeMouseMode(m_LockState == ECursorLockMode::Locked ? SDL_TRUE : SDL_FALSE);
    if (SDL_Window* window = SDL_GetMouseFocus())
        SDL_SetWindowMouseGrab(window, m_LockState == ECursorLockMode::Confined ? SDL_TRUE : SDL_FALSE);
    SDL_ShowCursor(m_CursorVisible && m_LockState != ECursorLockMode::Locked ? SDL_ENABLE : SDL_DISABLE);
}

void InputState::SetScreenSize(glm::vec2 pixels, glm::vec2 windowCoords) {
    // Both sizes are kept above zero because they are used as divisors and scale factors. Without
    // usable window coordinates the pixel size stands in, which gives a scale of 1.
    m_ScreenSize = glm::max(pixels, glm::vec2(1.0f));
    m_WindowCoords = windowCoords.x > 0.0f && windowCoords.y > 0.0f ? windowCoords : m_ScreenSize;
    if (m_LockState == ECursorLockMode::Locked)
        m_MousePosition = m_ScreenSize * 0.5f;
}

// Scales to pixels and flips y. With 1600x1200 pixels in an 800x600 window, (50, 100) becomes
// (100, 1000).
glm::vec2 InputState::FromSdlWindow(float x, float y) const {
    const glm::vec2 scale = m_ScreenSize / m_WindowCoords;
    return {x * scale.x, m_ScreenSize.y - y * scale.y};
}

} // namespace fen
