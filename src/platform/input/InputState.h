#pragma once
// The input layer's state machine. Events (SDL, console, touch controls) arrive at any
// time; Sample() runs once per frame at the frame loop's input phase and fixes what the
// frame sees: a key is down in exactly one frame, held from then on, up in exactly one
// frame. Named axes and buttons are one namespace read by name; a name nobody declared
// reads 0 and is reported once.
#include "platform/input/ButtonState.h"
#include "platform/input/KeyNames.h"
#include "platform/input/Touch.h"

#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

union SDL_Event;
struct _SDL_GameController;

namespace fen {

// Built-in axis names. Mouse X and Y: this frame's motion in pixels times
// mouseAxisScale, y up. Mouse ScrollWheel: this frame's wheel notches, + away from the user.
inline constexpr std::string_view kMouseXAxis = "Mouse X";
inline constexpr std::string_view kMouseYAxis = "Mouse Y";
inline constexpr std::string_view kMouseWheelAxis = "Mouse ScrollWheel";

// The kind of device that last gave the game input, for help texts and prompts.
enum class EInputDevice : uint8_t { KeyboardMouse, Gamepad, Touch };

class InputState {
public:
    InputState();
    ~InputState();
    InputState(const InputState&) = delete;
    InputState& operator=(const InputState&) = delete;

    // ---- event side ----
    // Feeds one SDL event (keyboard, mouse, touch, game controller, window focus and size).
    void HandleSdlEvent(const SDL_Event& event);
    // Key codes as in KeyNames.h (mouse and gamepad buttons included; a gamepad key and
    // the named button of the same name are one control).
    void SetKey(int code, bool down);
    // 0 left, 1 right, 2 middle.
    void SetMouseButton(int button, bool down);
    // Pixels, y up; also moves the pointer (unless the cursor is locked).
    void MoveMouse(glm::vec2 delta);
    void SetMousePosition(glm::vec2 position);
    void ScrollWheel(float notches);
    // Touches by a caller-chosen source id (SDL finger id, console id).
    void TouchDown(int64_t sourceId, glm::vec2 position);
    void TouchMove(int64_t sourceId, glm::vec2 position);
    void TouchUp(int64_t sourceId, glm::vec2 position);
    void TouchCancel(int64_t sourceId);
    // A named axis keeps its value until set again; setting declares the name.
    void SetAxis(std::string_view name, float value);
    // A named button; it also reads as an axis of value 0 or 1. A gamepad button's name
    // ("Gamepad A") also presses its key code.
    void SetButton(std::string_view name, bool down);
    // Makes a name known (reads 0 until set) so reading it is not reported.
    void Declare(std::string_view name);
    // Drops every held key, button, touch and axis value (focus loss, scene tests).
    void ReleaseAll();
    // The same, but the mouse buttons and the touches stay: pressed over an overlay that
    // holds the game (a full-screen ad), they must go on to the overlay's own buttons, and a
    // touch let go each frame would be a cancel, never a tap.
    void ReleaseAllButPointers();
    // Keeps the game from seeing keys and named buttons this frame, even a tap that came
    // and went between two frames (a held one reads as released once). Mouse buttons
    // still work, so a pointer can reach an overlay's close button.
    void BlockKeys();
    // Closes the game controllers opened from device events.
    void CloseControllers();

    // ---- frame side ----
    void Sample();
    // Runs inside Sample() once keys, mouse and touches are fixed for the frame and
    // before named buttons are: the UI and touch controls feed buttons there, so a
    // touch button is down in the frame its finger lands.
    int AddSampleHook(std::function<void()> hook);
    void RemoveSampleHook(int id);
    int frame() const { return m_Frame; }
    // Set by events: keys, mouse motion, buttons and wheel; gamepad buttons and sticks
    // pushed past half way; touches. Starts as keyboard and mouse.
    EInputDevice lastDevice() const { return m_LastDevice; }

    bool GetKey(int code) const;
    bool GetKeyDown(int code) const;
    bool GetKeyUp(int code) const;
    bool GetKey(std::string_view name) const { return GetKey(CodeOf(name)); }
    bool GetKeyDown(std::string_view name) const { return GetKeyDown(CodeOf(name)); }
    bool GetKeyUp(std::string_view name) const { return GetKeyUp(CodeOf(name)); }
    bool GetMouseButton(int button) const { return GetKey(kMouseKeyBase + button); }
    bool GetMouseButtonDown(int button) const { return GetKeyDown(kMouseKeyBase + button); }
    bool GetMouseButtonUp(int button) const { return GetKeyUp(kMouseKeyBase + button); }
    // A press of a mouse button that a UI control took is the UI's: from its press to its
    // release the reads above do not see it (a click on a button neither shoots nor grabs
    // the pointer). The UI's own dispatch reads the button as it is.
    void ClaimMousePress(int button);
    bool RawMouseButton(int button) const;
    bool RawMouseButtonDown(int button) const;
    bool RawMouseButtonUp(int button) const;

