#pragma once
// The input registry's enumerations, each one byte wide.
#include <cstdint>

namespace Korvane {

// Which event of an action: pressed this frame, held, released this frame.
enum class EActionEvent : std::uint8_t { Down = 0, Press = 1, Up = 2 };

// Which trigger sources of an action count.
enum class EActionType : std::uint8_t { KeyCode = 0, Axis = 1, Mixed = 2 };

// Which value sources of an axis count: input-layer axes, key pairs, or both.
enum class EAxisType : std::uint8_t { Ludra = 0, Custom = 1, Mixed = 2 };

enum class EAxisState : std::uint8_t {
    NONE = 0,
    PositiveDown = 1,
    PositivePress = 2,
    PositiveUp = 3,
    NegativeDown = 4,
    NegativePress = 5,
    NegativeUp = 6,
};

// Which directions of an action axis count as pressed.
enum class EAxisStateClamp : std::uint8_t { NotClamped = 0, OnlyPositive = 1, OnlyNegative = 2 };

// Where an action axis reads its value: an axis of the registry or a named axis of the input layer.
enum class EAxisSource : std::uint8_t { InputManager = 0, NativeInput = 1 };

// The frame phase in which the input manager's step runs.
enum class EUpdateType : std::uint8_t { PerFrame = 0, AfterFrame = 1, PhysicsStep = 2, OFF = 3 };

} // namespace Korvane
