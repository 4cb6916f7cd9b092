/*
 * Describes the animation components to the reflection layer, so their settings can be reached by
 * name, and teaches the resource cache to load controllers and clips. The loaders go to the same
 * shared AnimAssets store that the components use when they bind.
 */
#include "platform/anim/AnimTypes.h"

#include "platform/anim/AnimAssets.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/core/Reflect.h"
#include "platform/core/Resources.h"

namespace fen {

void AnimatorHumanBone::Reflect(TypeBuilder<AnimatorHumanBone>& t) {
    t.Field("bone", &AnimatorHumanBone::bone);
    t.Field("path", &AnimatorHumanBone::path);
}

void Animator::Reflect(TypeBuilder<Animator>& t) {
    // A property rather than a field, so that a new name passes through the setter, which marks
    // the animator for binding. Writing the string directly would leave the old controller
    // running.
    t.Property("controller", &Animator::controller, &Animator::controller);
    t.Field("applyRootMotion", &Animator::applyRootMotion);
    t.Field("cullingMode", &Animator::cullingMode);
    t.Field("updateMode", &Animator::updateMode);
    t.Field("speed", &Animator::speed);
    t.Field("keepAnimatorStateOnDisable", &Animator::keepAnimatorStateOnDisable);
    t.Field("humanBones", &Animator::humanBones);
    t.Method("Rebind", &Animator::Rebind);
}

void Animation::Reflect(TypeBuilder<Animation>& t) {
    t.Property("clip", &Animation::clip, &Animation::clip);
    t.Field("playAutomatically", &Animation::playAutomatically);
    t.Method("Play", &Animation::Play);
    t.Method("Stop", &Animation::Stop);
}

void RegisterAnimTypes() {
    Types::Register<Animator>("Animator");
    Types::Register<Animation>("Animation");
    // The resource cache wants mutable assets; the animation components never change them.
    Resources::RegisterLoader<AnimatorController>([](const std::string& name) {
        // The cast shares ownership of the same asset and copies nothing.
        return std::const_pointer_cast<AnimatorController>(AnimAssets::Shared().Controller(name));
    });
    Resources::RegisterLoader<AnimationClip>([](const std::string& name) {
        return std::const_pointer_cast<AnimationClip>(AnimAssets::Shared().Clip(name));
    });
}

} // namespace fen
