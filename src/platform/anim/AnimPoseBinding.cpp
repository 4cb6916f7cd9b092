#include "platform/anim/AnimPoseBinding.h"

#include "platform/anim/AnimJsonReader.h"

#include "platform/anim/AnimatorPose.h"
#include "platform/base/Log.h"
#include "platform/core/Transform.h"

namespace fen {

void AnimPoseBinding::Bind(Transform& root, AnimatorPose& pose, std::string_view owner) {
    m_Targets.clear();
    for (auto& slot : pose.slots()) {
        Transform* t = slot.path.empty() ? &root : root.Find(slot.path);
        m_Targets.emplace_back(t);
        if (!t) {
            // Report a path once even when several properties use it.
            bool reported = false;
            for (size_t i = 0; i + 1 < m_Targets.size() && !reported; ++i)
                reported = pose.slots()[i].path == slot.path;
            if (!reported)
                Log::Warning(std::string(owner) + ": no child " + AnimJsonReader::Quote(slot.path) + " to animate");
            continue;
        }
        switch (slot.property) {
        case EAnimProperty::LocalPosition: slot.restValue = slot.value = t->localPosition(); break;
        case EAnimProperty::LocalScale: slot.restValue = slot.value = t->localScale(); break;
        case EAnimProperty::LocalRotation: slot.restRotation = slot.rotation = t->localRotation(); break;
        }
    }
}

void AnimPoseBinding::Apply(const AnimatorPose& pose) const {
    const auto& slots = pose.slots();
    for (size_t i = 0; i < slots.size() && i < m_Targets.size(); ++i) {
        Transform* t = m_Targets[i].Get();
        if (!t)
            continue;
        const auto& s = slots[i];
        switch (s.property) {
        case EAnimProperty::LocalPosition:
            if (t->localPosition() != s.value)
                t->localPosition(s.value);
            break;
        case EAnimProperty::LocalScale:
            if (t->localScale() != s.value)
                t->localScale(s.value);
            break;
        case EAnimProperty::LocalRotation:
            // The transform keeps rotations normalised: compare with what it would keep, or
            // a blend a hair off unit length would be written (and move the bone's subtree)
            // every frame while it holds still.
            if (t->localRotation() != glm::normalize(s.rotation))
                t->localRotation(s.rotation);
            break;
        }
    }
}

} // namespace fen
