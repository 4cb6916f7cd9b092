#pragma once
// Settings enumerations of the animation components.
#include <string_view>

namespace fen {

// How an animator's time advances: with the scaled frame time, in the physics steps, or
// with the real (unscaled) frame time, which keeps running while the game is paused.
enum class EAnimatorUpdateMode { Normal = 0, AnimatePhysics = 1, UnscaledTime = 2 };

// What an animator skips while its object is not visible. The engine has no visibility
// test for animators yet, so every animator counts as visible and all modes animate.
enum class EAnimatorCullingMode { AlwaysAnimate = 0, CullUpdateTransforms = 1, CullCompletely = 2 };

// Humanoid bones an avatar mapping may name (values as the usual humanoid numbering).
enum class EHumanBodyBones {
    Hips = 0,
    LeftUpperLeg = 1,
    RightUpperLeg = 2,
    LeftLowerLeg = 3,
    RightLowerLeg = 4,
    LeftFoot = 5,
    RightFoot = 6,
    Spine = 7,
    Chest = 8,
    Neck = 9,
    Head = 10,
    LeftShoulder = 11,
    RightShoulder = 12,
    LeftUpperArm = 13,
    RightUpperArm = 14,
    LeftLowerArm = 15,
    RightLowerArm = 16,
    LeftHand = 17,
    RightHand = 18,
    LeftToes = 19,
    RightToes = 20,
    LeftEye = 21,
    RightEye = 22,
    Jaw = 23,
    UpperChest = 54,
    LastBone = 55,
};

const char* ToString(EHumanBodyBones bone);
// By its name ("LeftUpperArm"); false for an unknown name or LastBone.
bool ParseHumanBodyBone(std::string_view name, EHumanBodyBones& out);

} // namespace fen
