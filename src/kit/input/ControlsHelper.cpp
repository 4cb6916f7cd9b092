/*
 * Builds a help text listing the controls of one input device and shows or hides it with F1.
 * HelpText walks the axes and actions of InputSettings, keeps the sources that belong to the
 * device, turns them into readable labels and drops entries left with none. OnFrame follows the
 * device used last and rebuilds the text when it is shown or when the device changes while it is
 * visible. Device membership of an axis rests on its name prefix, so the prefixes here must match
 * the names in the settings.
 */
#include "kit/input/ControlsHelper.h"

#include "kit/input/InputSettings.h"
#include "platform/core/Reflect.h"
#include "platform/input/Input.h"
#include "platform/input/KeyNames.h"
#include "platform/ui/Text.h"

#include <string_view>
#include <vector>

namespace Korvane {

namespace {

using fen::EInputDevice;

constexpr std::string_view kGamepadPrefix = "Gamepad ";
constexpr std::string_view kTouchPrefix = "Touch ";

// A string shorter than the prefix is compared whole and simply fails to match.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Splits at one boundary: codes from the gamepad base upwards are gamepad buttons, and everything
// below counts as keyboard and mouse.
EInputDevice DeviceOfKey(int code) {
    return code >= fen::kGamepadKeyBase ? EInputDevice::Gamepad : EInputDevice::KeyboardMouse;
}

EInputDevice DeviceOfAxis(std::string_view name) {
    if (StartsWith(name, kGamepadPrefix))
        return EInputDevice::Gamepad;
    if (StartsWith(name, kTouchPrefix))
        return EInputDevice::Touch;
    return EInputDevice::KeyboardMouse;
}

std::string KeyLabel(int code) {
    // Offsets 0 to 2 from the mouse base get fixed wording; any other code takes the platform's
    // key name, without the gamepad prefix that the title already makes plain.
    switch (code - fen::kMouseKeyBase) {
    case 0: return "Left mouse button";
    case 1: return "Right mouse button";
    case 2: return "Middle mouse button";
    default: break;
    }
    std::string name = fen::KeyName(code);
    return StartsWith(name, kGamepadPrefix) ? name.substr(kGamepadPrefix.size()) : name;
}

// "Gamepad Right Trigger" -> "Right Trigger"; "Touch Fire" -> "FIRE button" style names
// stay as the touch layout shows them; "Mouse ScrollWheel" -> "Mouse wheel".
std::string AxisLabel(const ActionAxis& axis) {
    std::string_view name = axis.axisName;
    // An action may use one direction of the wheel only, so the clamp decides whether the label
    // says up, down or neither.
    if (name == "Mouse ScrollWheel") {
        if (axis.axisStateClamp == EAxisStateClamp::OnlyPositive)
            return "Mouse wheel up";
        if (axis.axisStateClamp == EAxisStateClamp::OnlyNegative)
            return "Mouse wheel down";
        return "Mouse wheel";
    }
    if (StartsWith(name, kGamepadPrefix))
        return std::string(name.substr(kGamepadPrefix.size()));
    if (StartsWith(name, kTouchPrefix))
        return std::string(name.substr(kTouchPrefix.size())) + " button";
    return std::string(name);
}

// Coarser than AxisLabel on purpose of merging: "Gamepad Left X" and "Gamepad Left Y" both become
// "Left stick", which AddUnique then lists once.
std::string AxisSourceLabel(std::string_view name) {
    if (name == "Mouse X" || name == "Mouse Y")
        return "Mouse";
    if (StartsWith(name, kGamepadPrefix)) {
        // "Gamepad Left X" -> "Left stick".
        std::string_view rest = name.substr(kGamepadPrefix.size());
        return std::string(rest.substr(0, rest.find(' '))) + " stick";
    }
    if (StartsWith(name, "Touch Move"))
        return "Move stick";
    if (StartsWith(name, "Touch Look"))
        return "Drag on the look area";
    return std::string(name);
}

// Keeps the order of first appearance, so labels follow the order of the settings.
void AddUnique(std::vector<std::string>& list, std::string item) {
    for (const std::string& s : list)
        if (s == item)
            return;
    list.push_back(std::move(item));
}

std::string Join(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& s : items)
        out += (out.empty() ? "" : ", ") + s;
    return out;
}

const char* DeviceTitle(EInputDevice device) {
    switch (device) {
    case EInputDevice::KeyboardMouse: return "Controls: keyboard and mouse";
    case EInputDevice::Gamepad: return "Controls: gamepad";
    case EInputDevice::Touch: return "Controls: touch";
    }
    return "Controls";
}

} // namespace

