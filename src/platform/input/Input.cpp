/*
 * Forwards static input calls to the state of the current InputSystem, looked up again on each
 * call so that no pointer outlives a system. With no system, reads return neutral defaults and
 * cursor changes are dropped. Components can therefore call these functions without checking
 * first.
 */
#include "platform/input/Input.h"

#include "platform/input/InputSystem.h"

namespace fen {

InputState* Input::state() { return InputSystem::Current() ? &InputSystem::Current()->state() : nullptr; }

bool Input::GetKey(int code) { return state() && state()->GetKey(code); }
bool Input::GetKeyDown(int code) { return state() && state()->GetKeyDown(code); }
bool Input::GetKeyUp(int code) { return state() && state()->GetKeyUp(code); }
bool Input::GetKey(std::string_view name) { return state() && state()->GetKey(name); }
bool Input::GetKeyDown(std::string_view name) { return state() && state()->GetKeyDown(name); }
bool Input::GetKeyUp(std::string_view name) { return state() && state()->GetKeyUp(name); }

bool Input::GetMouseButton(int button) { return state() && state()->GetMouseButton(button); }
bool Input::GetMouseButtonDown(int button) { return state() && state()->GetMouseButtonDown(button); }
bool Input::GetMouseButtonUp(int button) { return state() && state()->GetMouseButtonUp(button); }
// Without a system this is (0, 0), which is also a real position, the bottom-left corner.
glm::vec2 Input::mousePosition() { return state() ? state()->mousePosition() : glm::vec2(0.0f); }

float Input::GetAxis(std::string_view name) { return state() ? state()->GetAxis(name) : 0.0f; }
bool Input::GetButton(std::string_view name) { return state() && state()->GetButton(name); }
bool Input::GetButtonDown(std::string_view name) { return state() && state()->GetButtonDown(name); }
bool Input::GetButtonUp(std::string_view name) { return state() && state()->GetButtonUp(name); }

int Input::touchCount() { return state() ? state()->touchCount() : 0; }
// An index outside the current touches gives a default Touch, so a loop that runs one too far
// reads no foreign memory.
Touch Input::GetTouch(int index) {
    if (!state() || index < 0 || index >= state()->touchCount())
        return Touch{};
    return state()->touches()[static_cast<size_t>(index)];
}
// A span owns no elements, so copy a Touch that has to be kept past the frame.
std::span<const Touch> Input::touches() { return state() ? state()->touches() : std::span<const Touch>(); }

ECursorLockMode Input::cursorLockState() { return state() ? state()->cursorLockState() : ECursorLockMode::None; }
void Input::cursorLockState(ECursorLockMode mode) {
    if (state())
        state()->cursorLockState(mode);
}
// The one read that defaults to true: with no system, nothing has hidden the cursor.
bool Input::cursorVisible() { return !state() || state()->cursorVisible(); }
void Input::cursorVisible(bool visible) {
    if (state())
        state()->cursorVisible(visible);
}

} // namespace fen
