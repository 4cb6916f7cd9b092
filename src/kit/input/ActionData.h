#pragma once
// The records of the input registry: named actions (keys and axes read as buttons) and
// named axes (input-layer axes and key pairs added up). The designers' fields come from
// the InputSettings asset and never change; the rest is run-time state kept in memory.
#include "kit/input/ActionHandler.h"
#include "kit/input/InputEnums.h"

#include <string>
#include <vector>

namespace Korvane {

// Three flag and handler pairs; a flag is true exactly while its list is meant to run.
struct ActionEvents {
    bool useDown = false;
    bool usePress = false;
    bool useUp = false;
    Events::HandlerList<Events::ActionHandler> downHandler;
    Events::HandlerList<Events::ActionHandler> pressHandler;
    Events::HandlerList<Events::ActionHandler> upHandler;
};

// An axis read as a button.
struct ActionAxis {
    std::string axisName;
    EAxisSource axisSource = EAxisSource::InputManager;
    float threshold = 0.0f;
    EAxisStateClamp axisStateClamp = EAxisStateClamp::NotClamped;

    EAxisState axisState = EAxisState::NONE;
    // Set once a press has lasted past its first frame, cleared in the frame after its Up.
    bool touchDown = false;
    int pressedFrame = -1;
    int releasedFrame = -1;

    // Reads the axis, moves the state machine on and returns the state; stable within a frame.
    EAxisState getAxisState();
};

struct ActionData {
    std::string name;
    EActionType type = EActionType::KeyCode;
    std::vector<int> keys;
    std::vector<ActionAxis> actionAxes;

    ActionEvents actionEvents;
    ActionEvents axisPositiveEvents;
    ActionEvents axisNegativeEvents;
    // The player's own keys for this action, in place of the designers' while set.
    std::vector<int> playerKeys;
    bool hasPlayerKeys = false;

    const std::vector<int>& activeKeys() const { return hasPlayerKeys ? playerKeys : keys; }
};

struct CustomKeys {
    int negativeKey = 0;
    int positiveKey = 0;
};

struct AxisData {
    std::string name;
    EAxisType type = EAxisType::Ludra;
    std::vector<std::string> ludraAxes;
    std::vector<CustomKeys> customKeys;
    bool normalize = false;

    bool useIt = false;
    Events::HandlerList<Events::AxisHandler> axisHandler;
};

} // namespace Korvane
