/*
 * Runs the animator inside a live engine and scene, to see that clips reach the right child
 * transforms and that states, parameters and time modes behave over whole frames. The fixture
 * registers the animation types and makes sure the engine has an animation system; each test then
 * loads or builds a small tree, steps it and reads the pose or the state. Small helper components
 * act from within the engine's own callbacks, where the order of calls matters. Normalised times
 * are seconds played divided by the clip's length, which is 0.4 s for the duck's flight.
 */
#include <gtest/gtest.h>

#include "support/SceneFixture.h"

#include "platform/anim/AnimAssets.h"
#include "platform/anim/AnimTypes.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/base/Log.h"
#include "platform/core/Reflect.h"

namespace fen {
namespace {

constexpr float kDt = 1.0f / 64.0f;

// A duck as the duck templates build it: the animator on the root, the animated parts below.
constexpr const char* kDuckScene = R"({"objects": [
  {"name": "Duck", "components": [{"type": "Animator", "controller": "Duck"}],
   "children": [{"name": "Body", "position": [0, 0.2, 0], "children": [
      {"name": "Head", "position": [0, 0.1, 0.2]}, {"name": "WingL", "position": [-0.1, 0, 0]},
      {"name": "WingR", "position": [0.1, 0, 0]}]}]}]})";

// The dot product is the cosine of half the angle, hence the doubling: 0.7071 gives 45 and so 90
// degrees. The absolute value is needed because a quaternion and its negative are the same
// rotation, and the cap at 1 keeps rounding from turning the arc cosine into NaN.
float AngleBetween(const glm::quat& a, const glm::quat& b) {
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::fabs(glm::dot(a, b)))));
}

class AnimatorScene : public test::SceneFixture {
protected:
    // Every engine needs its own animation system, so a test that replaces the engine has to call
    // Ensure again; the type registration is not repeated.
    AnimatorScene() {
        RegisterAnimTypes();
        AnimationSystem::Ensure(*engine);
    }
    Animator* AnimatorOf(const std::string& path) { return Find(path)->GetComponent<Animator>(); }
    Transform& T(const std::string& path) { return Find(path)->transform(); }
};

// Rebinds the animator below it as it goes, as the weapons' reset of the weapon sway does
// when the engine shuts down.
class RebindsOnDisable : public Component {
public:
    void OnDisable() override {
        // Inactive objects are searched too, since the tree may already be switched off when this
        // runs. The animator may also be gone by then, hence the test for null.
        if (Animator* animator = gameObject().GetComponentInChildren<Animator>(true))
            animator->Rebind();
    }
};

TEST_F(AnimatorScene, ARebindWhileItsTreeGoesLogsNothing) {
    for (const bool shutdown : {false, true}) {
        SCOPED_TRACE(shutdown ? "engine shut down" : "tree destroyed");
        if (!engine) {
            engine = std::make_unique<Engine>();
            AnimationSystem::Ensure(*engine);
        }
        ASSERT_TRUE(LoadScene(kDuckScene));
        GameObject* holder = engine->CreateObject("Holder");
        // The duck goes below the holder, so that taking the holder down disables the rebinding
        // component while an animator still hangs beneath it.
        Find("Duck")->transform().SetParent(&holder->transform(), false);
        holder->AddComponent<RebindsOnDisable>();
        Step(2, kDt);
        // A fresh capture that hides the fixture's own, so only messages logged during the
        // teardown are counted.
        LogCapture log;
        if (shutdown) {
            engine.reset();
        } else {
            engine->Destroy(holder);
            // The frame after Destroy gives the removal time to be carried out before the log is
            // read.
            Step(1, kDt);
        }
        EXPECT_EQ(log.Count(ELogLevel::Warning), 0) << (log.Entries().empty() ? "" : log.Entries().front().text);
        EXPECT_EQ(log.Count(ELogLevel::Error), 0);
    }
}

