#pragma once
// Plays an animator controller on an object: named parameters drive its state machine,
// and the clips of the playing states move the object's children. Advanced once per frame
// by the AnimationSystem, in the animator phase (after routines, before after-frame hooks).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimEnums.h"
#include "platform/anim/AnimPoseBinding.h"
#include "platform/anim/AnimatorPose.h"
#include "platform/anim/AnimatorStateInfo.h"
#include "platform/anim/AnimatorStateMachine.h"
#include "platform/core/Component.h"

namespace fen {

template <class T> class TypeBuilder;

// One entry of a humanoid avatar: which child transform plays which bone.
struct AnimatorHumanBone {
    // A bone name such as "LeftUpperArm" (see EHumanBodyBones).
    std::string bone;
    // Child path below the animator's object, "Armature/Spine/LeftUpperArm".
    std::string path;

    static void Reflect(TypeBuilder<AnimatorHumanBone>& t);
};

class Animator : public Behaviour {
public:
    // The parameter id of a name; the same ids the controller's parameters have.
    static int StringToHash(std::string_view name) { return AnimatorStringToHash(name); }

    // Settings (serialized).
    bool applyRootMotion = false;
    EAnimatorCullingMode cullingMode = EAnimatorCullingMode::AlwaysAnimate;
    EAnimatorUpdateMode updateMode = EAnimatorUpdateMode::Normal;
    // Multiplies the time the animator advances by.
    float speed = 1.0f;
    // Off: re-enabling the animator starts over (default states, default parameters).
    bool keepAnimatorStateOnDisable = false;
    // The avatar; empty for a non-humanoid animator.
    std::vector<AnimatorHumanBone> humanBones;

    static void Reflect(TypeBuilder<Animator>& t);

    // The controller asset by name (content/animation/<name>.controller.json). A missing
    // asset is reported once and plays as an empty controller.
    const std::string& controller() const { return m_ControllerName; }
    void controller(const std::string& name);
    // A controller made in code; its clips are looked up by name like an asset's.
    void runtimeController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController& runtimeController() const;

    void SetFloat(int id, float value);
    void SetFloat(std::string_view name, float value);
    void SetInteger(int id, int value);
    void SetInteger(std::string_view name, int value);
    void SetBool(int id, bool value);
    void SetBool(std::string_view name, bool value);
    void SetTrigger(int id);
    void SetTrigger(std::string_view name);
    void ResetTrigger(int id);
    void ResetTrigger(std::string_view name);
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const;
    int GetInteger(int id) const;
    int GetInteger(std::string_view name) const;
    bool GetBool(int id) const;
    bool GetBool(std::string_view name) const;
    bool HasParameter(int id) const;

    int layerCount() const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    AnimatorTransitionInfo GetAnimatorTransitionInfo(int layer) const;

    // Jumps to a state (cross-fades cancelled); an unknown state is reported and ignored.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0.0f);
    // Back to the default states and parameter values, binding to the children anew.
    void Rebind();
    // Advances by dt seconds (times speed) and poses the children. The animation system
    // calls it each frame; code may call it to advance a disabled animator by hand.
    void Update(float dt);

    // The transform of a humanoid bone, or null when the avatar does not map it.
    Transform* GetBoneTransform(EHumanBodyBones bone) const;
    bool isHuman() const { return !humanBones.empty(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    void Bind() const;
    void EnsureBound() const {
        if (m_Dirty)
            Bind();
    }
    std::string Owner() const;

    std::string m_ControllerName;
    std::shared_ptr<const AnimatorController> m_CodeController;
    mutable AnimatorStateMachine m_Machine;
    mutable AnimatorPose m_Pose;
    mutable AnimPoseBinding m_Binding;
    mutable bool m_Dirty = true;
    bool m_WasDisabled = false;
};

} // namespace fen
