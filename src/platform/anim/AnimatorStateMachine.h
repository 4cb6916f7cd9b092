#pragma once
// The run-time side of an animator controller: parameter values, each layer's current
// state and cross-fade, advanced by Update(dt). Knows nothing of scene objects; the
// Animator component owns one and applies the clips it reports.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorStateInfo.h"

namespace fen {

class AnimatorStateMachine {
public:
    using ClipResolver = std::function<std::shared_ptr<const AnimationClip>(std::string_view clipName)>;

    // One playing state of a layer, for the pose: its clip (may be null) and time in the clip.
    struct PlayingClip {
        const AnimationClip* clip = nullptr;
        float clipTime = 0.0f;
    };

    AnimatorStateMachine();

    // Takes a controller (null means an empty one); clips are resolved once, here.
    // Parameters take their defaults and every layer enters its default state.
    void Reset(std::shared_ptr<const AnimatorController> controller, const ClipResolver& clips = {});
    // Back to the defaults of the current controller.
    void Rebind();
    const AnimatorController& controller() const { return *m_Controller; }
    // Name used in warnings ("<owner>: ...").
    void ownerName(std::string name) { m_Owner = std::move(name); }

    // Advances every layer by dt seconds (already multiplied by the animator's speed).
    void Update(float dt);

    // Parameter access by id; a missing id or a parameter of another kind is reported once
    // per id as a warning (with the name when given) and otherwise ignored (getters give 0).
    void SetFloat(int id, float value, std::string_view name = {});
    void SetInteger(int id, int value, std::string_view name = {});
    void SetBool(int id, bool value, std::string_view name = {});
    void SetTrigger(int id, std::string_view name = {});
    void ResetTrigger(int id, std::string_view name = {});
    float GetFloat(int id, std::string_view name = {}) const;
    int GetInteger(int id, std::string_view name = {}) const;
    bool GetBool(int id, std::string_view name = {}) const;
    bool HasParameter(int id) const { return m_Controller->FindParameter(id) >= 0; }

    int layerCount() const { return static_cast<int>(m_Layers.size()); }
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    AnimatorStateInfo GetCurrentStateInfo(int layer) const;
    // The destination of the running cross-fade; a default info when none runs.
    AnimatorStateInfo GetNextStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    AnimatorTransitionInfo GetTransitionInfo(int layer) const;

    // Jumps to a state by name hash (-1 layer: the first layer that has it), cancelling a
    // cross-fade; returns false (and does nothing) when no such state exists.
    bool Play(int stateNameHash, int layer = -1, float normalizedTime = 0.0f);

    // What a layer plays now: the current state and, while cross-fading, the next one with
    // the blend weight of the next (0..1).
    PlayingClip CurrentClip(int layer) const;
    PlayingClip NextClip(int layer) const;
    float NextWeight(int layer) const;

private:
    struct StateRuntime {
        std::shared_ptr<const AnimationClip> clip;
        float length = 1.0f;
        float speed = 1.0f;
        bool loop = false;
        int nameHash = 0;
        int fullPathHash = 0;
    };
    struct Playing {
        int state = -1;
        float normalizedTime = 0.0f;
    };
    struct LayerRuntime {
        std::vector<StateRuntime> states;
        float weight = 1.0f;
        Playing current;
        Playing next;
        // Normalised time of the current state at its last transition check.
        float lastCheck = 0.0f;
        bool inTransition = false;
        bool anyStateTransition = false;
        float transitionTime = 0.0f;
        float transitionDuration = 0.0f;
    };
    struct Value {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };

    void UpdateLayer(int index, float dt);
    // Starts the first transition whose conditions hold; returns whether one started.
    bool TryTransition(int index);
    bool ConditionsHold(const AnimatorTransitionDef& t) const;
    bool ExitTimeReached(const AnimatorTransitionDef& t, const LayerRuntime& l) const;
    void Advance(const LayerRuntime& l, Playing& p, float dt) const;
    AnimatorStateInfo Info(int layer, const Playing& p) const;
    PlayingClip ClipOf(const LayerRuntime& l, const Playing& p) const;
    // Index of the parameter for a setter or getter, or -1 after reporting the problem.
    int Lookup(int id, EAnimatorParameterType type, std::string_view name) const;
    bool ValidLayer(int layer) const;

    std::shared_ptr<const AnimatorController> m_Controller;
    std::vector<LayerRuntime> m_Layers;
    std::vector<Value> m_Values;
    std::string m_Owner;
    mutable std::vector<int> m_Reported;
};

} // namespace fen