TEST_F(AnimatorScene, DuckClipsMoveTheWingsAndTheFlagsSwitchClips) {
    ASSERT_TRUE(LoadScene(kDuckScene));
    Animator* duck = AnimatorOf("Duck");
    ASSERT_NE(duck, nullptr);
    Step(1, kDt);
    // duck_fly: the left wing turns from -50 to 35 degrees about Z in 0.2 s.
    Step(7, kDt); // 0.125 s in Fly
    EXPECT_LT(AngleBetween(T("Duck/Body/WingL").localRotation(), AnimatorPose::EulerToQuat({0, 0, -50 + 85 * 0.625f})),
              0.01f);
    EXPECT_LT(AngleBetween(T("Duck/Body/WingR").localRotation(), AnimatorPose::EulerToQuat({0, 0, 50 - 85 * 0.625f})),
              0.01f);
    EXPECT_EQ(T("Duck/Body/WingL").localPosition(), glm::vec3(-0.1f, 0, 0)) << "unanimated properties stay";

    // Parameters can be set by hash as well as by name; this test takes the hashed way, the others
    // use names.
    const int fly = Animator::StringToHash("isflying"), swim = Animator::StringToHash("isSwiming");
    duck->SetBool(fly, false);
    duck->SetBool(swim, true);
    // One frame is enough to begin the cross-fade but not to finish it, so Swim is still the next
    // state and not the current one. The 40 frames that follow, 0.625 s, complete it.
    Step(1, kDt);
    EXPECT_TRUE(duck->IsInTransition(0));
    EXPECT_TRUE(duck->GetNextAnimatorStateInfo(0).IsName("Swim"));
    Step(40, kDt);
    EXPECT_TRUE(duck->GetCurrentAnimatorStateInfo(0).IsName("Swim"));
    EXPECT_LT(AngleBetween(T("Duck/Body/WingL").localRotation(), AnimatorPose::EulerToQuat({0, 0, 5})), 0.01f)
        << "wings folded on the water";
    // Body bob in duck_swim is added to nothing: the clip's value replaces the rest position.
    EXPECT_LT(T("Duck/Body").localPosition().y, 0.02f);
}

TEST_F(AnimatorScene, ACopyAnimatesItsOwnChildren) {
    ASSERT_TRUE(LoadScene(kDuckScene));
    Animator* original = AnimatorOf("Duck");
    // Puts the original into a state that differs from the defaults, so that a copy which took
    // over its parameters would be noticed.
    original->SetBool("isflying", false);
    original->SetBool("isWalking", true);
    Step(30, kDt);
    GameObject* copy = engine->Instantiate(*Find("Duck"));
    // Renamed so that the paths below tell the two trees apart.
    copy->name("Copy");
    Animator* animator = copy->GetComponent<Animator>();
    ASSERT_NE(animator, original);
    EXPECT_EQ(animator->controller(), "Duck");
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Fly")) << "a copy starts from the defaults";
    // Held by value, because the original goes on being stepped. Its wing must match exactly
    // afterwards, which would fail if the copy were bound to the original's children.
    glm::quat originalWing = T("Duck/Body/WingL").localRotation();
    Step(7, kDt);
    EXPECT_EQ(T("Duck/Body/WingL").localRotation(), originalWing) << "walking keeps the wings folded";
    EXPECT_GT(AngleBetween(T("Copy/Body/WingL").localRotation(), originalWing), 5.0f) << "the copy flaps its own";
}

TEST_F(AnimatorScene, PausedTimeFreezesAnimatorsUnlessTheyRunOnRealTime) {
    ASSERT_TRUE(LoadScene(kDuckScene));
    Animator* duck = AnimatorOf("Duck");
    Step(4, kDt);
    float before = duck->GetCurrentAnimatorStateInfo(0).normalizedTime;
    engine->time().timeScale = 0.0f;
    Step(10, kDt);
    EXPECT_FLOAT_EQ(duck->GetCurrentAnimatorStateInfo(0).normalizedTime, before);
    // With the time scale still at 0, only real time can move this animator: 10 frames are 0.15625
    // s, or 0.39 of the 0.4 s clip.
    duck->updateMode = EAnimatorUpdateMode::UnscaledTime;
    Step(10, kDt);
    EXPECT_FLOAT_EQ(duck->GetCurrentAnimatorStateInfo(0).normalizedTime, before + 10 * kDt / 0.4f);
    // The engine's scale and the animator's own speed multiply, and 2 * 0.5 = 1, so four frames
    // advance it by four frames' worth. Had either been ignored, the result would be half or
    // double.
    engine->time().timeScale = 2.0f;
    duck->updateMode = EAnimatorUpdateMode::Normal;
    duck->speed = 0.5f;
    float now = duck->GetCurrentAnimatorStateInfo(0).normalizedTime;
    Step(4, kDt);
    EXPECT_FLOAT_EQ(duck->GetCurrentAnimatorStateInfo(0).normalizedTime, now + 4 * kDt / 0.4f);
}

TEST_F(AnimatorScene, PhysicsModeAdvancesInFixedSteps) {
    ASSERT_TRUE(LoadScene(kDuckScene));
    Animator* duck = AnimatorOf("Duck");
    duck->updateMode = EAnimatorUpdateMode::AnimatePhysics;
    engine->time().fixedDeltaTime = 0.02f;
    // A frame of 0.05 s holds two fixed steps of 0.02 s and leaves 0.01 s over. The animator must
    // therefore stand at 0.04 / 0.4 = 0.1 and not at 0.125.
    Step(1, 0.05f); // two physics steps
    EXPECT_FLOAT_EQ(duck->GetCurrentAnimatorStateInfo(0).normalizedTime, 2 * 0.02f / 0.4f);
}

