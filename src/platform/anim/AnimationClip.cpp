/*
 * Turns the JSON text of a clip into checked curves and samples them at a given time. Parse reads
 * the whole document first and settles wrap and length last, because a length left out is taken
 * from the keys. Sampling leans on what parsing has checked: keys in rising time order and at
 * least one per curve. A caller maps its running time with WrapTime and hands the result to
 * Sample.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimJsonReader.h"

namespace fen {

const char* ToString(EAnimProperty property) {
    switch (property) {
    case EAnimProperty::LocalPosition: return "localPosition";
    case EAnimProperty::LocalRotation: return "localRotation";
    case EAnimProperty::LocalScale: return "localScale";
    }
    return "?";
}

// Clamps outside the keys and interpolates linearly between the two keys around the time.
glm::vec3 AnimCurve::Evaluate(float time) const {
    if (keys.empty())
        return glm::vec3(0.0f);
    if (time <= keys.front().time)
        return keys.front().value;
    if (time >= keys.back().time)
        return keys.back().value;
    // Finds the first key later than time. The two returns above leave time strictly between the
    // first and last key, so next is neither begin nor end and both neighbours exist.
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const AnimKey& k) { return t < k.time; });
    const AnimKey& b = *next;
    const AnimKey& a = *(next - 1);
    float span = b.time - a.time;
    // With keys at 1 and 3 and a time of 1.5, f is 0.5 / 2 = 0.25, a quarter of the way from a to
    // b. The test on span keeps two keys at the same time from dividing by zero.
    float f = span > 0.0f ? (time - a.time) / span : 1.0f;
    return a.value + (b.value - a.value) * f;
}

float AnimationClip::WrapTime(float time) const {
    // Also keeps fmod below from getting a zero divisor.
    if (length <= 0.0f)
        return 0.0f;
    if (wrap == EClipWrap::Loop) {
        float t = std::fmod(time, length);
        // fmod keeps the sign of time, so a negative time is moved up by one length: with length
        // 1, 2.5 gives 0.5 and -0.25 gives 0.75.
        return t < 0.0f ? t + length : t;
    }
    return std::clamp(time, 0.0f, length);
}

void AnimationClip::Sample(float clipTime, std::vector<glm::vec3>& outValues) const {
    // Resizing the caller's vector lets its storage be reused from one call to the next.
    outValues.resize(curves.size());
    for (size_t i = 0; i < curves.size(); ++i)
        outValues[i] = curves[i].Evaluate(clipTime);
}

std::shared_ptr<const AnimationClip> AnimationClip::Empty(std::string_view name) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    return clip;
}

namespace {

using Json = nlohmann::json;

bool ParseProperty(std::string_view text, EAnimProperty& out) {
    static constexpr std::pair<std::string_view, EAnimProperty> kProps[] = {
        {"localPosition", EAnimProperty::LocalPosition},
        {"localRotation", EAnimProperty::LocalRotation},
        {"localScale", EAnimProperty::LocalScale},
    };
    for (const auto& [word, prop] : kProps)
        if (word == text) {
            out = prop;
            return true;
        }
    return false;
}

// Reads one curve and appends it to the clip as the last step, so a curve that fails halfway is
// not added.
void ParseCurve(AnimJsonReader& r, const Json& c, const std::string& path, AnimationClip& clip) {
    if (!c.is_object())
        return r.Fail(path, "must be an object");
    AnimCurve curve;
    std::string property;
    r.String(c, "path", path, curve.path);
    r.String(c, "property", path, property, true);
    const Json* keys = r.Array(c, "keys", path, true);
    // keys is dereferenced further down on the strength of this check, so it has to stay ahead of
    // that use.
    if (r.failed())
        return;
    if (!ParseProperty(property, curve.property))
        return r.Fail(AnimJsonReader::Join(path, "property"), "must be localPosition, localRotation or localScale");
    if (!curve.path.empty() && (curve.path.front() == '/' || curve.path.back() == '/'))
        return r.Fail(AnimJsonReader::Join(path, "path"), "must not start or end with '/'");
    // One curve per pair of path and property; a second one would set the same value of the same
    // transform.
    for (const auto& other : clip.curves)
        if (other.path == curve.path && other.property == curve.property)
            return r.Fail(path, "a second " + property + " curve for " + AnimJsonReader::Quote(curve.path));
    if (keys->empty())
        return r.Fail(AnimJsonReader::Join(path, "keys"), "must hold at least one key");
    std::string keysPath = AnimJsonReader::Join(path, "keys");
    for (size_t i = 0; i < keys->size(); ++i) {
        const Json& k = (*keys)[i];
        std::string keyPath = AnimJsonReader::Index(keysPath, i);
        if (!k.is_object())
            return r.Fail(keyPath, "must be an object");
        AnimKey key;
        r.Float(k, "t", keyPath, key.time, true);
        if (r.failed())
            return;
        auto v = k.find("v");
        if (v == k.end())
            return r.Fail(AnimJsonReader::Join(keyPath, "v"), "missing");
        if (!r.Vec3(*v, AnimJsonReader::Join(keyPath, "v"), key.value))
            return;
        if (key.time < 0.0f)
            return r.Fail(AnimJsonReader::Join(keyPath, "t"), "must not be negative");
        // Strictly rising times are what the binary search in Evaluate needs, and they keep the
        // span between neighbours above zero.
        if (!curve.keys.empty() && key.time <= curve.keys.back().time)
            return r.Fail(AnimJsonReader::Join(keyPath, "t"), "keys must be in increasing time order");
        curve.keys.push_back(key);
    }
    clip.curves.push_back(std::move(curve));
}

} // namespace

AnimationClipResult AnimationClip::Parse(std::string_view assetName, std::string_view jsonText) {
    AnimJsonReader r(assetName);
    auto doc = r.ParseObject(jsonText);
    if (!doc)
        return {nullptr, r.error()};
    auto clip = std::make_shared<AnimationClip>();
    clip->name = assetName;
    // Optional, so that a length left out can be told from one given as 0, which is refused below.
    std::optional<float> length;
    std::string wrap;
    r.Float(*doc, "length", "", length);
    r.String(*doc, "wrap", "", wrap);
    if (const Json* curves = r.Array(*doc, "curves", "")) {
        for (size_t i = 0; i < curves->size() && !r.failed(); ++i)
            ParseCurve(r, (*curves)[i], AnimJsonReader::Index("curves", i), *clip);
    }
    if (!r.failed()) {
        if (wrap == "loop")
            clip->wrap = EClipWrap::Loop;
        else if (wrap.empty() || wrap == "clamp")
            clip->wrap = EClipWrap::Clamp;
        else
            r.Fail("wrap", "must be loop or clamp");
    }
    if (!r.failed()) {
        // Calling back() is fine here because ParseCurve refuses a curve without keys. Curves
        // ending at 0.5 and 1.2 give a length of 1.2; a given length of 2 wins and holds the last
        // values from 1.2 on.
        float lastKey = 0.0f;
        for (const auto& curve : clip->curves)
            lastKey = std::max(lastKey, curve.keys.back().time);
        clip->length = length.value_or(lastKey);
        if (clip->length <= 0.0f)
            r.Fail("length", "must be above 0 (give it, or keys after time 0)");
    }
    if (r.failed())
        return {nullptr, r.error()};
    return {std::move(clip), {}};
}

} // namespace fen
