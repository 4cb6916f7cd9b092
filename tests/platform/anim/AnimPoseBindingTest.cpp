// Writing a pose moves only the bones whose value changed, so a still pose leaves the
// bone's world version (and so the renderers and colliders below it) alone.
#include "platform/anim/AnimPoseBinding.h"
#include "platform/anim/AnimatorPose.h"
#include "platform/core/Transform.h"
#include "support/SceneFixture.h"

#include <glm/gtc/quaternion.hpp>

namespace fen::test {
namespace {

TEST(AnimPoseBinding, StillPoseWritesNothing) {
    RegisterCoreTypes();
    Engine engine;
    GameObject* duck = engine.CreateObject("Duck");
    Transform& wing = engine.CreateObject("Wing", &duck->transform())->transform();
    AnimatorPose pose;
    AnimatorPose::Slot slot;
    slot.path = "Wing";
    slot.property = EAnimProperty::LocalRotation;
    pose.slots().push_back(slot);
    AnimPoseBinding binding;
    binding.Bind(duck->transform(), pose, "Duck");

    struct Case {
        const char* name;
        glm::quat rotation;
        bool moves;
    };
    // A blend of unit quaternions is a hair off unit length; the transform keeps it normalised.
    const glm::quat offUnit = glm::quat(0.9f, 0.1f, 0.3f, 0.0f) * 1.0001f;
    const Case cases[] = {
        {"rest pose again: still", glm::quat(1, 0, 0, 0), false},
        {"turned: moves", offUnit, true},
        {"the same off-unit value again: still", offUnit, false},
        {"turned back: moves", glm::quat(1, 0, 0, 0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint64_t before = wing.worldVersion();
        pose.slots()[0].rotation = c.rotation;
        binding.Apply(pose);
        EXPECT_EQ(wing.worldVersion() != before, c.moves);
        EXPECT_FLOAT_EQ(glm::dot(wing.localRotation(), glm::normalize(c.rotation)), 1.0f);
    }
}

} // namespace
} // namespace fen::test