// Sets the gun's trigger in the frame phase and reads the animator after the frame, as
// the weapon does.
class GunUser : public Behaviour {
public:
    // Must be set before the first step, since the callback after the frame uses it without a test
    // for null.
    Animator* animator = nullptr;
    bool fireNextFrame = false;
    bool isPlaying = false;
    bool inFire = false;
    // The flag is cleared at once, so one request sets the trigger for one frame.
    void OnFrame() override {
        if (fireNextFrame)
            animator->SetTrigger("Fire");
        fireNextFrame = false;
    }
    void OnAfterFrame() override {
        // A finished clip that is still blending into the next state counts as playing; without
        // the second half the weapon would seem idle during the cross-fade.
        isPlaying = animator->GetCurrentAnimatorStateInfo(0).normalizedTime < 1.0f || animator->IsInTransition(0);
        inFire = animator->GetCurrentAnimatorStateInfo(0).IsName("Fire");
    }
};

TEST_F(AnimatorScene, TriggerSetInTheFrameIsPlayingAfterThatFrameAndTheRecoilMovesTheGun) {
    GameObject* model = Create("Model");
    // Animated parts are found by their path below the animator, so the tree with its names is
    // built before the first step.
    GameObject* body = Create("Body", &model->transform());
    Create("Bolt", &body->transform());
    Create("Magazine", &body->transform());
    auto* animator = model->AddComponent<Animator>();
    animator->controller("FirstPersonGun");
    auto* user = model->AddComponent<GunUser>();
    user->animator = animator;
    Step(40, kDt);
    EXPECT_FALSE(user->isPlaying) << "the idle pass is over";

    user->fireNextFrame = true;
    // The trigger is set and the state read within this one frame, so it passes only if the
    // animator advances between the two callbacks.
    Step(1, kDt);
    EXPECT_TRUE(user->inFire);
    EXPECT_TRUE(user->isPlaying);
    Step(2, kDt); // 2/64 s into gun_fire: the kick peaks at 0.03 s
    EXPECT_LT(body->transform().localPosition().z, -0.04f);
    int frames = 0;
    // The limit of 200 frames keeps a clip that never ends from hanging the test; the check after
    // the loop wants fewer than 32 frames, which is 0.5 s.
    while (user->isPlaying && frames < 200) {
        Step(1, kDt);
        ++frames;
    }
    EXPECT_LT(frames, 32) << "done within half a second";
    EXPECT_NEAR(body->transform().localPosition().z, 0.0f, 1e-6f);
}

TEST_F(AnimatorScene, MissingControllerAndClipAreReportedOnceByName) {
    ASSERT_TRUE(LoadScene(R"({"objects": [
      {"name": "A", "components": [{"type": "Animator", "controller": "NoSuchDuckController"}]},
      {"name": "B", "components": [{"type": "Animator", "controller": "NoSuchDuckController"}]}]})"));
    auto controller =
        AnimatorController::Parse("CodeMade", R"({"states": [{"name": "S", "clip": "no_such_wing_clip"}]})");
    // An unknown clip name does not make parsing fail. It is reported as an error in the log, and
    // state S still exists and can be asked about.
    ASSERT_TRUE(controller.ok());
    GameObject* c = Create("C");
    c->AddComponent<Animator>()->runtimeController(controller.controller);
    GameObject* d = Create("D");
    d->AddComponent<Animator>()->runtimeController(controller.controller);
    Step(3, kDt);
    // Two animators share the missing controller and two share the missing clip, and three frames
    // have passed, yet each name may appear only once.
    EXPECT_EQ(log.Count(ELogLevel::Error, "Missing animation controller \"NoSuchDuckController\""), 1);
    EXPECT_EQ(log.Count(ELogLevel::Error, "Missing animation clip \"no_such_wing_clip\""), 1);
    Animator* a = AnimatorOf("A");
    EXPECT_EQ(a->layerCount(), 1);
    EXPECT_FALSE(a->IsInTransition(0));
    // A time of at least 1 with no transition reads as "finished", so code that waits for an
    // animation to end, as GunUser does, is not stuck waiting on a missing controller.
    EXPECT_GE(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
    a->SetBool("isflying", true); // harmless, warned
    EXPECT_TRUE(log.Contains(ELogLevel::Warning, "Animator on \"A\": parameter \"isflying\" does not exist"));
    EXPECT_TRUE(c->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).IsName("S"));
}

