#pragma once
#include <cstdint>

#include <glm/vec2.hpp>

namespace fen {

enum class ETouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

// One finger as a frame sees it. Positions are screen pixels from the bottom-left corner,
// y up (the same space as the mouse position and the UI's screen rectangles).
struct Touch {
    // Small and stable while the finger is down; the lowest free number is reused.
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};
    ETouchPhase phase = ETouchPhase::Began;
};

enum class ECursorLockMode : uint8_t { None, Locked, Confined };

} // namespace fen
