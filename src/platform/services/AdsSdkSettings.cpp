/*
 * Reads the ad settings from JSON on top of built-in defaults. Small typed readers check one key
 * at a time, and section readers chain them and add to a path, so an error names the exact key. A
 * missing key is not an error and keeps the value already there. Reading stops at the first fault,
 * and the caller's settings are replaced only when the whole document passes.
 */
#include "platform/services/AdsSdkSettings.h"
#include "platform/base/JsonNumber.h"

#include <nlohmann/json.hpp>

#include <cctype>

namespace fen {

namespace {

using json = nlohmann::json;

// Reads doc[key] into out when present; false with the key named in error on a wrong type.
bool Read(const json& doc, const char* key, double& out, std::string& error, const std::string& path) {
    auto it = doc.find(key);
    if (it == doc.end())
        return true;
    if (!FiniteNumber(*it, out)) {
        error = path + key + ": expected a finite number";
        return false;
    }
    // out already holds the negative number here; that does no harm, because FromJson discards its
    // working copy on failure.
    if (out < 0.0) {
        error = path + key + ": must not be negative";
        return false;
    }
    return true;
}

// Negative values are allowed here, unlike in the overload for double. 3.0 is refused because the
// JSON library stores it as a floating-point number, and 3000000000 because it does not fit an
// int.
bool Read(const json& doc, const char* key, int& out, std::string& error, const std::string& path) {
    auto it = doc.find(key);
    if (it == doc.end())
        return true;
    if (!it->is_number_integer() || !WholeNumber(*it, out)) {
        error = path + key + ": expected an integer from " + std::to_string(std::numeric_limits<int>::min()) + " to " +
                std::to_string(std::numeric_limits<int>::max());
        return false;
    }
    return true;
}

bool Read(const json& doc, const char* key, bool& out, std::string& error, const std::string& path) {
    auto it = doc.find(key);
    if (it == doc.end())
        return true;
    // 0 and 1 are not taken as booleans.
    if (!it->is_boolean()) {
        error = path + key + ": expected true or false";
        return false;
    }
    out = it->get<bool>();
    return true;
}

bool Read(const json& doc, const char* key, std::string& out, std::string& error, const std::string& path) {
    auto it = doc.find(key);
    if (it == doc.end())
        return true;
    if (!it->is_string()) {
        error = path + key + ": expected a text";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

// Tells three cases apart: absent gives true with out null, an object gives true with out set, and
// any other type, JSON null included, gives false. out points into doc, so it is valid only while
// doc lives unchanged.
bool ReadObject(const json& doc, const char* key, const json*& out, std::string& error, const std::string& path) {
    out = nullptr;
    auto it = doc.find(key);
    if (it == doc.end())
        return true;
    if (!it->is_object()) {
        error = path + key + ": expected an object";
        return false;
    }
    out = &*it;
    return true;
}

// Overwrites only the fields present in doc, so whatever the caller put in out beforehand acts as
// the defaults.
bool ReadUnit(const json& doc, AdUnitBehaviour& out, std::string& error, const std::string& path) {
    std::string failure;
    if (!Read(doc, "fillRate", out.fillRate, error, path) || !Read(doc, "loadLatency", out.loadLatency, error, path) ||
        !Read(doc, "failure", failure, error, path) || !Read(doc, "errorCode", out.errorCode, error, path) ||
        !Read(doc, "errorName", out.errorName, error, path) ||
        !Read(doc, "errorMessage", out.errorMessage, error, path) || !Read(doc, "rewarded", out.rewarded, error, path))
        return false;
    // Read has already refused negative values, so only the upper bound is left: 1.0 passes, 1.2
    // does not.
    if (out.fillRate > 1.0) {
        error = path + "fillRate: must lie in 0..1";
        return false;
    }
    // The names are case-sensitive. An absent or empty text keeps the failure already in out,
    // whereas "none" clears one inherited from a placement default.
    if (failure == "none")
        out.failure = EAdFailure::None;
    else if (failure == "load")
        out.failure = EAdFailure::Load;
    else if (failure == "show")
        out.failure = EAdFailure::Show;
    else if (!failure.empty()) {
        error = path + "failure: expected none, load or show";
        return false;
    }
    return true;
}

// An absent unit counts as success and leaves out as it was. The key joins the path, giving
// messages such as "mobileAds.banner.fillRate: must lie in 0..1".
bool ReadUnitAt(const json& doc, const char* key, AdUnitBehaviour& out, std::string& error, const std::string& path) {
    const json* unit = nullptr;
    if (!ReadObject(doc, key, unit, error, path))
        return false;
    return unit == nullptr || ReadUnit(*unit, out, error, path + key + ".");
}

// These two keys sit directly in the SDK's section, not in an object of their own; adDuration
// fills the field duration.
bool ReadFullScreen(const json& doc, FullScreenBehaviour& out, std::string& error, const std::string& path) {
    return Read(doc, "adDuration", out.duration, error, path) &&
           Read(doc, "closeButtonDelay", out.closeButtonDelay, error, path);
}

// Lower-case a to f are refused. The cast matters because isdigit is undefined for negative char
// values.
bool IsDeviceId(const std::string& id) {
    if (id.size() != 32)
        return false;
    for (char c : id)
        if (!std::isdigit(static_cast<unsigned char>(c)) && !(c >= 'A' && c <= 'F'))
            return false;
    return true;
}

bool ReadMobileAds(const json& doc, MobileAdsBehaviour& out, std::string& error) {
    const std::string path = "mobileAds.";
    // The chain runs in order and ends at the first failure, so error describes the first bad key
    // in this order, not in the file's.
    if (!Read(doc, "testDeviceId", out.testDeviceId, error, path) ||
        !Read(doc, "initFails", out.initFails, error, path) ||
        !Read(doc, "initLatency", out.initLatency, error, path) ||
        !Read(doc, "inspectorLatency", out.inspectorLatency, error, path) ||
        !ReadUnitAt(doc, "banner", out.banner, error, path) ||
        !ReadUnitAt(doc, "interstitial", out.interstitial, error, path) ||
        !ReadUnitAt(doc, "rewarded", out.rewarded, error, path) || !ReadFullScreen(doc, out.fullScreen, error, path) ||
        !Read(doc, "rewardAmount", out.rewardAmount, error, path) ||
        !Read(doc, "rewardType", out.rewardType, error, path))
        return false;
    // An empty id is accepted as it stands; only a non-empty one must have the right form.
    if (!out.testDeviceId.empty() && !IsDeviceId(out.testDeviceId)) {
        error = path + "testDeviceId: expected 32 upper-case hexadecimal digits";
        return false;
    }
    return true;
}

bool ReadLudraAds(const json& doc, LudraAdsBehaviour& out, std::string& error) {
    const std::string path = "ludraAds.";
    if (!Read(doc, "initFails", out.initFails, error, path) ||
        !Read(doc, "initLatency", out.initLatency, error, path) ||
        !Read(doc, "initErrorName", out.initErrorName, error, path) ||
        !Read(doc, "initErrorMessage", out.initErrorMessage, error, path) ||
        !ReadFullScreen(doc, out.fullScreen, error, path))
        return false;
    const json* placements = nullptr;
    if (!ReadObject(doc, "placements", placements, error, path))
        return false;
    // Without a placements object the built-in placements stay.
    if (placements == nullptr)
        return true;
    // Every placement starts from the "default" entry when there is one.
    AdUnitBehaviour base;
    if (!ReadUnitAt(*placements, "default", base, error, path + "placements."))
        return false;
    // Once placements are given, they replace the built-in ones entirely; an empty object leaves
    // none. A placement that keeps a built-in name therefore loses its built-in values, including
    // the rewarded flag, unless the file sets them again.
    out.placements.clear();
    for (auto it = placements->begin(); it != placements->end(); ++it) {
        // The default entry is only a template and does not become a placement itself.
        if (it.key() == "default")
            continue;
        if (!it->is_object()) {
            error = path + "placements." + it.key() + ": expected an object";
            return false;
        }
        // A fresh copy for each placement keeps them independent. With fillRate 0.5 in the default
        // entry, a placement that sets only loadLatency gets 0.5 as well, and its latency does not
        // leak into the next.
        AdUnitBehaviour unit = base;
        if (!ReadUnit(*it, unit, error, path + "placements." + it.key() + "."))
            return false;
        out.placements[it.key()] = unit;
    }
    return true;
}

} // namespace

// Starts from the member defaults and adds four placements, an interstitial and a rewarded one for
// each mobile platform. The rewarded pair differs only in its flag.
AdsSdkSettings AdsSdkSettings::Defaults() {
    AdsSdkSettings s;
    for (const char* id : {"Interstitial_Android", "Interstitial_iOS"})
        s.ludraAds.placements[id] = AdUnitBehaviour{};
    AdUnitBehaviour rewarded;
    rewarded.rewarded = true;
    for (const char* id : {"Rewarded_Android", "Rewarded_iOS"})
        s.ludraAds.placements[id] = rewarded;
    return s;
}

bool AdsSdkSettings::FromJson(const json& doc, AdsSdkSettings& out, std::string& error) {
    // All reading goes into this copy, so a failure at any point leaves out untouched.
    AdsSdkSettings s = Defaults();
    if (!doc.is_object()) {
        error = "expected an object";
        return false;
    }
    // The seed passes through int to use the integer reader. A negative one wraps on the way back:
    // -1 becomes the largest unsigned value.
    int seed = static_cast<int>(s.seed);
    if (!Read(doc, "seed", seed, error, ""))
        return false;
    s.seed = static_cast<unsigned>(seed);
    const json* section = nullptr;
    if (!ReadObject(doc, "mobileAds", section, error, ""))
        return false;
    if (section != nullptr && !ReadMobileAds(*section, s.mobileAds, error))
        return false;
    // section is reused without clearing, since ReadObject sets it to null first; an absent
    // ludraAds cannot pick up the mobileAds object.
    if (!ReadObject(doc, "ludraAds", section, error, ""))
        return false;
    if (section != nullptr && !ReadLudraAds(*section, s.ludraAds, error))
        return false;
    out = std::move(s);
    return true;
}

} // namespace fen
