// Reading the InputSettings asset: enumerations and keys are written by name, so the
// designers' file reads as the controls it describes.
#include "kit/input/InputSettings.h"

#include "platform/base/JsonNumber.h"
#include "platform/input/KeyNames.h"

#include <nlohmann/json.hpp>

#include <array>
#include <utility>

namespace Korvane {

namespace {

using nlohmann::json;

// An absent key counts as success and leaves out at its default, so the asset may omit it. A key
// that is present must be one of the listed names, spelled exactly: "keycode" fails where
// "KeyCode" passes. On failure out is unchanged.
template <class E, size_t N>
bool ReadEnum(const json& obj, const char* key, const std::array<std::pair<const char*, E>, N>& names, E& out) {
    auto it = obj.find(key);
    if (it == obj.end())
        return true;
    // An explicit null is present but no string, so it is an error rather than a request for the
    // default.
    if (!it->is_string())
        return false;
    for (const auto& [name, value] : names)
        if (*it == name) {
            out = value;
            return true;
        }
    return false;
}

constexpr std::array<std::pair<const char*, EActionType>, 3> kActionTypes = {
    {{"KeyCode", EActionType::KeyCode}, {"Axis", EActionType::Axis}, {"Mixed", EActionType::Mixed}}};
constexpr std::array<std::pair<const char*, EAxisType>, 3> kAxisTypes = {
    {{"Ludra", EAxisType::Ludra}, {"Custom", EAxisType::Custom}, {"Mixed", EAxisType::Mixed}}};
constexpr std::array<std::pair<const char*, EAxisStateClamp>, 3> kClamps = {
    {{"NotClamped", EAxisStateClamp::NotClamped},
     {"OnlyPositive", EAxisStateClamp::OnlyPositive},
     {"OnlyNegative", EAxisStateClamp::OnlyNegative}}};
constexpr std::array<std::pair<const char*, EAxisSource>, 2> kSources = {
    {{"InputManager", EAxisSource::InputManager}, {"NativeInput", EAxisSource::NativeInput}}};

// The value for "no key" doubles as the sign of an unknown name, so no entry can name it. On an
// unknown name out has already been overwritten with it.
bool ReadKey(const json& value, int& out) {
    if (!value.is_string())
        return false;
    out = fen::KeyFromName(value.get<std::string>());
    return out != fen::kKeyNone;
}

// What is wrong with one action, or "".
std::string ReadAction(const json& a, ActionData& out) {
    // The name comes first because the later messages quote it to point the designer at the
    // record.
    if (!a.is_object() || !fen::OptionalString(a, "name", out.name) || out.name.empty())
        return "an action has no name";
    const std::string where = "action " + out.name + ": ";
    if (!ReadEnum(a, "type", kActionTypes, out.type))
        return where + "type is not KeyCode, Axis or Mixed";
    // The list may be left out, but one unknown name in it rejects the action instead of dropping
    // just that key.
    if (auto keys = a.find("keys"); keys != a.end()) {
        if (!keys->is_array())
            return where + "keys is not a list";
        for (const json& k : *keys) {
            int code = 0;
            if (!ReadKey(k, code))
                return where + "unknown key " + k.dump();
            out.keys.push_back(code);
        }
    }
    if (auto axes = a.find("actionAxes"); axes != a.end()) {
        if (!axes->is_array())
            return where + "actionAxes is not a list";
        for (const json& x : *axes) {
            ActionAxis axis;
            if (!x.is_object() || !fen::OptionalString(x, "axisName", axis.axisName) || axis.axisName.empty())
                return where + "an action axis has no axisName";
            if (!ReadEnum(x, "axisSource", kSources, axis.axisSource))
                return where + "axisSource is not InputManager or NativeInput";
            if (!ReadEnum(x, "axisStateClamp", kClamps, axis.axisStateClamp))
                return where + "axisStateClamp is not NotClamped, OnlyPositive or OnlyNegative";
            if (auto t = x.find("threshold"); t != x.end()) {
                // The type is tested before get<float>, which throws on a value that is no number.
                // Both ends are allowed: 0 and 1 pass, 1.5 does not. Without the entry the axis
                // keeps its default threshold.
                if (!t->is_number() || t->get<float>() < 0.0f || t->get<float>() > 1.0f)
                    return where + "threshold is not a number from 0 to 1";
                axis.threshold = t->get<float>();
            }
            out.actionAxes.push_back(std::move(axis));
        }
    }
    return {};
}

std::string ReadAxis(const json& a, AxisData& out) {
    if (!a.is_object() || !fen::OptionalString(a, "name", out.name) || out.name.empty())
        return "an axis has no name";
    const std::string where = "axis " + out.name + ": ";
    if (!ReadEnum(a, "type", kAxisTypes, out.type))
        return where + "type is not Ludra, Custom or Mixed";
    if (auto names = a.find("ludraAxes"); names != a.end()) {
        if (!names->is_array())
            return where + "ludraAxes is not a list";
        for (const json& n : *names) {
            // Only the form is checked here; whether the input layer knows an axis of that name is
            // not.
            if (!n.is_string() || n.get<std::string>().empty())
                return where + "a ludraAxes entry is not a name";
            out.ludraAxes.push_back(n.get<std::string>());
        }
    }
    if (auto pairs = a.find("customKeys"); pairs != a.end()) {
        if (!pairs->is_array())
            return where + "customKeys is not a list";
        for (const json& p : *pairs) {
            CustomKeys keys;
            // Both keys are looked for with contains first, because operator[] on a const object
            // must not be asked for an absent key. A pair with only one direction is refused.
            if (!p.is_object() || !p.contains("negativeKey") || !p.contains("positiveKey") ||
                !ReadKey(p["negativeKey"], keys.negativeKey) || !ReadKey(p["positiveKey"], keys.positiveKey))
                return where + "a key pair needs a known negativeKey and positiveKey";
            out.customKeys.push_back(keys);
        }
    }
    if (auto n = a.find("normalize"); n != a.end()) {
        // Numbers are not accepted in place of a boolean, so 1 is an error.
        if (!n->is_boolean())
            return where + "normalize is not true or false";
        out.normalize = n->get<bool>();
    }
    return {};
}

} // namespace

// All or nothing: the first bad record discards what was read before it, so a half-filled registry
// is never returned. Actions are read before axes, so a mistake in an action hides one in an axis
// until it is corrected.
std::unique_ptr<InputSettings> InputSettings::FromJson(const nlohmann::json& data, std::string& error) {
    auto settings = std::make_unique<InputSettings>();
    auto actions = data.is_object() ? data.find("actionDatabase") : data.end();
    auto axes = data.is_object() ? data.find("axesDatabase") : data.end();
    // The comparison with end() has to precede is_array(), since the end iterator must not be
    // dereferenced. Data that is no object arrives here as end() too. Empty lists are accepted.
    if (actions == data.end() || !actions->is_array() || axes == data.end() || !axes->is_array()) {
        error = "needs the lists \"actionDatabase\" and \"axesDatabase\"";
        return nullptr;
    }
    for (const json& a : *actions) {
        ActionData action;
        // Overwritten for each record, and empty after a good one. Callers should test the
        // returned pointer, not this text: with two empty lists it keeps whatever it held before.
        error = ReadAction(a, action);
        if (!error.empty())
            return nullptr;
        settings->actionDatabase.push_back(std::move(action));
    }
    for (const json& a : *axes) {
        AxisData axis;
        error = ReadAxis(a, axis);
        if (!error.empty())
            return nullptr;
        settings->axesDatabase.push_back(std::move(axis));
    }
    return settings;
}

} // namespace Korvane
