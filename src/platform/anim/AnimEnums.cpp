/*
 * Converts humanoid bones to and from their names by searching one table, so both directions
 * agree.
 */
#include "platform/anim/AnimEnums.h"

#include <utility>

namespace fen {
namespace {

// LastBone has no row, which is why ParseHumanBodyBone refuses its name. A bone added to the enum
// needs a row here, or ToString gives "LastBone" for it and its name cannot be parsed.
constexpr std::pair<EHumanBodyBones, std::string_view> kBones[] = {
    {EHumanBodyBones::Hips, "Hips"},
    {EHumanBodyBones::LeftUpperLeg, "LeftUpperLeg"},
    {EHumanBodyBones::RightUpperLeg, "RightUpperLeg"},
    {EHumanBodyBones::LeftLowerLeg, "LeftLowerLeg"},
    {EHumanBodyBones::RightLowerLeg, "RightLowerLeg"},
    {EHumanBodyBones::LeftFoot, "LeftFoot"},
    {EHumanBodyBones::RightFoot, "RightFoot"},
    {EHumanBodyBones::Spine, "Spine"},
    {EHumanBodyBones::Chest, "Chest"},
    {EHumanBodyBones::Neck, "Neck"},
    {EHumanBodyBones::Head, "Head"},
    {EHumanBodyBones::LeftShoulder, "LeftShoulder"},
    {EHumanBodyBones::RightShoulder, "RightShoulder"},
    {EHumanBodyBones::LeftUpperArm, "LeftUpperArm"},
    {EHumanBodyBones::RightUpperArm, "RightUpperArm"},
    {EHumanBodyBones::LeftLowerArm, "LeftLowerArm"},
    {EHumanBodyBones::RightLowerArm, "RightLowerArm"},
    {EHumanBodyBones::LeftHand, "LeftHand"},
    {EHumanBodyBones::RightHand, "RightHand"},
    {EHumanBodyBones::LeftToes, "LeftToes"},
    {EHumanBodyBones::RightToes, "RightToes"},
    {EHumanBodyBones::LeftEye, "LeftEye"},
    {EHumanBodyBones::RightEye, "RightEye"},
    {EHumanBodyBones::Jaw, "Jaw"},
    {EHumanBodyBones::UpperChest, "UpperChest"},
};

} // namespace

const char* ToString(EHumanBodyBones bone) {
    // The enum values jump from 23 to 54, so they cannot index the table directly. The names are
    // string literals, so data() is null-terminated and stays valid.
    for (const auto& [b, name] : kBones)
        if (b == bone)
            return name.data();
    return "LastBone";
}

bool ParseHumanBodyBone(std::string_view name, EHumanBodyBones& out) {
    // Matching is exact, so "hips" fails, and out is written only on a match.
    for (const auto& [b, n] : kBones)
        if (n == name) {
            out = b;
            return true;
        }
    return false;
}

} // namespace fen
