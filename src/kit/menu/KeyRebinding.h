#pragma once
// The rules of the key-rebinding screen. A key pressed for an action takes the place of
// that action's keys of its own kind (keyboard and mouse, or gamepad); the action's keys of
// the other kind stay. Another action that had the key gets the keys it displaced, so the
// two swap and no key comes to trigger two actions that did not share it before. Keys with
// a fixed meaning (weapon digits, help, the window's own keys) are refused. Every change
// goes through PlayerKeys, so it is stored and comes back next run.
#include <string>
#include <string_view>
#include <vector>

namespace Korvane {

struct ActionData;

enum class EKeyKind { KeyboardMouse, Gamepad };

class KeyRebinding {
public:
    struct Result {
        bool changed = false;
        // What happened, for the player: refused keys, swaps; "" for a plain change.
        std::string notice;
    };

    static EKeyKind KindOf(int code);
    // Why a key cannot be given to an action, or "" when it can.
    static std::string Refusal(int code);
    // Gives the action the key in place of its keys of the key's kind (see above).
    static Result Bind(std::string_view action, int code);

    // A key as the screen shows it ("Left click", "A" for the pad's A button).
    static std::string DisplayName(int code);
    // The action's keys of one kind for the screen, with the fixed axes of that kind (the
    // pad's triggers, the mouse wheel) after them; "-" for none.
    static std::string KeysText(const ActionData& action, EKeyKind kind);
};

} // namespace Korvane
