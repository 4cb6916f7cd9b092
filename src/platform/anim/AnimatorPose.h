#pragma once
// The properties an animator drives (child path + property, gathered from its clips) and
// the pose blended from its layers each update. Slots no clip of the playing states
// animates go back to their rest value, taken from the transforms when bound.
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/anim/AnimationClip.h"

namespace fen {

class AnimatorStateMachine;

class AnimatorPose {
public:
    struct Slot {
        std::string path;
        EAnimProperty property = EAnimProperty::LocalPosition;
        // Rest and current value: `value` for positions and scales, `rotation` for rotations.
        glm::vec3 restValue{0.0f};
        glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 value{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    // Gathers the slots of every clip; clears rest values to identity (position 0, scale 1).
    void Build(const std::vector<const AnimationClip*>& clips);
    std::vector<Slot>& slots() { return m_Slots; }
    const std::vector<Slot>& slots() const { return m_Slots; }
    // Blends every layer of the state machine into the slots' current values.
    void Evaluate(const AnimatorStateMachine& machine);

    // Engine Euler convention: degrees, Z then X then Y (q = qY * qX * qZ).
    static glm::quat EulerToQuat(const glm::vec3& degrees);

private:
    struct ClipMap {
        const AnimationClip* clip = nullptr;
        std::vector<int> slotOfCurve;
    };
    struct Work {
        glm::vec3 value;
        glm::quat rotation;
        bool touched;
    };

    const ClipMap* MapOf(const AnimationClip* clip) const;
    // Writes the clip's values at clipTime over `out` (rest values where it has no curve).
    void SampleInto(const AnimationClip* clip, float clipTime, std::vector<Work>& out);
    void FillRest(std::vector<Work>& out) const;

    std::vector<Slot> m_Slots;
    std::vector<ClipMap> m_Maps;
    std::vector<glm::vec3> m_Samples;
    std::vector<Work> m_Current;
    std::vector<Work> m_Next;
};

} // namespace fen
