#pragma once
// A keyframe clip: curves that move child transforms, found by path below the animated
// object, with linear interpolation between keys. Immutable once loaded.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

namespace fen {

enum class EAnimProperty { LocalPosition, LocalRotation, LocalScale };

const char* ToString(EAnimProperty property);

enum class EClipWrap { Clamp, Loop };

struct AnimKey {
    float time = 0.0f;
    // Position or scale, or Euler angles in degrees for rotations (interpolated per angle,
    // so a key pair may turn by more than 180 degrees).
    glm::vec3 value{0.0f};
};

struct AnimCurve {
    // Child path relative to the animated object: "" is the object itself, "Body/WingL" a grandchild.
    std::string path;
    EAnimProperty property = EAnimProperty::LocalPosition;
    // Sorted by time, at least one.
    std::vector<AnimKey> keys;

    // Before the first key the first value, after the last the last value.
    glm::vec3 Evaluate(float time) const;
};

struct AnimationClipResult;

class AnimationClip {
public:
    std::string name;
    float length = 0.0f;
    EClipWrap wrap = EClipWrap::Clamp;
    std::vector<AnimCurve> curves;

    // Time within the clip for a time since the clip started, by its wrap mode.
    float WrapTime(float time) const;
    // One value per curve, in curve order, at a clip time (not wrapped here).
    void Sample(float clipTime, std::vector<glm::vec3>& outValues) const;

    // A clip with no curves. Stands in for a missing asset.
    static std::shared_ptr<const AnimationClip> Empty(std::string_view name);
    // Parses the JSON text of a clip asset (format in content/animation/README.md).
    static AnimationClipResult Parse(std::string_view assetName, std::string_view jsonText);
};

struct AnimationClipResult {
    std::shared_ptr<const AnimationClip> clip;
    std::string error;

    bool ok() const { return clip != nullptr; }
};

} // namespace fen