void ControlsHelper::Reflect(fen::TypeBuilder<ControlsHelper>& t) { t.Field("helpText", &ControlsHelper::helpText); }

std::string ControlsHelper::HelpText(EInputDevice device) {
    std::string out = std::string(DeviceTitle(device)) + "\n";
    for (const AxisData& axis : InputSettings::AxesDB()) {
        std::vector<std::string> sources;
        // The two type tests exclude rather than select, so an axis that is neither Custom nor
        // Ludra contributes both its input axes and its key pairs. Pairs are listed for keyboard
        // and mouse only.
        if (axis.type != EAxisType::Custom)
            for (const std::string& name : axis.ludraAxes)
                if (DeviceOfAxis(name) == device)
                    AddUnique(sources, AxisSourceLabel(name));
        if (axis.type != EAxisType::Ludra && device == EInputDevice::KeyboardMouse)
            for (const CustomKeys& pair : axis.customKeys)
                AddUnique(sources, KeyLabel(pair.negativeKey) + " / " + KeyLabel(pair.positiveKey));
        if (!sources.empty())
            out += axis.name + ": " + Join(sources) + "\n";
    }
    for (const ActionData& action : InputSettings::ActionDB()) {
        std::vector<std::string> sources;
        // Reads activeKeys, so keys the player has set replace the designers' in the help.
        if (action.type != EActionType::Axis)
            for (int code : action.activeKeys())
                if (DeviceOfKey(code) == device)
                    AddUnique(sources, KeyLabel(code));
        // InputManager axes are left out: their names refer to axes of InputSettings, not of the
        // input layer, so the device prefixes say nothing about them.
        if (action.type != EActionType::KeyCode)
            for (const ActionAxis& axis : action.actionAxes)
                if (axis.axisSource == EAxisSource::NativeInput && DeviceOfAxis(axis.axisName) == device)
                    AddUnique(sources, AxisLabel(axis));
        if (!sources.empty())
            out += action.name + ": " + Join(sources) + "\n";
    }
    if (device == EInputDevice::KeyboardMouse)
        out += "Select weapon: 1 to 9\n";
    out += "Show or hide this help: F1";
    return out;
}

// A text assigned in the settings wins over one on the same object. The help starts hidden and its
// content is built only when first shown.
void ControlsHelper::OnCreate() {
    if (!helpText)
        helpText = GetComponent<fen::Text>();
    if (fen::Text* text = helpText.Get())
        text->enabled(false);
}

// Remembers the device the text was built for, which lets OnFrame skip the rebuild until another
// device is used.
void ControlsHelper::Refresh(EInputDevice device) {
    m_Shown = device;
    if (fen::Text* text = helpText.Get())
        text->text = HelpText(device);
}

// Only the text component is switched, so this one keeps running and can see the next F1. Without
// an input state the device falls back to keyboard and mouse.
void ControlsHelper::OnFrame() {
    fen::Text* text = helpText.Get();
    if (!text)
        return;
    const fen::InputState* in = fen::Input::state();
    const EInputDevice device = in ? in->lastDevice() : EInputDevice::KeyboardMouse;
    if (fen::Input::GetKeyDown("F1")) {
        text->enabled(!text->enabled());
        if (text->enabled())
            Refresh(device);
    } else if (text->enabled() && device != m_Shown) {
        Refresh(device);
    }
}

} // namespace Korvane
