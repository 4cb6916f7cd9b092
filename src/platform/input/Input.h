#pragma once
// Static access to the running engine's input layer, for components:
//   if (fen::Input::GetKeyDown("Space")) Jump();
// Without an input system every read is false or 0.
#include "platform/input/KeyNames.h"
#include "platform/input/Touch.h"

#include <glm/vec2.hpp>

#include <span>
#include <string_view>

namespace fen {

class InputState;

class Input {
public:
    static bool GetKey(int code);
    static bool GetKeyDown(int code);
    static bool GetKeyUp(int code);
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);
    static int KeyCode(std::string_view name) { return KeyFromName(name); }

    // 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Pixels from the bottom-left corner, y up.
    static glm::vec2 mousePosition();

    // Named axes ("Mouse X", "Gamepad Left X", "Touch Move X", script-set names).
    static float GetAxis(std::string_view name);
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);

    static int touchCount();
    static Touch GetTouch(int index);
    static std::span<const Touch> touches();

    static ECursorLockMode cursorLockState();
    static void cursorLockState(ECursorLockMode mode);
    static bool cursorVisible();
    static void cursorVisible(bool visible);

    // The state behind these, or null without an input system.
    static InputState* state();
};

} // namespace fen
