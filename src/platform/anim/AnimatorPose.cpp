/*
 * Merges the curves of a controller's clips into one slot per child path and property, then
 * computes each slot's value from the playing states. Build comes first, then AnimPoseBinding
 * fills in the rest values, and Evaluate can run each frame after that. The work and sample
 * buffers are members, reused between calls.
 */
#include "platform/anim/AnimatorPose.h"

#include <algorithm>

#include "platform/anim/AnimatorStateMachine.h"
#include "platform/math/Rotation.h"

namespace fen {

glm::quat AnimatorPose::EulerToQuat(const glm::vec3& degrees) { return Rot::Euler(degrees); }

void AnimatorPose::Build(const std::vector<const AnimationClip*>& clips) {
    m_Slots.clear();
    m_Maps.clear();
    for (const AnimationClip* clip : clips) {
        // A repeated clip would only add a second map that MapOf never reaches.
        if (!clip || MapOf(clip))
            continue;
        ClipMap map{clip, {}};
        for (const auto& curve : clip->curves) {
            // Clips share slots: if one moves and scales "Body" and another only moves it, there
            // are two slots, and both position curves map to the first.
            auto it = std::find_if(m_Slots.begin(), m_Slots.end(),
                                   [&](const Slot& s) { return s.path == curve.path && s.property == curve.property; });
            if (it == m_Slots.end()) {
                Slot slot;
                slot.path = curve.path;
                slot.property = curve.property;
                // A scale of zero would collapse the child, so one is the rest value until binding
                // reads the real one.
                if (curve.property == EAnimProperty::LocalScale)
                    slot.restValue = slot.value = glm::vec3(1.0f);
                m_Slots.push_back(std::move(slot));
                // push_back may reallocate, which invalidates the old iterator.
                it = m_Slots.end() - 1;
            }
            map.slotOfCurve.push_back(static_cast<int>(it - m_Slots.begin()));
        }
        m_Maps.push_back(std::move(map));
    }
    // FillRest writes by slot index and relies on these sizes.
    m_Current.resize(m_Slots.size());
    m_Next.resize(m_Slots.size());
    // Room for the longest clip's samples now, so no state's first play grows the buffer.
    size_t mostCurves = 0;
    for (const ClipMap& m : m_Maps)
        mostCurves = std::max(mostCurves, m.clip->curves.size());
    m_Samples.reserve(mostCurves);
}

const AnimatorPose::ClipMap* AnimatorPose::MapOf(const AnimationClip* clip) const {
    for (const auto& m : m_Maps)
        if (m.clip == clip)
            return &m;
    return nullptr;
}

void AnimatorPose::FillRest(std::vector<Work>& out) const {
    for (size_t i = 0; i < m_Slots.size(); ++i)
        out[i] = Work{m_Slots[i].restValue, m_Slots[i].restRotation, false};
}

// Starts from rest, so a slot this clip does not animate, or a state without a clip, gives the
// rest value and not last frame's.
void AnimatorPose::SampleInto(const AnimationClip* clip, float clipTime, std::vector<Work>& out) {
    FillRest(out);
    const ClipMap* map = clip ? MapOf(clip) : nullptr;
    if (!map)
        return;
    clip->Sample(clipTime, m_Samples);
    for (size_t c = 0; c < m_Samples.size(); ++c) {
        Work& w = out[map->slotOfCurve[c]];
        // Angles are converted after interpolation: halfway between 0 and 270 degrees is 135,
        // where blending quaternions would take the short way to -45.
        if (clip->curves[c].property == EAnimProperty::LocalRotation)
            w.rotation = EulerToQuat(m_Samples[c]);
        else
            w.value = m_Samples[c];
        w.touched = true;
    }
}

void AnimatorPose::Evaluate(const AnimatorStateMachine& machine) {
    for (int layer = 0; layer < machine.layerCount(); ++layer) {
        auto current = machine.CurrentClip(layer);
        SampleInto(current.clip, current.clipTime, m_Current);
        if (machine.IsInTransition(layer)) {
            auto next = machine.NextClip(layer);
            SampleInto(next.clip, next.clipTime, m_Next);
            float w = machine.NextWeight(layer);
            for (size_t i = 0; i < m_Slots.size(); ++i) {
                Work& a = m_Current[i];
                const Work& b = m_Next[i];
                // A slot only one of the clips animates fades from or to rest: rest 0, next 4 and
                // w 0.25 give 1. Value and rotation are both blended, though the slot's property
                // decides which one is applied.
                a.value = glm::mix(a.value, b.value, w);
                a.rotation = Rot::Slerp(a.rotation, b.rotation, w);
                a.touched = a.touched || b.touched;
            }
        }
        // The base layer owns every slot; layers above blend in only what they animate.
        float weight = layer == 0 ? 1.0f : machine.GetLayerWeight(layer);
        for (size_t i = 0; i < m_Slots.size(); ++i) {
            Slot& s = m_Slots[i];
            const Work& a = m_Current[i];
            if (layer == 0) {
                s.value = a.value;
                s.rotation = a.rotation;
            } else if (a.touched && weight > 0.0f) {
                // Each layer blends over the result of those below: 2 so far, 6 here and weight
                // 0.5 give 4.
                s.value = glm::mix(s.value, a.value, weight);
                s.rotation = Rot::Slerp(s.rotation, a.rotation, weight);
            }
        }
    }
}

} // namespace fen
