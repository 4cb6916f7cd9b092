/*
 * Decides what happens when a key is given to an action, and turns key codes into text for the
 * screen. Bind first checks the key with Refusal, then works out the action's new keys and the
 * swaps for other actions, and only then stores them through PlayerKeys. KindOf splits codes into
 * gamepad and everything else, and both the replacement and the displayed columns rest on that
 * split. Keys are stored by their fen::KeyName names, while DisplayName is for showing only.
 */
#include "kit/menu/KeyRebinding.h"

#include "kit/input/InputSettings.h"
#include "kit/input/PlayerKeys.h"
#include "platform/input/KeyNames.h"

#include <algorithm>

namespace Korvane {

namespace {

// These must stay the names from fen::KeyName, not the display names, because PlayerKeys::Bind
// takes key names.
std::vector<std::string> Names(const std::vector<int>& codes) {
    std::vector<std::string> names;
    for (int code : codes)
        names.push_back(fen::KeyName(code));
    return names;
}

std::string Join(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts)
        out += (out.empty() ? "" : ", ") + p;
    return out;
}

std::string JoinDisplay(const std::vector<int>& codes) {
    std::vector<std::string> parts;
    for (int code : codes)
        parts.push_back(KeyRebinding::DisplayName(code));
    return Join(parts);
}

// Stores the keys; false (with the reason kept) when the store refused them.
bool Store(const ActionData& action, const std::vector<int>& codes, std::string& notice) {
    std::string error;
    if (PlayerKeys::Bind(action.name, Names(codes), error))
        return true;
    notice = error;
    return false;
}

} // namespace

EKeyKind KeyRebinding::KindOf(int code) {
    return code >= fen::kGamepadKeyBase && code < fen::kKeyCodeCount ? EKeyKind::Gamepad : EKeyKind::KeyboardMouse;
}

std::string KeyRebinding::Refusal(int code) {
    // The range is tested first, so the name is looked up only for codes within the table's
    // bounds.
    if (code <= fen::kKeyNone || code >= fen::kKeyCodeCount || fen::KeyName(code).empty())
        return "That key cannot be used";
    const std::string name = fen::KeyName(code);
    for (int digit = 1; digit <= 9; ++digit)
        if (name == std::to_string(digit))
            return name + " selects a weapon; pick another key";
    // The help key, and the window's own keys (full screen, screenshot, console).
    if (name == "F1")
        return "F1 shows the help; pick another key";
    if (name == "F11" || name == "F12" || name == "`")
        return name + " belongs to the window; pick another key";
    return {};
}

// Returns early with nothing stored for an unknown action, a refused key, unchanged keys or a swap
// that would empty another action.
KeyRebinding::Result KeyRebinding::Bind(std::string_view actionName, int code) {
    Result result;
    ActionData* action = InputSettings::FindAction(actionName);
    if (!action) {
        result.notice = "No action " + std::string(actionName);
        return result;
    }
    if (std::string why = Refusal(code); !why.empty()) {
        result.notice = why;
        return result;
    }
    const EKeyKind kind = KindOf(code);
    // The action's keys with the new key in place of those of its kind (where the first was).
    const std::vector<int> before = action->activeKeys();
    // For keys W, Up and a pad button, binding E gives E and the pad button, with W and Up
    // displaced. The new key goes in once, at the place of W.
    std::vector<int> keys, displaced;
    bool placed = false;
    for (int k : before) {
        if (KindOf(k) != kind) {
            keys.push_back(k);
            continue;
        }
        if (!placed) {
            keys.push_back(code);
            placed = true;
        }
        if (k != code)
            displaced.push_back(k);
    }
    // The action had no key of this kind, so the new one is added at the end and nothing is
    // displaced.
    if (!placed)
        keys.push_back(code);
    // The comparison includes order, and equal lists leave both changed and notice at their
    // defaults.
    if (keys == before)
        return result;
    // Every other action that had the key swaps it for the displaced ones; one that would be
    // left without any key refuses the change, so no action becomes unreachable.
    std::vector<std::pair<ActionData*, std::vector<int>>> swaps;
    for (ActionData& other : InputSettings::ActionDB()) {
        const std::vector<int>& theirs = other.activeKeys();
        if (&other == action || std::find(theirs.begin(), theirs.end(), code) == theirs.end())
            continue;
        // If the other action had E and F, and W and Up were displaced, it ends with W, Up and F.
        // Keys it already has are not added twice.
        std::vector<int> rest;
        for (int k : theirs) {
            if (k != code) {
                rest.push_back(k);
                continue;
            }
            for (int d : displaced)
                if (std::find(theirs.begin(), theirs.end(), d) == theirs.end() &&
                    std::find(rest.begin(), rest.end(), d) == rest.end())
                    rest.push_back(d);
        }
        // Happens when the key was the other action's only one and nothing was displaced to
        // replace it, for example when the first action had no key of this kind.
        if (rest.empty()) {
            result.notice = DisplayName(code) + " is the only key of " + other.name + "; give it another first";
            return result;
        }
        // Only collected here, so a refusal by a later action in the loop still leaves every
        // action untouched.
        swaps.emplace_back(&other, std::move(rest));
    }
    if (!Store(*action, keys, result.notice))
        return result;
    result.changed = true;
    std::vector<std::string> told;
    for (const auto& [other, rest] : swaps) {
        if (!Store(*other, rest, result.notice))
            return result;
        told.push_back(other->name + " now " + JoinDisplay(rest));
    }
    if (!told.empty())
        result.notice = DisplayName(code) + " was taken: " + Join(told);
    return result;
}

std::string KeyRebinding::DisplayName(int code) {
    const std::string name = fen::KeyName(code);
    // The prefix "Gamepad " is 8 characters long, so "Gamepad A" is shown as "A".
    if (KindOf(code) == EKeyKind::Gamepad && name.rfind("Gamepad ", 0) == 0)
        return name.substr(8);
    // Indexed by distance from the first mouse code, so the table needs an entry for every mouse
    // button code.
    static const char* const mouse[] = {"Left click", "Right click", "Middle click", "Mouse 4", "Mouse 5"};
    if (code >= fen::kMouseKeyBase && code < fen::kMouseKeyBase + fen::kMouseButtonCount)
        return mouse[code - fen::kMouseKeyBase];
    return name;
}

std::string KeyRebinding::KeysText(const ActionData& action, EKeyKind kind) {
    std::vector<std::string> parts;
    for (int code : action.activeKeys())
        if (KindOf(code) == kind)
            parts.push_back(DisplayName(code));
    // Actions of type KeyCode show keys only; for other types the axes are listed after the keys.
    if (action.type != EActionType::KeyCode)
        for (const ActionAxis& axis : action.actionAxes) {
            const bool pad = axis.axisName.rfind("Gamepad ", 0) == 0;
            if (kind == EKeyKind::Gamepad && pad)
                parts.push_back(axis.axisName.substr(8));
            else if (kind == EKeyKind::KeyboardMouse && axis.axisName == "Mouse ScrollWheel")
                parts.push_back("Wheel");
        }
    // Drops repeated labels but keeps the first of each in order, so two wheel axes appear as one
    // "Wheel".
    std::vector<std::string> unique;
    for (const std::string& p : parts)
        if (std::find(unique.begin(), unique.end(), p) == unique.end())
            unique.push_back(p);
    return unique.empty() ? "-" : Join(unique);
}

} // namespace Korvane
