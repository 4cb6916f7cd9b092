/*
 * Runs the Animation component in a loaded scene and reads back the child transforms it moves. The
 * scene JSON names a clip, the AnimationSystem on the engine advances the component as Step runs
 * frames, and curve paths pick children below the component's object. Types and system must be in
 * place before a scene loads, which the fixture's constructor sees to.
 */
#include <gtest/gtest.h>

#include "support/SceneFixture.h"

#include "platform/anim/AnimAssets.h"
#include "platform/anim/AnimTypes.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationSystem.h"

namespace fen {
namespace {

// A power of two, so the steps add up without rounding: 64 of them are exactly 1 s.
constexpr float kDt = 1.0f / 64.0f;

// A security camera: the legacy animation scans the body left and right.
constexpr const char* kCamScene = R"({"objects": [
  {"name": "Cam", "components": [{"type": "Animation", "clip": "security_cam_scan"}],
   "children": [{"name": "Body", "rotation": [32, 0, 0]}]}]})";

class AnimationScene : public test::SceneFixture {
protected:
    AnimationScene() {
        RegisterAnimTypes();
        AnimationSystem::Ensure(*engine);
    }
    Animation* Cam() { return Find("Cam")->GetComponent<Animation>(); }
    float BodyYaw() { return Find("Cam/Body")->transform().localEulerAngles().y; }
};

TEST_F(AnimationScene, PlaysAutomaticallyAndLoops) {
    ASSERT_TRUE(LoadScene(kCamScene));
    ASSERT_TRUE(Cam()->isPlaying());
    Step(64, kDt); // 1 s: a quarter of the way to yaw 50 at 2 s
    EXPECT_NEAR(BodyYaw(), 25.0f, 1e-3f);
    EXPECT_NEAR(Find("Cam/Body")->transform().localEulerAngles().x, 32.0f, 1e-3f);
    // 512 steps are 8 s, one whole loop, so the yaw comes back to 25. The tolerance is wider than
    // above to leave room for rounding at the later time.
    Step(64 * 8, kDt);
    EXPECT_TRUE(Cam()->isPlaying());
    EXPECT_NEAR(BodyYaw(), 25.0f, 1e-2f) << "one loop of 8 s later";
}

TEST_F(AnimationScene, DisablingStopsTheScanAndEnablingRestartsItFromTheIdlePose) {
    ASSERT_TRUE(LoadScene(kCamScene));
    Step(64, kDt);
    Cam()->enabled(false);
    // Written while the component is disabled; if the scan still ran, the next steps would
    // overwrite the 70.
    Find("Cam/Body")->transform().localEulerAngles({32, 70, 0}); // turned toward the player by code
    Step(10, kDt);
    EXPECT_NEAR(BodyYaw(), 70.0f, 1e-3f);
    Cam()->enabled(true);
    Find("Cam/Body")->transform().localEulerAngles({32, 0, 0});
    Step(1, kDt);
    // One step into the scan the yaw is 50 * (1/64) / 2, about 0.39 degrees. Had the old time been
    // kept, it would be past 25.
    EXPECT_NEAR(BodyYaw(), 50.0f * kDt / 2.0f, 1e-3f) << "the scan starts over, without a jump";
    EXPECT_FLOAT_EQ(Cam()->time(), kDt);
}

TEST_F(AnimationScene, StopPlayAndAClipThatDoesNotLoop) {
    auto once = AnimationClip::Parse("door_swing_once", R"({"length": 0.5, "curves": [
        {"path": "Body", "property": "localPosition", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 0.5, "v": [0, 1, 0]}]}]})");
    ASSERT_TRUE(once.ok());
    // The clip exists only in code, so it has to be added under its name before the scene that
    // refers to it loads.
    AnimAssets::Shared().AddClip(once.clip);
    ASSERT_TRUE(LoadScene(R"({"objects": [
      {"name": "Cam", "components": [{"type": "Animation", "clip": "door_swing_once", "playAutomatically": false}],
       "children": [{"name": "Body"}]}]})"));
    EXPECT_FALSE(Cam()->isPlaying());
    Step(8, kDt);
    EXPECT_EQ(Find("Cam/Body")->transform().localPosition(), glm::vec3(0));
    Cam()->Play();
    // 16 steps are 0.25 s, half of the clip, hence y = 0.5.
    Step(16, kDt);
    EXPECT_TRUE(Cam()->isPlaying());
    EXPECT_NEAR(Find("Cam/Body")->transform().localPosition().y, 0.5f, 1e-5f);
    Cam()->Stop();
    Step(8, kDt);
    EXPECT_FALSE(Cam()->isPlaying());
    EXPECT_NEAR(Find("Cam/Body")->transform().localPosition().y, 0.5f, 1e-5f) << "a stop keeps the pose";
    Cam()->Play();
    // 40 steps are 0.625 s, longer than the clip, so it ends whether Play resumes or starts over.
    // The last key's value, 1, then stays on the transform.
    Step(40, kDt);
    EXPECT_FALSE(Cam()->isPlaying()) << "ended after its 0.5 s";
    EXPECT_FLOAT_EQ(Find("Cam/Body")->transform().localPosition().y, 1.0f);
}

TEST_F(AnimationScene, MissingClipIsReportedOnceAndPlaysNothing) {
    ASSERT_TRUE(LoadScene(R"({"objects": [
      {"name": "Cam", "components": [{"type": "Animation", "clip": "no_such_scan_clip"}], "children": [{"name": "Body"}]},
      {"name": "Cam2", "components": [{"type": "Animation", "clip": "no_such_scan_clip"}]}]})"));
    Step(4, kDt);
    // Two components ask for the clip and four frames run, yet the error is logged once per name.
    EXPECT_EQ(log.Count(ELogLevel::Error, "Missing animation clip \"no_such_scan_clip\""), 1);
    EXPECT_FALSE(Cam()->isPlaying());
}

} // namespace
} // namespace fen
