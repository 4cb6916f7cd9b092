#pragma once
// Forward declarations of the animation module.

namespace fen {

class AnimAssets;
class AnimationClip;
class AnimationSystem;
class Animation;
class Animator;
class AnimatorController;
class AnimatorPose;
class AnimatorStateMachine;
struct AnimatorStateInfo;
struct AnimatorTransitionInfo;
enum class EHumanBodyBones;
enum class EAnimatorCullingMode;
enum class EAnimatorUpdateMode;

} // namespace fen
