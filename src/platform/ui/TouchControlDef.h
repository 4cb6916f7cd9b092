#pragma once
// The on-screen touch controls as data (content/resources/TouchControls.json): each
// control is a rectangle laid out in density-independent pixels and the named axes or
// button it feeds.
#include "platform/ui/RectLayout.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace fen {

// Smallest side of a control a thumb can hit reliably.
inline constexpr float kMinTouchControlDp = 48.0f;

enum class ETouchControlKind : uint8_t {
    // A thumb stick: the offset from its centre over its radius, -1..1 on each axis.
    Stick,
    // A drag area: finger motion per frame, in dp times sensitivity, on each axis.
    Drag,
    // Held while a finger that began on it stays down.
    Button,
};

struct TouchControlDef {
    std::string name;
    ETouchControlKind kind = ETouchControlKind::Button;
    RectGeometry rect;
    std::string axisX;
    std::string axisY;
    std::string button;
    std::string label;
    std::string sprite;
    float sensitivity = 0.1f;
    // A floating stick centres where the thumb lands; a fixed one at its rectangle.
    bool floating = false;
};

struct TouchControlsData {
    std::vector<TouchControlDef> controls;
    // Empty when the data was read; otherwise what was wrong, naming the control.
    std::string error;
};

// Reads {"controls": [...]}; controls smaller than 48 dp are enlarged to 48 with a warning.
TouchControlsData ParseTouchControls(const nlohmann::json& data);

} // namespace fen
