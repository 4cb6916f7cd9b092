#pragma once
// One pressable control (key, mouse button, named button) seen frame by frame.
// Events change the raw state at any time; a frame sees at most one transition, so a
// press and release between two frames still reads down, then up, one frame each.
#include <cstdint>

namespace fen {

struct ButtonState {
    bool raw = false;
    // Transitions not yet seen by a frame (0..2); a third in one interval cancels a tap.
    uint8_t pending = 0;
    bool held = false;
    bool down = false;
    bool up = false;

    void Set(bool pressed) {
        if (pressed == raw)
            return;
        raw = pressed;
        pending = pending >= 2 ? 1 : static_cast<uint8_t>(pending + 1);
    }

    void Sample() {
        down = false;
        up = false;
        if (pending == 0)
            return;
        --pending;
        held = !held;
        down = held;
        up = !held;
    }

    void Clear() { *this = ButtonState{}; }
};

} // namespace fen
