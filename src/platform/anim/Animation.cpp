/*
 * Plays a single clip by wrapping it in a one-state controller, so the animator's state machine,
 * pose and binding do the work. Setting a clip name just marks the component dirty; Play then
 * builds the machine and binds the children. Advance moves the machine, writes the pose and ends a
 * clip that does not loop.
 */
#include "platform/anim/Animation.h"

#include "platform/anim/AnimJsonReader.h"

#include "platform/anim/AnimAssets.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace fen {

void Animation::clip(const std::string& name) {
    m_ClipName = name;
    m_Dirty = true;
    m_Playing = false;
}

void Animation::EnsureBound() {
    if (!m_Dirty)
        return;
    m_Dirty = false;
    m_Clip = m_ClipName.empty() ? AnimationClip::Empty("") : AnimAssets::Shared().Clip(m_ClipName);
    // One state playing the clip; its loop flag comes from the clip's wrap.
    auto controller = std::make_shared<AnimatorController>();
    controller->name = "Animation";
    AnimatorLayerDef layer{"Base Layer"};
    AnimatorStateDef state;
    state.name = "Clip";
    state.nameHash = AnimatorStringToHash(state.name);
    state.clip = m_ClipName;
    layer.states.push_back(state);
    layer.defaultState = 0;
    controller->layers.push_back(std::move(layer));
    // The lookup ignores the name it is given, since the clip is already held in m_Clip.
    m_Machine.Reset(controller, [&](std::string_view) { return m_Clip; });
    m_Pose.Build({m_Clip.get()});
    m_Binding.Bind(transform(), m_Pose, "Animation on " + AnimJsonReader::Quote(gameObject().name()));
}

void Animation::Play() {
    EnsureBound();
    m_Machine.Rebind();
    m_Time = 0.0f;
    // An empty clip has length 0, so it does not start.
    m_Playing = m_Clip->length > 0.0f;
}

void Animation::Stop() { m_Playing = false; }

void Animation::Pose() {
    m_Pose.Evaluate(m_Machine);
    m_Binding.Apply(m_Pose);
}

void Animation::Advance(float dt) {
    if (!m_Playing)
        return;
    EnsureBound();
    m_Machine.Update(dt);
    m_Time += dt;
    Pose();
    // Tested after Pose, so the step that crosses the end is still written: at length 1, a step
    // from 0.98 to 1.03 is posed and then playing stops.
    if (m_Clip->wrap != EClipWrap::Loop && m_Time >= m_Clip->length)
        m_Playing = false;
}

void Animation::OnEnable() {
    if (playAutomatically)
        Play();
    if (AnimationSystem* system = engine().GetSystem<AnimationSystem>())
        system->Add(*this);
}

void Animation::OnDisable() {
    if (AnimationSystem* system = engine().GetSystem<AnimationSystem>())
        system->Remove(*this);
}

} // namespace fen