TEST_F(AnimatorScene, MissingChildIsReportedOnceAndTheRestStillMoves) {
    ASSERT_TRUE(LoadScene(R"({"objects": [
      {"name": "Duck", "components": [{"type": "Animator", "controller": "Duck"}],
       "children": [{"name": "Body", "children": [{"name": "WingR"}]}]}]})"));
    // Ten frames would give ten warnings if the missing children were looked up every time. By
    // then the right wing stands at about 50 - 66.4 = -16.4 degrees, far from its rest pose.
    Step(10, kDt);
    EXPECT_EQ(log.Count(ELogLevel::Warning, "Animator on \"Duck\": no child \"Body/WingL\" to animate"), 1);
    EXPECT_EQ(log.Count(ELogLevel::Warning, "Body/Head"), 1);
    EXPECT_GT(AngleBetween(T("Duck/Body/WingR").localRotation(), glm::quat(1, 0, 0, 0)), 1.0f);
}

TEST_F(AnimatorScene, HumanoidBonesComeFromTheAvatarMapping) {
    ASSERT_TRUE(LoadScene(R"({"objects": [
      {"name": "Body", "components": [{"type": "Animator", "applyRootMotion": true, "cullingMode": 1,
        "humanBones": [{"bone": "LeftUpperArm", "path": "Hips/Spine/ArmL"}, {"bone": "RightUpperArm", "path": "Hips/Spine/ArmR"},
                       {"bone": "Hips", "path": "Hips"}]}],
       "children": [{"name": "Hips", "children": [{"name": "Spine", "children": [{"name": "ArmL"}, {"name": "ArmR"}]}]}]}]})"));
    Animator* body = AnimatorOf("Body");
    EXPECT_TRUE(body->applyRootMotion);
    EXPECT_EQ(body->cullingMode, EAnimatorCullingMode::CullUpdateTransforms);
    EXPECT_TRUE(body->isHuman());
    // The mapped paths start below the animator's own object, while T takes them from the scene
    // root, hence the extra "Body". A bone without a mapping, like the head, gives null.
    EXPECT_EQ(body->GetBoneTransform(EHumanBodyBones::LeftUpperArm), &T("Body/Hips/Spine/ArmL"));
    EXPECT_EQ(body->GetBoneTransform(EHumanBodyBones::RightUpperArm), &T("Body/Hips/Spine/ArmR"));
    EXPECT_EQ(body->GetBoneTransform(EHumanBodyBones::Head), nullptr);
    // No controller is set here, so a scale written by hand has to survive the frames that follow.
    body->GetBoneTransform(EHumanBodyBones::RightUpperArm)->localScale(glm::vec3(0));
    Step(2, kDt);
    EXPECT_EQ(T("Body/Hips/Spine/ArmR").localScale(), glm::vec3(0)) << "nothing animates it back";
}

TEST_F(AnimatorScene, ReEnablingStartsOverUnlessToldToKeepTheState) {
    ASSERT_TRUE(LoadScene(kDuckScene));
    Animator* duck = AnimatorOf("Duck");
    duck->SetBool("isflying", false);
    duck->SetBool("isWalking", true);
    Step(30, kDt);
    ASSERT_TRUE(duck->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
    duck->enabled(false);
    float frozen = duck->GetCurrentAnimatorStateInfo(0).normalizedTime;
    Step(5, kDt);
    EXPECT_FLOAT_EQ(duck->GetCurrentAnimatorStateInfo(0).normalizedTime, frozen) << "a disabled animator stands still";
    // Enabling resets the parameters as well as the state, which is why the flags have to be set
    // again before the second half.
    duck->enabled(true);
    EXPECT_TRUE(duck->GetCurrentAnimatorStateInfo(0).IsName("Fly"));
    EXPECT_TRUE(duck->GetBool("isflying"));

    duck->keepAnimatorStateOnDisable = true;
    duck->SetBool("isflying", false);
    duck->SetBool("isWalking", true);
    Step(30, kDt);
    // The second half switches the whole object off and on, not just the component, so keeping the
    // state is tested on the other way to disable an animator.
    Find("Duck")->SetActive(false);
    Find("Duck")->SetActive(true);
    EXPECT_TRUE(duck->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
}

TEST_F(AnimatorScene, AnimatorsEnabledBeforeTheSystemExistsStillAdvance) {
    // The fixture's engine already has an animation system, so it is replaced by a bare one. The
    // reset comes first so that the old engine is gone before the new one is built.
    engine.reset();
    engine = std::make_unique<Engine>();
    ASSERT_TRUE(LoadScene(kDuckScene));
    Step(1, kDt);
    AnimationSystem::Ensure(*engine);
    Step(4, kDt);
    // Five frames have run but four count: the one before the system existed did not move the
    // animator.
    EXPECT_FLOAT_EQ(AnimatorOf("Duck")->GetCurrentAnimatorStateInfo(0).normalizedTime, 4 * kDt / 0.4f);
}

} // namespace
} // namespace fen
