#pragma once
// The small legacy animation component: plays one clip on the object's children,
// looping when the clip loops, without a controller. Advanced by the AnimationSystem.
#include <memory>
#include <string>

#include "platform/anim/AnimPoseBinding.h"
#include "platform/anim/AnimatorPose.h"
#include "platform/anim/AnimatorStateMachine.h"
#include "platform/core/Component.h"

namespace fen {

template <class T> class TypeBuilder;

class Animation : public Behaviour {
public:
    // Start the clip from its beginning whenever the component is enabled.
    bool playAutomatically = true;

    static void Reflect(TypeBuilder<Animation>& t);

    // The clip asset by name; a missing one is reported once and plays nothing.
    const std::string& clip() const { return m_ClipName; }
    void clip(const std::string& name);

    // From the beginning of the clip.
    void Play();
    // Stops where it is; the children keep their pose.
    void Stop();
    // Playing and not past the end of a clip that does not loop.
    bool isPlaying() const { return m_Playing; }
    // Seconds since Play.
    float time() const { return m_Time; }

    // Called by the animation system each frame with the scaled frame time.
    void Advance(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    void EnsureBound();
    void Pose();

    std::string m_ClipName;
    std::shared_ptr<const AnimationClip> m_Clip;
    AnimatorStateMachine m_Machine;
    AnimatorPose m_Pose;
    AnimPoseBinding m_Binding;
    bool m_Dirty = true;
    bool m_Playing = false;
    float m_Time = 0.0f;
};

} // namespace fen
