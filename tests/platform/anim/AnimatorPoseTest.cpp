/*
 * Checks how AnimatorPose turns the state of an AnimatorStateMachine into values for animated
 * properties. Build makes one slot per path and property found in the clips, and Evaluate samples
 * the playing clips and blends them over the slots' rest values. Order matters: the machine is
 * reset and the pose built first, and then each Evaluate shows the machine as the last Update left
 * it. No scene is involved, so results are read from the slots.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "AnimTestData.h"
#include "platform/anim/AnimatorPose.h"
#include "platform/anim/AnimatorStateMachine.h"

namespace fen {
namespace {

// Uses EXPECT and not ASSERT because fatal gtest assertions return without a value and so compile
// just in void functions.
std::shared_ptr<const AnimationClip> Clip(std::string_view name, std::string_view json) {
    auto result = AnimationClip::Parse(name, json);
    EXPECT_TRUE(result.ok()) << result.error;
    return result.clip;
}

// A gun whose Fire clip kicks the slide back and leaves the grip alone, and a Reload
// clip that turns the magazine; Idle has no clip.
class GunPose : public ::testing::Test {
protected:
    void SetUp() override {
        fire = Clip("fire", R"({"curves": [
            {"path": "Slide", "property": "localPosition", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 0.25, "v": [0, 0, -1]}]}]})");
        reload = Clip("reload", R"({"length": 1, "curves": [
            {"path": "Slide", "property": "localPosition", "keys": [{"t": 0, "v": [0, 0, -2]}]},
            {"path": "Mag", "property": "localRotation", "keys": [{"t": 0, "v": [0, 90, 0]}]},
            {"path": "Mag", "property": "localScale", "keys": [{"t": 0, "v": [2, 2, 2]}]}]})");
        auto controller = animtest::Parse(R"({
          "parameters": [{"name": "Fire", "type": "trigger"}, {"name": "Reload", "type": "trigger"}],
          "states": [{"name": "Idle", "length": 0.5, "loop": true}, {"name": "Fire", "clip": "fire"},
                     {"name": "Reload", "clip": "reload"}],
          "transitions": [
            {"from": "Any State", "to": "Fire", "conditions": [{"parameter": "Fire"}]},
            {"from": "Any State", "to": "Reload", "conditions": [{"parameter": "Reload"}], "duration": 0.25}]})");
        // The lookup answers any name other than "fire" with the reload clip, which is enough for
        // the two clips used here.
        machine.Reset(controller, [&](std::string_view name) { return name == "fire" ? fire : reload; });
        // The pose gets raw pointers, so the fixture's shared pointers keep the clips alive while
        // it is in use.
        pose.Build({fire.get(), reload.get()});
        // The first slot is Slide's position, from the first curve of the first clip. A rest of 5
        // differs from the clips' values, so resting cannot be mistaken for a sampled zero.
        pose.slots()[0].restValue = glm::vec3(0, 0, 5);
    }
    const AnimatorPose::Slot& SlotOf(const char* path, EAnimProperty p) {
        for (const auto& s : pose.slots())
            if (s.path == path && s.property == p)
                return s;
        // Marks the test as failed, then returns some slot, because a reference has to refer to
        // something.
        ADD_FAILURE() << path;
        return pose.slots()[0];
    }

    std::shared_ptr<const AnimationClip> fire, reload;
    AnimatorStateMachine machine;
    AnimatorPose pose;
};

TEST_F(GunPose, SlotsAreSharedBetweenClipsAndRestWhereNothingPlays) {
    // Four curves make three slots, since both clips animate the position of Slide.
    ASSERT_EQ(pose.slots().size(), 3u);
    EXPECT_EQ(SlotOf("Mag", EAnimProperty::LocalScale).restValue, glm::vec3(1)) << "scales rest at 1";
    // Idle has no clip, so the slide gets its rest value of 5 and not 0.
    machine.Update(0.1f);
    pose.Evaluate(machine);
    EXPECT_EQ(SlotOf("Slide", EAnimProperty::LocalPosition).value, glm::vec3(0, 0, 5));
}

TEST_F(GunPose, ClipTimeFollowsTheStateAndClampsAtTheEnd) {
    machine.SetTrigger(AnimatorStringToHash("Fire"));
    // This update enters Fire at time 0 and its 0.1 s are not added. The next one brings the clip
    // to 0.125 of 0.25 s, half of the way to -1.
    machine.Update(0.1f);
    machine.Update(0.125f);
    pose.Evaluate(machine);
    EXPECT_FLOAT_EQ(SlotOf("Slide", EAnimProperty::LocalPosition).value.z, -0.5f);
    machine.Update(1.0f);
    pose.Evaluate(machine);
    EXPECT_FLOAT_EQ(SlotOf("Slide", EAnimProperty::LocalPosition).value.z, -1.0f)
        << "a clip that does not loop holds its end";
}

TEST_F(GunPose, CrossFadeBlendsTowardTheNextClipAndItsUnanimatedSlotsTowardRest) {
    machine.SetTrigger(AnimatorStringToHash("Fire"));
    machine.Update(0.1f);
    machine.Update(0.25f); // slide fully back at -1
    machine.SetTrigger(AnimatorStringToHash("Reload"));
    // Starts the fade at progress 0, so the next 0.125 s are exactly half of it.
    machine.Update(0.0625f);
    machine.Update(0.125f); // halfway through the 0.25 s fade
    ASSERT_TRUE(machine.IsInTransition(0));
    pose.Evaluate(machine);
    // The slide goes from -1 to -2, so half is -1.5. Fire has no Mag curves, so those slots blend
    // from rest: scale 1 to 2 gives 1.5, and rotation 0 to 90 degrees gives 45.
    EXPECT_FLOAT_EQ(SlotOf("Slide", EAnimProperty::LocalPosition).value.z, -1.5f);
    EXPECT_FLOAT_EQ(SlotOf("Mag", EAnimProperty::LocalScale).value.x, 1.5f);
    glm::quat half = SlotOf("Mag", EAnimProperty::LocalRotation).rotation;
    EXPECT_NEAR(glm::degrees(glm::angle(half)), 45.0f, 1e-3f);
}

TEST_F(GunPose, UpperLayerBlendsOnlyWhatItAnimates) {
    auto controller = animtest::Parse(R"({"layers": [
        {"states": [{"name": "Recoil", "clip": "fire"}]},
        {"weight": 0.5, "states": [{"name": "Mag", "clip": "reload"}]}]})");
    // The pose is not built again: it depends on the clips, and this controller uses the same two.
    machine.Reset(controller, [&](std::string_view name) { return name == "fire" ? fire : reload; });
    machine.Update(0.25f);
    pose.Evaluate(machine);
    // The base layer has the slide at -1 and the upper layer pulls it halfway to -2. The magazine,
    // which the base does not animate, goes from its rest scale of 1 halfway to 2.
    EXPECT_FLOAT_EQ(SlotOf("Slide", EAnimProperty::LocalPosition).value.z, -1.5f);
    EXPECT_FLOAT_EQ(SlotOf("Mag", EAnimProperty::LocalScale).value.x, 1.5f);
    machine.SetLayerWeight(1, 0.0f);
    // No Update is needed for the new weight, since Evaluate reads it from the machine. At 0 the
    // upper layer no longer counts and the base value of -1 is left.
    pose.Evaluate(machine);
    EXPECT_FLOAT_EQ(SlotOf("Slide", EAnimProperty::LocalPosition).value.z, -1.0f);
}

} // namespace
} // namespace fen
