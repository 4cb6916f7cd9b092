/*
 * Parses touch controls from JSON into definitions, all or nothing: the first bad control empties
 * the list and leaves its message in error. ReadControl fills one definition, with an empty string
 * meaning success. Absent rectangle keys keep the defaults already in the definition, and the
 * rules that span several fields are checked once these are read.
 */
#include "platform/ui/TouchControlDef.h"
#include "platform/base/JsonNumber.h"

#include "platform/base/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace fen {
namespace {

// An absent key is a success that leaves out as it was, so callers preset their default. A single
// number fills both axes: 0.5 gives (0.5, 0.5).
bool ReadVec2(const nlohmann::json& obj, const char* key, glm::vec2& out) {
    auto it = obj.find(key);
    if (it == obj.end())
        return true;
    float one = 0.0f;
    if (it->is_number()) {
        if (!FiniteNumber(*it, one))
            return false;
        out = glm::vec2(one);
        return true;
    }
    // Read into a local first, so a bad second element can't leave out half written.
    glm::vec2 v;
    if (!it->is_array() || it->size() != 2 || !FiniteNumber((*it)[0], v.x) || !FiniteNumber((*it)[1], v.y))
        return false;
    out = v;
    return true;
}

std::string ReadControl(const nlohmann::json& c, TouchControlDef& def) {
    if (!c.is_object())
        return "a control is not an object";
    if (!OptionalString(c, "name", def.name) || def.name.empty())
        return "a control has no name";
    std::string kind;
    if (!OptionalString(c, "kind", kind))
        return "control " + def.name + ": kind is not a text";
    // An empty kind is refused as unknown; the struct's default of Button is no fallback here.
    if (kind == "stick")
        def.kind = ETouchControlKind::Stick;
    else if (kind == "drag")
        def.kind = ETouchControlKind::Drag;
    else if (kind == "button")
        def.kind = ETouchControlKind::Button;
    else
        return "control " + def.name + ": unknown kind \"" + kind + "\"";

    // The -1 marks an absent anchor. The shorthand is applied before the detailed keys so that
    // they can override it: anchor [1, 0] sets both anchors and the pivot to (1, 0), and a pivot
    // key then replaces only the pivot.
    glm::vec2 anchor(-1.0f);
    if (!ReadVec2(c, "anchor", anchor))
        return "control " + def.name + ": bad anchor";
    if (anchor.x >= 0.0f)
        def.rect.anchorMin = def.rect.anchorMax = def.rect.pivot = anchor;
    if (!ReadVec2(c, "anchorMin", def.rect.anchorMin) || !ReadVec2(c, "anchorMax", def.rect.anchorMax) ||
        !ReadVec2(c, "pivot", def.rect.pivot) || !ReadVec2(c, "size", def.rect.sizeDelta) ||
        !ReadVec2(c, "position", def.rect.anchoredPosition))
        return "control " + def.name + ": bad rectangle";
    if (!OptionalString(c, "axisX", def.axisX) || !OptionalString(c, "axisY", def.axisY) ||
        !OptionalString(c, "button", def.button) || !OptionalString(c, "label", def.label) ||
        !OptionalString(c, "sprite", def.sprite))
        return "control " + def.name + ": a name field is not a text";
    if (auto it = c.find("sensitivity"); it != c.end()) {
        if (!FiniteNumber(*it, def.sensitivity))
            return "control " + def.name + ": sensitivity is not a finite number";
    }
    if (auto it = c.find("floating"); it != c.end()) {
        if (!it->is_boolean())
            return "control " + def.name + ": floating is not true or false";
        def.floating = it->get<bool>();
    }
    if (def.kind == ETouchControlKind::Button && def.button.empty())
        return "control " + def.name + ": a button needs a button name";
    if (def.kind != ETouchControlKind::Button && def.axisX.empty() && def.axisY.empty())
        return "control " + def.name + ": needs axisX or axisY";

    // Only sides with a fixed size can be checked; stretched sides follow the screen.
    for (int i = 0; i < 2; ++i) {
        // Each axis is checked alone: a fixed size of [40, 60] becomes [48, 60]. Where the anchors
        // differ, sizeDelta is only added to the span and may rightly be small or negative.
        if (def.rect.anchorMin[i] == def.rect.anchorMax[i] && def.rect.sizeDelta[i] < kMinTouchControlDp) {
            Log::Warning("Touch controls: " + def.name + " is smaller than 48 dp; enlarged");
            def.rect.sizeDelta[i] = kMinTouchControlDp;
        }
    }
    return {};
}

} // namespace

TouchControlsData ParseTouchControls(const nlohmann::json& data) {
    TouchControlsData out;
    // Data that is not an object takes the end iterator, so it shares the error path of a missing
    // list.
    auto it = data.is_object() ? data.find("controls") : data.end();
    if (it == data.end() || !it->is_array()) {
        out.error = "no \"controls\" list";
        return out;
    }
    for (const nlohmann::json& c : *it) {
        TouchControlDef def;
        out.error = ReadControl(c, def);
        if (!out.error.empty()) {
            out.controls.clear();
            return out;
        }
        out.controls.push_back(std::move(def));
    }
    return out;
}

} // namespace fen