    float GetAxis(std::string_view name) const;
    // A named axis also reads as a button while |value| >= 0.5.
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;
    bool IsDeclared(std::string_view name) const;

    glm::vec2 mousePosition() const { return m_MousePosition; }
    glm::vec2 mouseDelta() const { return m_MouseDelta; }
    bool mousePresent() const { return m_MousePresent; }
    std::span<const Touch> touches() const { return m_Touches; }
    int touchCount() const { return static_cast<int>(m_Touches.size()); }

    // Mouse X / Mouse Y per pixel of motion.
    float mouseAxisScale() const { return m_MouseAxisScale; }
    void mouseAxisScale(float scale) { m_MouseAxisScale = scale; }

    ECursorLockMode cursorLockState() const { return m_LockState; }
    void cursorLockState(ECursorLockMode mode) {
        m_LockState = mode;
        // A locked pointer sits at the centre, as on every desktop game.
        if (mode == ECursorLockMode::Locked)
            m_MousePosition = m_ScreenSize * 0.5f;
    }
    bool cursorVisible() const { return m_CursorVisible; }
    void cursorVisible(bool visible) { m_CursorVisible = visible; }
    // Applies lock and visibility to SDL when they changed (no-op without SDL video).
    void ApplyCursorToSdl();

    // Screen size in pixels (y flips SDL's top-left coordinates); window size in SDL's
    // window coordinates when it differs (high-density displays).
    void SetScreenSize(glm::vec2 pixels, glm::vec2 windowCoords = glm::vec2(0.0f));
    glm::vec2 screenSize() const { return m_ScreenSize; }
    float screenDpi() const { return m_ScreenDpi; }
    void screenDpi(float dpi) { m_ScreenDpi = dpi; }

private:
    struct Named {
        float value = 0.0f;
        ButtonState button;
    };
    struct TouchRecord {
        int64_t sourceId = 0;
        int fingerId = 0;
        glm::vec2 position{0.0f};
        glm::vec2 lastSampled{0.0f};
        bool pendingBegin = true;
        bool pendingEnd = false;
        bool canceled = false;
        bool published = false;
        ETouchPhase phase = ETouchPhase::Began;
    };
    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using NamedMap = std::unordered_map<std::string, Named, StringHash, std::equal_to<>>;

    int CodeOf(std::string_view keyName) const;
    const Named* Find(std::string_view name) const;
    Named& FindOrAdd(std::string_view name);
    void ReportOnce(std::string_view kind, std::string_view name) const;
    TouchRecord* FindTouch(int64_t sourceId);
    int FreeFingerId() const;
    glm::vec2 FromSdlWindow(float x, float y) const;
    void HandleControllerDevice(const SDL_Event& event);

    std::array<ButtonState, kKeyCodeCount> m_Keys{};
    std::array<bool, kMouseButtonCount> m_MouseClaimed{};
    NamedMap m_Named;
    Named* m_MouseX = nullptr;
    Named* m_MouseY = nullptr;
    Named* m_MouseWheel = nullptr;
    mutable std::unordered_set<std::string, StringHash, std::equal_to<>> m_Reported;

    glm::vec2 m_MousePosition{0.0f};
    glm::vec2 m_PendingMouseDelta{0.0f};
    glm::vec2 m_MouseDelta{0.0f};
    float m_PendingWheel = 0.0f;
    bool m_MousePresent = false;
    float m_MouseAxisScale = 0.1f;

    std::vector<TouchRecord> m_TouchRecords;
    std::vector<Touch> m_Touches;

    std::vector<std::pair<int32_t, _SDL_GameController*>> m_Controllers;
    std::vector<std::pair<int, std::function<void()>>> m_SampleHooks;
    int m_NextHookId = 1;

    ECursorLockMode m_LockState = ECursorLockMode::None;
    bool m_CursorVisible = true;
    ECursorLockMode m_AppliedLockState = ECursorLockMode::None;
    bool m_AppliedCursorVisible = true;

    glm::vec2 m_ScreenSize{1280.0f, 720.0f};
    glm::vec2 m_WindowCoords{1280.0f, 720.0f};
    float m_ScreenDpi = 96.0f;
    int m_Frame = 0;
    EInputDevice m_LastDevice = EInputDevice::KeyboardMouse;
};

} // namespace fen
