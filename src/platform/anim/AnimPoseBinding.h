#pragma once
// Ties an AnimatorPose's slots to the transforms below an animated object and writes
// the pose to them.
#include <string_view>
#include <vector>

#include "platform/core/Handle.h"

namespace fen {

class AnimatorPose;
class Transform;

class AnimPoseBinding {
public:
    // Finds each slot's transform below root ("" is root itself) and takes its current
    // value as the slot's rest value. A path naming no child is reported once, as a
    // warning with the owner's name, and that slot is left alone.
    void Bind(Transform& root, AnimatorPose& pose, std::string_view owner);
    // Writes the pose's values; an unchanged value is not written, so a still pose does
    // not count as a moved transform.
    void Apply(const AnimatorPose& pose) const;
    void Clear() { m_Targets.clear(); }

private:
    std::vector<Handle<Transform>> m_Targets;
};

} // namespace fen
