/*
 * Checks how the gun in hand follows the player: zooming, spread, idle drift, lean, run and wall
 * poses, weapon changes and the scope. The weapons manager picks a slot, the controller hands out
 * that gun's sway, and the effects are read from the weapon object's local pose, the camera's
 * field of view, the firearm's dispersion and the HUD. The sway is looked up afresh on each call
 * and changes with the weapon, so tests that follow the gun being put away keep its pointer first.
 * Springs and clips take several frames, so waits are on conditions with a frame limit.
 */
#include "PlayerFixture.h"

#include "kit/damage/PlayerCharacter.h"
#include "kit/hud/HudElements.h"
#include "kit/input/KVNInputManager.h"
#include "kit/player/FirstPersonWeaponSway.h"
#include "kit/weapons/Firearms.h"
#include "kit/weapons/WeaponsManager.h"
#include "platform/anim/Animator.h"
#include "platform/math/Math.h"
#include "platform/math/Rotation.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/RectTransform.h"

#include <cmath>
#include <functional>
#include <vector>
#include <glm/gtc/quaternion.hpp>

namespace Korvane::test::player {
namespace {

// Degrees between two rotations.
float AngleBetween(const glm::quat& a, const glm::quat& b) {
    // A quaternion and its negative are the same rotation, hence the absolute value. Rounding can
    // lift the product slightly above 1, where acos gives NaN, hence the cap. A product of 0.7071
    // gives 2 x 45 = 90 degrees.
    const float d = std::min(1.0f, std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2.0f * std::acos(d));
}

// Euler angles read back from a rotation run from 0 to 360; this turns 330 into -30, so that a
// sign or a limit can be tested.
float Signed(float degrees) { return fen::Math::DeltaAngle(0.0f, degrees); }

class FirstPersonWeaponSwayTest : public PlayerFixture {
protected:
    const std::string kGround = Floor("Ground", "range_concrete", -60, 60, -60, 60);

    WeaponsManager* manager() const { return player->GetComponentInChildren<WeaponsManager>(true); }
    // Inactive children are searched too, since the model of a gun that is not in hand may be
    // switched off. The slot must be a valid index into the weapons; an empty slot gives null.
    FirstPersonWeaponSway* SwayOf(int slot) const {
        WeaponBase* w = manager()->weapons[static_cast<std::size_t>(slot)].weapon.Get();
        return w ? w->gameObject().GetComponentInChildren<FirstPersonWeaponSway>(true) : nullptr;
    }
    FirstPersonWeaponSway* sway() const { return controller()->currentFPWeapSway(); }
    Firearms* gun() const { return manager()->firearm(); }
    fen::Camera* view() const { return camera().gameObject().GetComponent<fen::Camera>(); }
    // Frames until the condition holds; -1 when it does not within max.
    int FramesUntil(const std::function<bool()>& done, int max = 300) {
        for (int i = 1; i <= max; ++i) {
            Frames(1);
            if (done())
                return i;
        }
        return -1;
    }
    // Takes slot i into the hand and waits until its drop-in has ended.
    bool Hold(int i) {
        manager()->SelectWeaponByIndex(i);
        // Both parts are needed: the new sway can already be current while its drop-in still
        // plays, and a gun in that state is not ready to zoom or fire.
        return FramesUntil([&] { return sway() == SwayOf(i) && !manager()->bespoken(); }) > 0;
    }
    // A player standing still long enough for the smoothed frame time, the gun's idle clip
    // and the head bob to settle.
    bool Settled(const std::string& objects = "") {
        // Extra objects are joined to the floor with a comma; an empty string must not leave a
        // trailing one.
        if (!Build(kGround + (objects.empty() ? "" : "," + objects)))
            return false;
        Frames(40);
        return sway() != nullptr;
    }
    // Leaves the mouse button down on return, because letting go would end a held zoom. The caller
    // releases it.
    bool Zoom() {
        Do("key down Mouse1");
        const bool done = FramesUntil([&] { return sway()->ironsightZoomed(); }) > 0;
        return done;
    }
};

// Angles read from a transform come back in another form, 330 for -30, so an end test that
// compared them with the written ones would wait forever. That is why the change must end within
// the frame limit, and why the angles the sway keeps itself are compared exactly.
TEST_F(FirstPersonWeaponSwayTest, ADropOutEndsWhateverTheAnglesReadBackAsTable) {
    struct Case {
        const char* what;
        glm::vec3 dropout;
    };
    const Case cases[] = {
        {"(-30, 0, 0) reads back as (330, 0, 0)", {-30, 0, 0}},
        {"(55, -25, 0) reads back with 335 for its yaw", {55, -25, 0}},
        {"(100, 0, 0) reads back flipped as (80, 180, 180)", {100, 0, 0}},
        {"(0, 0, 0): nothing to turn", {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Settled());
        // Kept because the sway in hand is slot 0's once the change is done, while the checks
        // below still need the gun that was put away.
        FirstPersonWeaponSway* old = sway();
        old->dropoutRotation = c.dropout;
        SwayOf(0)->dropoutRotation = c.dropout;
        manager()->SelectWeaponByIndex(0);
        ASSERT_GT(FramesUntil([&] { return !manager()->bespoken(); }), 0) << "the change ends";
        EXPECT_EQ(sway(), SwayOf(0));
        EXPECT_EQ(old->dropAngles(), c.dropout) << "the put-away gun ends on the written angles";
        // Compared as rotations, not as angles: (100, 0, 0) and (80, 180, 180) are the same
        // orientation and pass.
        EXPECT_LT(AngleBetween(old->transform().localRotation(), fen::Rot::Euler(c.dropout)), 0.01f);
        EXPECT_FALSE(old->gameObject().activeInHierarchy());
        EXPECT_LT(AngleBetween(sway()->transform().localRotation(), fen::Rot::Euler(sway()->dropinRotation())), 0.01f)
            << "the new gun is raised";
        const int shots = gun()->shotsFired();
        // Firing shows that the change has really released the gun; a change that stayed open
        // would hold the shot back.
        manager()->WeaponFire();
        EXPECT_EQ(gun()->shotsFired(), shots + 1) << "and it fires";
    }
}

TEST_F(FirstPersonWeaponSwayTest, ADropThatCannotPlayEndsAtOnce) {
    ASSERT_TRUE(Settled());
    FirstPersonWeaponSway* s = sway();
    s->dropoutRotation = {-30, 0, 0};
    // Switched off before the call, so there is no animation to run. No frame follows either: the
    // call itself must put the sway on its final angles and clear the changing state.
    s->gameObject().SetActive(false);
    s->DropoutAnimation();
    EXPECT_FALSE(s->isChanging());
    EXPECT_EQ(s->dropAngles(), glm::vec3(-30, 0, 0));
}

TEST_F(FirstPersonWeaponSwayTest, ZoomNarrowsTheViewByZoomFovAndUnzoomRestoresItTable) {
    struct Case {
        const char* what;
        float fov, zoomFOV, zoomed;
    };
    // The zoomed view is the normal one less the gun's zoomFOV, as in 70 - 45 = 25.
    const Case cases[] = {
        {"60 with the default 20 -> 40", 60, 20, 40},
        {"55 less 15 -> 40", 55, 15, 40},
        {"70 less 45 -> 25 (a scope)", 70, 45, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Settled());
        // The shotgun takes the view's field of view when it is first raised.
        view()->fieldOfView = c.fov;
        SwayOf(0)->zoomFOV = c.zoomFOV;
        ASSERT_TRUE(Hold(0));
        Frames(20);
        ASSERT_TRUE(Zoom());
        EXPECT_EQ(view()->fieldOfView, c.zoomed);
        // One more frame lets the idle drift be added to the zoom pose. The drift is read after
        // it, so it belongs to the same frame as the position it is compared with.
        Frames(1);
        const glm::vec3 idle(sway()->idleX(), sway()->idleY(), 0.0f);
        EXPECT_NEAR(fen::Vec::Distance(sway()->weaponObject()->localPosition(), sway()->zoomPos + idle), 0.0f, 1e-6f);
        Do("key up Mouse1");
        // Both flags are needed. The zoomed flag drops as soon as the unzoom starts, while the
        // zooming flag stays up until the weapon is back; waiting for the first alone would read
        // the view half-way.
        ASSERT_GT(FramesUntil([&] { return !sway()->ironsightZoomed() && !sway()->ironsightZooming(); }), 0);
        EXPECT_EQ(view()->fieldOfView, c.fov);
        Frames(1);
        const glm::vec3 rest(sway()->idleX(), sway()->idleY(), 0.0f);
        EXPECT_NEAR(fen::Vec::Distance(sway()->weaponObject()->localPosition(), sway()->nativePosition() + rest), 0.0f,
                    1e-6f);
    }
}

TEST_F(FirstPersonWeaponSwayTest, ZoomTiming) {
    ASSERT_TRUE(Settled());
    view()->fieldOfView = 60.0f;
    SwayOf(0)->zoomFOV = 20.0f;
    ASSERT_TRUE(Hold(0));
    Frames(20);
    Do("key down Mouse1");
    // Stops on the first frame of the zoom, so the view read next has taken exactly one spring
    // step.
    ASSERT_GT(FramesUntil([&] { return sway()->ironsightZooming(); }), 0);
    // Smooth time 3.5 frames x 0.02 s = 0.07 s; x = 0.02 x 2 / 0.07 = 0.5714, the spring's
    // factor (1 + x) / (1 + x + 0.48x^2 + 0.235x^3) = 0.88680: 40 + 20 x 0.88680 = 57.736.
    EXPECT_NEAR(view()->fieldOfView, 57.736f, 0.002f);
    // Counted from after that first step, so the whole zoom is one frame longer than this number.
    const int frames = FramesUntil([&] { return sway()->ironsightZoomed(); });
    ASSERT_GT(frames, 0);
    EXPECT_FALSE(sway()->ironsightZooming());
    // The weapon travels about 0.25 m; four decimals of its distance take the spring
    // between a fifth and a half of a second.
    EXPECT_GE(frames, 10);
    EXPECT_LE(frames, 25);
}

// The arrival compares distances from the weapon object's origin, then snaps the weapon onto
// its target. Four decimals of a distance are a window of 0.05 mm, which a spring moving
// centimetres a frame steps across mid-way: even a sight as far out as the rest pose, or a
// path that dips nearer the origin than its target, arrives only on the target.
TEST_F(FirstPersonWeaponSwayTest, TheZoomEndsOnItsTargetNotAtItsDistanceTable) {
    struct Case {
        const char* what;
        glm::vec3 zoomPos;
    };
    // The shotgun rests at (0.2, -0.2, 0.32), 0.427 from the origin.
    const Case cases[] = {
        {"a sight mirrored across: as far out from the first frame", {-0.2f, -0.2f, 0.32f}},
        {"a path passing 0.26 from the origin meets 0.33 on its way", {-0.3f, -0.1f, 0.1f}},
        {"the content's own sight", {0.0f, -0.047f, 0.33f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Settled());
        ASSERT_TRUE(Hold(0));
        Frames(20);
        sway()->zoomPos = c.zoomPos;
        Do("key down Mouse1");
        glm::vec3 before = sway()->weaponObject()->localPosition();
        float jump = 0.0f;
        // The condition doubles as a recorder. It keeps the position of the frame before, and on
        // the frame in which the zoom arrives it stores how far the weapon moved, which includes
        // the snap onto the target.
        const int frames = FramesUntil([&] {
            const glm::vec3 now = sway()->weaponObject()->localPosition();
            if (sway()->ironsightZoomed())
                jump = fen::Vec::Distance(before, now);
            before = now;
            return sway()->ironsightZoomed();
        });
        ASSERT_GT(frames, 0);
        EXPECT_GE(frames, 8) << "a spring of 3.5 frames takes some frames to cover 0.25 m or more";
        // The last frame's spring step and the snap together: a few centimetres at most.
        EXPECT_LT(jump, 0.05f);
        Do("key up Mouse1");
        ASSERT_GT(FramesUntil([&] { return !sway()->ironsightZoomed() && !sway()->ironsightZooming(); }), 0);
    }
}

TEST_F(FirstPersonWeaponSwayTest, IronsightModesTable) {
    struct Step {
        const char* key; // "down", "up" or "" (frames only)
        int frames;
    };
    // A row is a short script: each step changes the key, if at all, and then lets its frames
    // pass. The expected state is read after the last step.
    struct Case {
        const char* what;
        EIronsightingMode mode;
        std::vector<Step> steps;
        bool zoomed;
    };
    const Case cases[] = {
        {"Press: held zooms", EIronsightingMode::Press, {{"down", 40}}, true},
        {"Press: let go unzooms", EIronsightingMode::Press, {{"down", 40}, {"up", 40}}, false},
        {"Click: a tap zooms and stays", EIronsightingMode::Click, {{"down", 1}, {"up", 40}}, true},
        {"Click: a second tap unzooms",
         EIronsightingMode::Click,
         {{"down", 1}, {"up", 40}, {"down", 1}, {"up", 40}},
         false},
        {"Click: a tap during the zoom is ignored",
         EIronsightingMode::Click,
         {{"down", 1}, {"up", 2}, {"down", 1}, {"up", 40}},
         true},
        {"Mixed: a short tap stays zoomed", EIronsightingMode::Mixed, {{"down", 1}, {"up", 40}}, true},
        {"Mixed: a long hold keeps the zoom until the release",
         EIronsightingMode::Mixed,
         {{"down", 40}, {"up", 40}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Settled());
        // Set anew for each row, since each row builds a new scene.
        manager()->ironsightingMode = c.mode;
        for (const Step& s : c.steps) {
            if (std::string(s.key) == "down")
                Do("key down Mouse1");
            else if (std::string(s.key) == "up")
                Do("key up Mouse1");
            Frames(s.frames);
        }
        EXPECT_EQ(sway()->ironsightZoomed(), c.zoomed);
        EXPECT_FALSE(sway()->ironsightZooming());
    }
}

// The factors combine by multiplication: crouched walking is 1.85 x 0.55 = 1.0175. The ironsight's
// half is kept apart from the multiplier, which stays at 1 while zoomed; it shows only in the
// gun's final dispersion.
TEST_F(FirstPersonWeaponSwayTest, SpreadByMovementStateTable) {
    struct Case {
        const char* what;
        float x, y;
        bool look, run, crouch, air, zoom;
        float multiplier;
    };
    const Case cases[] = {
        {"standing 1", 0, 0, false, false, false, false, false, 1.0f},
        {"walking 1.85", 0, 1, false, false, false, false, false, 1.85f},
        {"walking while turning 2.25", 0, 1, true, false, false, false, false, 2.25f},
        {"running 3.0", 0, 1, false, true, false, false, false, 3.0f},
        {"in the air without ground movement 2.15", 0, 0, false, false, false, true, false, 2.15f},
        {"crouched standing 0.55", 0, 0, false, false, true, false, false, 0.55f},
        {"crouched walking 1.0175", 0, 1, false, false, true, false, false, 1.0175f},
        {"standing zoomed: 1, then the ironsight's half", 0, 0, false, false, false, false, true, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The air case starts 300 m up, because the 65 frames that follow fall about 17 m and the
        // player must still be in the air when the spread is read. Settled would put the player on
        // the ground.
        ASSERT_TRUE(c.air ? Build(kGround, "[0, 300, 0]") : Settled());
        Frames(c.air ? 5 : 0);
        sway()->ironsightDispersion = 0.5f;
        const float native = sway()->nativeDispersion();
        if (c.zoom) {
            ASSERT_TRUE(Zoom());
        }
        if (c.crouch) {
            // A tap, not a hold. The 20 frames let the crouch take effect before any movement is
            // added.
            Do("key down C");
            Frames(1);
            Do("key up C");
            Frames(20);
        }
        if (c.run)
            Do("key down Left Shift");
        Move(c.x, c.y);
        Look(c.look ? 0.5f : 0.0f, 0.0f);
        Frames(60);
        EXPECT_NEAR(sway()->dispersionMultiplier(), c.multiplier, 1e-3f);
        // The tolerance is scaled by the gun's own dispersion, so it stays relative however small
        // that number is.
        EXPECT_NEAR(gun()->dispersion, c.multiplier * native * (c.zoom ? 0.5f : 1.0f), 1e-3f * native);
        Move(0, 0);
        Look(0, 0);
        Do("key up Left Shift");
        Do("key up Mouse1");
    }
}

// The drift stays within 1 / divider on each axis, 0.0025 standing and about 0.0006 zoomed, so a
// larger divider means a steadier weapon.
TEST_F(FirstPersonWeaponSwayTest, IdleDriftShrinksWalkingAndZoomedAndReturnsTable) {
    struct Case {
        const char* what;
        bool walk, zoom;
        float divider;
    };
    const Case cases[] = {
        {"standing: 1/400", false, false, 400.0f},
        {"walking: 1/800", true, false, 800.0f},
        {"zoomed: 1/1600 and a little past it", false, true, 1600.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Settled());
        if (c.zoom) {
            ASSERT_TRUE(Zoom());
        }
        Move(0, c.walk ? 1.0f : 0.0f);
        // At 20 a frame the longest way, from 400 to 1600, takes 60 frames; 100 are enough to
        // arrive.
        Frames(100);
        // It moves by 20 a frame and stops at the first step past its mark.
        EXPECT_GE(sway()->divider(), c.divider - 20.0f);
        EXPECT_LE(sway()->divider(), c.divider + 20.0f);
        // Walking is left out because the head bob is added to the same two values and can exceed
        // the drift's own limit.
        if (!c.walk) {
            EXPECT_LE(std::fabs(sway()->idleX()), 1.0f / sway()->divider() + 1e-6f);
            EXPECT_LE(std::fabs(sway()->idleY()), 1.0f / sway()->divider() + 1e-6f);
        }
        Move(0, 0);
        Do("key up Mouse1");
        // Sixty frames would bring the divider back from 1600; the rest is for the unzoom and for
        // the head bob to fade.
        Frames(150);
        EXPECT_NEAR(sway()->divider(), 400.0f, 20.0f) << "back to the standing drift";
        EXPECT_LE(std::fabs(sway()->idleX()), 1.0f / 400.0f + 1e-4f) << "the head bob has faded";
        const glm::vec3 idle(sway()->idleX(), sway()->idleY(), 0.0f);
        EXPECT_NEAR(fen::Vec::Distance(sway()->weaponObject()->localPosition(), sway()->nativePosition() + idle), 0.0f,
                    1e-6f);
    }
}

TEST_F(FirstPersonWeaponSwayTest, TheWeaponLeansAgainstATurnAndComesBackTable) {
    struct Case {
        const char* what;
        float x, y;
        // Axis 0 is the pitch and 1 the yaw. The sign lets one limit serve both directions: a yaw
        // read as 358 is -2, and times -1 it gives 2, which passes 0.5.
        int axis;
        float sign;
    };
    const Case cases[] = {
        {"turning right: yawed left", 1, 0, 1, -1},
        {"turning left: yawed right", -1, 0, 1, 1},
        {"looking up: muzzle down", 0, 1, 0, 1},
        {"looking down: muzzle up", 0, -1, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Settled());
        Look(c.x, c.y);
        Frames(10);
        const glm::vec3 angles = fen::Rot::EulerAngles(sway()->weaponObject()->localRotation());
        EXPECT_GT(Signed(angles[c.axis]) * c.sign, 0.5f);
        Look(0, 0);
        Frames(60);
        // Compared with no rotation at all, so a lean left behind on any axis fails, not just one
        // on the axis that was tested.
        EXPECT_LT(AngleBetween(sway()->weaponObject()->localRotation(), fen::Rot::Identity()), 0.05f);
    }
}

TEST_F(FirstPersonWeaponSwayTest, AFlickPastTheBorderDragsTheWeaponTable) {
    struct Case {
        const char* what;
        float flick;
        bool zoom, drags;
    };
    const Case cases[] = {
        {"30 degrees in a frame passes 25", 30, false, true},
        {"20 degrees only sways", 20, false, false},
        {"12 degrees zoomed passes 25 / 2.75 = 9.09", 12, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same flick without a border to pass, then with it.
        glm::quat free, dragged;
        // The run without a border gives the pose that plain sway makes of this flick. The second
        // run may differ from it by the drag and nothing else, so the test need not work out the
        // sway itself.
        for (int run = 0; run < 2; ++run) {
            ASSERT_TRUE(Settled());
            if (c.zoom) {
                ASSERT_TRUE(Zoom());
            }
            if (run == 0) {
                // Far beyond the largest flick of 30 degrees, so this run cannot be dragged.
                sway()->borderSize = 1000.0f;
            }
            // Given straight to the controller as degrees for this single frame. The look must
            // change faster than the border within one frame, and just one frame is run.
            controller()->SetLook(c.flick, 0.0f);
            Frames(1);
            (run == 0 ? free : dragged) = sway()->weaponObject()->localRotation();
            Do("key up Mouse1");
        }
        // Dragged toward the view turned back by the border, by 0.02 s x 25 x 0.8 = 0.4.
        const float border = c.zoom ? 25.0f / 2.75f : 25.0f;
        // For 30 degrees with the border at 25, the free pose is turned four tenths of the way
        // toward a yaw of -25. Zoomed, the border is 9.09. A row without a drag must match its
        // free run.
        const glm::quat expected = c.drags ? fen::Rot::Slerp(free, fen::Rot::Euler(0.0f, -border, 0.0f), 0.4f) : free;
        EXPECT_LT(AngleBetween(dragged, expected), 0.05f);
    }
}

// The offset is taken off each frame from a sway that springs back toward the view, so
// the pose settles beyond the offset itself (about 2.7 times it).
TEST_F(FirstPersonWeaponSwayTest, RunningTakesTheRunPoseAndStoppingReturns) {
    ASSERT_TRUE(Settled());
    sway()->runOffset = {-8, 12, 5};
    Do("key down Left Shift");
    Move(0, 1);
    Frames(60);
    ASSERT_TRUE(controller()->isRunning());
    const glm::vec3 pose = fen::Rot::EulerAngles(sway()->weaponObject()->localRotation());
    // The pose takes the opposite sign of the offset on x and y but the same sign on z, so the
    // three checks do not share one direction.
    EXPECT_GT(Signed(pose.x), 8.0f) << "muzzle down";
    EXPECT_LT(Signed(pose.y), -12.0f) << "turned across";
    EXPECT_GT(Signed(pose.z), 5.0f) << "rolled";
    Do("key down Mouse1");
    Frames(10);
    EXPECT_FALSE(sway()->ironsightZooming() || sway()->ironsightZoomed()) << "running refuses the zoom";
    Do("key up Left Shift");
    Do("key up Mouse1");
    Move(0, 0);
    // The pose springs back over 2.4 s. The run key, the mouse button and the stick must be
    // released first, or the run pose or a zoom would hold the weapon away from rest.
    Frames(120);
    EXPECT_LT(AngleBetween(sway()->weaponObject()->localRotation(), fen::Rot::Identity()), 0.5f);
}

// The spring's smooth time is counted in frames and the pull toward the pose in seconds; the
// pose they settle on is the same at any steady frame rate (the head bob moves it a little).
TEST_F(FirstPersonWeaponSwayTest, TheRunPoseIsTheSameAtAnyFrameRateTable) {
    const auto RunPose = [&](float dt) {
        // EXPECT and not ASSERT, here and below: a failing ASSERT returns without a value, which a
        // lambda returning a rotation cannot do.
        EXPECT_TRUE(Settled());
        sway()->runOffset = {-8, 12, 5};
        Do("key down Left Shift");
        Move(0, 1);
        // The running time is the same 2 s whatever the step: 100 steps at 0.02 s, about 288 at
        // 144 frames a second. Settling before it still uses the normal step.
        Step(static_cast<int>(2.0f / dt), dt);
        EXPECT_TRUE(controller()->isRunning());
        const glm::quat pose = sway()->weaponObject()->localRotation();
        Do("key up Left Shift");
        Move(0, 0);
        return pose;
    };
    const glm::quat at50 = RunPose(0.02f);
    // Without a large pose to compare, the rows below would pass even if running moved the weapon
    // hardly at all.
    EXPECT_GT(AngleBetween(at50, fen::Rot::Identity()), 30.0f) << "well beyond the offset itself";
    struct Case {
        const char* what;
        float dt;
    };
    const Case cases[] = {{"30 frames a second", 1.0f / 30.0f}, {"144", 1.0f / 144.0f}, {"240", 1.0f / 240.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_LT(AngleBetween(RunPose(c.dt), at50), 1.5f);
    }
}

TEST_F(FirstPersonWeaponSwayTest, AWallInFrontBlocksTheShotAndTheZoomAndRaisesTheWeapon) {
    // This first build is there to learn where the eye is. The scene is then rebuilt with a wall
    // whose near face is 0.65 m in front of that point.
    ASSERT_TRUE(Settled());
    const glm::vec3 eye = camera().position();
    const std::string wall = Box("Wall", "range_concrete", eye + glm::vec3(0.0f, 0.0f, 0.7f), {3.0f, 3.0f, 0.1f});
    ASSERT_TRUE(Settled(wall));
    Frames(2);
    ASSERT_TRUE(sway()->outOfWall());
    sway()->outWallOffset = {10, 0, 0};
    Frames(60);
    EXPECT_LT(Signed(fen::Rot::EulerAngles(sway()->weaponObject()->localRotation()).x), -10.0f) << "raised";
    const int shots = gun()->shotsFired();
    manager()->WeaponFire();
    // The count is read again once the wall is gone and must then be higher by one, which also
    // shows that the blocked shot was not saved up and fired later.
    EXPECT_EQ(gun()->shotsFired(), shots);
    Do("key down Mouse1");
    Frames(5);
    EXPECT_FALSE(sway()->ironsightZooming() || sway()->ironsightZoomed());
    Do("key up Mouse1");
    Find("Wall")->SetActive(false);
    // The wall check needs a frame to notice that the wall has gone.
    Frames(2);
    EXPECT_FALSE(sway()->outOfWall());
    manager()->WeaponFire();
    EXPECT_EQ(gun()->shotsFired(), shots + 1);
}

TEST_F(FirstPersonWeaponSwayTest, AShotPlaysTheFireClipWhichHoldsOffTheZoom) {
    ASSERT_TRUE(Settled());
    manager()->WeaponFire();
    // The clip starts with the next update, not inside the firing call.
    Frames(1);
    const fen::Animator* animator = sway()->GetComponent<fen::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Fire"));
    EXPECT_TRUE(sway()->isPlaying());
    Do("key down Mouse1");
    Frames(1);
    EXPECT_FALSE(sway()->ironsightZooming()) << "no zoom while the clip plays";
    // Released while the clip is still playing, so that its end does not find a held button and
    // start a zoom.
    Do("key up Mouse1");
    ASSERT_GT(FramesUntil([&] { return !sway()->isPlaying(); }), 0);
}

TEST_F(FirstPersonWeaponSwayTest, AReloadUnzoomsAndWaitsForTheReloadClip) {
    ASSERT_TRUE(Settled());
    // In Click mode the zoom stays after the button is let go. With a held zoom, the release or
    // the button could be the cause of what the test puts down to the reload.
    manager()->ironsightingMode = EIronsightingMode::Click;
    // Spends a round, so the reload has something to fill and the magazine can be seen to grow.
    manager()->WeaponFire();
    // The fire clip holds off the zoom, so both its end and a ready gun are awaited before the
    // click.
    ASSERT_GT(FramesUntil([&] { return !sway()->isPlaying() && gun()->weaponReady(); }), 0);
    Do("key down Mouse1");
    Frames(1);
    Do("key up Mouse1");
    ASSERT_GT(FramesUntil([&] { return sway()->ironsightZoomed(); }), 0);
    const int magazine = gun()->currentSlot()->currentAmmo;
    manager()->ReloadWeapon();
    Frames(1);
    EXPECT_TRUE(gun()->isReloading());
    EXPECT_TRUE(sway()->ironsightZooming()) << "leaving the ironsight";
    const int frames = FramesUntil([&] { return !gun()->isReloading(); });
    ASSERT_GT(frames, 0);
    EXPECT_FALSE(sway()->ironsightZoomed());
    EXPECT_EQ(gun()->currentSlot()->currentAmmo, gun()->maxAmmo);
    EXPECT_GT(gun()->currentSlot()->currentAmmo, magazine);
    // The reload clip is 1.5 s.
    EXPECT_GE(frames * kStep, 1.5f);
}

TEST_F(FirstPersonWeaponSwayTest, AWeaponChangeUnzoomsFirst) {
    ASSERT_TRUE(Settled());
    const float fov = view()->fieldOfView;
    manager()->ironsightingMode = EIronsightingMode::Click;
    Do("key down Mouse1");
    Frames(1);
    Do("key up Mouse1");
    ASSERT_GT(FramesUntil([&] { return sway()->ironsightZoomed(); }), 0);
    FirstPersonWeaponSway* old = sway();
    ASSERT_TRUE(Hold(0));
    EXPECT_FALSE(old->ironsightZoomed());
    // The incoming gun takes the view's field of view when first raised. Were the old gun still
    // zoomed then, the narrowed view would be taken as the normal one.
    EXPECT_EQ(view()->fieldOfView, fov);
}

TEST_F(FirstPersonWeaponSwayTest, FullResetAndSwitchingOffPutTheWeaponAtRest) {
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way == 0 ? "the weapons manager switched off" : "the model switched off mid-zoom");
        ASSERT_TRUE(Settled());
        const float fov = view()->fieldOfView;
        FirstPersonWeaponSway* s = sway();
        Do("key down Mouse1");
        // Forty frames complete the zoom; three leave it in the middle of its move, and the assert
        // below makes sure of it.
        Frames(way == 0 ? 40 : 3);
        ASSERT_TRUE(way == 0 ? s->ironsightZoomed() : s->ironsightZooming());
        if (way == 0)
            manager()->enabled(false);
        else
            s->gameObject().SetActive(false);
        EXPECT_FALSE(s->ironsightZoomed());
        EXPECT_FALSE(s->ironsightZooming());
        // No frame is run after switching off, so the reset must happen within that call. The
        // position is compared exactly and without drift, which later frames would add.
        EXPECT_EQ(s->weaponObject()->localPosition(), s->nativePosition());
        EXPECT_EQ(view()->fieldOfView, fov) << "the view is not left narrowed";
        Do("key up Mouse1");
    }
}

TEST_F(FirstPersonWeaponSwayTest, DyingZoomedGivesBackTheViewAndKeepsTheCrosshairHidden) {
    ASSERT_TRUE(Settled());
    const float fov = view()->fieldOfView;
    HudElements* hud = player->GetComponent<KVNInputManager>()->hud();
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(Zoom());
    player->GetComponent<PlayerCharacter>()->Kill();
    Frames(1);
    EXPECT_FALSE(sway()->gameObject().activeInHierarchy()) << "the weapon is gone";
    EXPECT_EQ(view()->fieldOfView, fov);
    const fen::Handle<fen::RectTransform>& point = hud->crosshair().pointRT;
    // A HUD without a point counts as hidden. The end of a zoom normally brings the crosshair
    // back, which must not happen for a dead player.
    EXPECT_FALSE(point && point.Get()->gameObject().activeInHierarchy());
    Do("key up Mouse1");
}

TEST_F(FirstPersonWeaponSwayTest, AWeaponWithoutFirearmsNeverZooms) {
    ASSERT_TRUE(Settled());
    // Placed beside the weapons manager and given no Firearms component. That absence is what
    // makes the sway report a melee weapon and turn ironsighting off.
    fen::GameObject* knife = Create("Knife", manager()->transform().parent());
    fen::GameObject* model = Create("Model", &knife->transform());
    auto* s = model->AddComponent<FirstPersonWeaponSway>();
    EXPECT_TRUE(s->meleeWeapon());
    EXPECT_FALSE(s->useIronsighting);
    Do("key down Mouse1");
    Frames(40);
    EXPECT_FALSE(s->ironsightZooming() || s->ironsightZoomed());
}

TEST_F(FirstPersonWeaponSwayTest, TheScopeShowsWhileZoomedAndTheCrosshairComesBackAfter) {
    ASSERT_TRUE(Settled());
    FirstPersonWeaponSway* rifle = sway();
    fen::GameObject* overlay = rifle->scopeOverlay.Get();
    ASSERT_NE(overlay, nullptr) << "the gun in hand is the scoped one";
    HudElements* hud = player->GetComponent<KVNInputManager>()->hud();
    ASSERT_NE(hud, nullptr) << "the player template brings its HUD";
    auto shown = [&](const fen::Handle<fen::RectTransform>& rt) {
        return rt && rt.Get()->gameObject().activeInHierarchy();
    };
    // Checked beforehand, since renderers that were off from the start would make the later check
    // on hiding the model meaningless.
    const bool renderersOn = rifle->GetComponentInChildren<fen::MeshRenderer>()->enabled();
    ASSERT_TRUE(renderersOn);
    EXPECT_FALSE(overlay->activeInHierarchy());
    Do("key down Mouse1");
    Frames(1);
    ASSERT_TRUE(rifle->ironsightZooming());
    EXPECT_FALSE(shown(hud->crosshair().pointRT)) << "hidden from the start of the zoom";
    EXPECT_FALSE(shown(hud->crosshair().upRT));
    EXPECT_FALSE(overlay->activeInHierarchy()) << "not before the eye is at the glass";
    ASSERT_GT(FramesUntil([&] { return rifle->ironsightZoomed(); }), 0);
    EXPECT_TRUE(overlay->activeInHierarchy());
    EXPECT_TRUE(rifle->scoped());
    // Inactive renderers are included, so no part of the model can stay enabled unnoticed.
    for (fen::MeshRenderer* r : rifle->gameObject().GetComponentsInChildren<fen::MeshRenderer>(true))
        EXPECT_FALSE(r->enabled()) << r->gameObject().name();
    Do("key up Mouse1");
    Frames(1);
    EXPECT_FALSE(overlay->activeInHierarchy()) << "gone as the unzoom starts";
    EXPECT_TRUE(rifle->GetComponentInChildren<fen::MeshRenderer>()->enabled());
    ASSERT_GT(FramesUntil([&] { return !rifle->ironsightZooming(); }), 0);
    // The rifle's view is the point alone.
    EXPECT_EQ(rifle->crosshairView, ECrosshair::EView::Point);
    EXPECT_TRUE(shown(hud->crosshair().pointRT));
    EXPECT_FALSE(shown(hud->crosshair().upRT));
}

// Near its zoom pose the rifle's eyepiece fills the narrowed view with black; within the
// content's scopeReach the overlay stands in for the model, on the way in and out, and the
// zoom itself (its frames, field of view, end) runs as it does without a reach.
TEST_F(FirstPersonWeaponSwayTest, TheScopeShowsFromWhereTheEyepieceWouldFillTheViewAndTheZoomKeepsItsTiming) {
    // What one zoom in and out leaves behind: the view's angle frame by frame, and the frames on
    // which the zoom ended, the overlay first showed and the unzoom ended. A value of -1 means
    // that it did not happen.
    struct Run {
        std::vector<float> fovs;
        int zoomedAt = -1, firstScoped = -1, unzoomedAt = -1;
    };
    float contentReach = 0.0f;
    auto run = [&](bool withReach) {
        Run r;
        EXPECT_TRUE(Settled());
        FirstPersonWeaponSway* rifle = sway();
        fen::GameObject* overlay = rifle->scopeOverlay.Get();
        EXPECT_NE(overlay, nullptr);
        if (!overlay)
            return r;
        // Read before the reach may be cleared, so the content's own value is known in both runs.
        contentReach = rifle->scopeReach;
        if (!withReach)
            rifle->scopeReach = 0.0f;
        // No idle drift, which follows the clock, so the two runs start their zooms alike.
        rifle->useSway = false;
        fen::Transform& weapon = *rifle->transform().parent();
        fen::MeshRenderer* renderer = rifle->GetComponentInChildren<fen::MeshRenderer>(true);
        auto check = [&](int frame, bool unzooming) {
            // The drift is added to the target so that the distance is measured to where the
            // weapon actually settles.
            const glm::vec3 pose = rifle->zoomPos + glm::vec3(rifle->idleX(), rifle->idleY(), 0.0f);
            const bool near = withReach && glm::distance(weapon.localPosition(), pose) <= contentReach;
            const bool shown = overlay->activeInHierarchy();
            // On the way in the overlay shows within the reach or once fully zoomed. On the way
            // out only the reach counts, so without one it must be gone from the first unzoom
            // frame.
            EXPECT_EQ(shown, near || (!unzooming && rifle->ironsightZoomed())) << "frame " << frame;
            EXPECT_EQ(rifle->scoped(), shown);
            EXPECT_EQ(renderer->enabled(), !shown) << "the model goes while the overlay shows";
            if (shown && !unzooming && r.firstScoped < 0)
                r.firstScoped = frame;
        };
        Do("key down Mouse1");
        for (int f = 1; f <= 120 && r.zoomedAt < 0; ++f) {
            Frames(1);
            r.fovs.push_back(view()->fieldOfView);
            check(f, false);
            if (rifle->ironsightZoomed())
                r.zoomedAt = f;
        }
        // These frames hold the finished zoom and are not recorded, so the angles run straight
        // from the zoom into the unzoom.
        Frames(10);
        Do("key up Mouse1");
        for (int f = 1; f <= 120 && r.unzoomedAt < 0; ++f) {
            Frames(1);
            r.fovs.push_back(view()->fieldOfView);
            check(f, true);
            if (!rifle->ironsightZooming())
                r.unzoomedAt = f;
        }
        EXPECT_FALSE(overlay->activeInHierarchy());
        EXPECT_TRUE(renderer->enabled());
        return r;
    };
    const Run bare = run(false);
    const Run reach = run(true);
    EXPECT_GT(contentReach, 0.0f) << "the rifle's content sets a reach";
    ASSERT_GT(bare.zoomedAt, 0);
    EXPECT_EQ(bare.firstScoped, bare.zoomedAt) << "without a reach: only once fully zoomed";
    EXPECT_EQ(reach.zoomedAt, bare.zoomedAt);
    EXPECT_EQ(reach.unzoomedAt, bare.unzoomedAt);
    // Compares the number of frames and each angle exactly, which works because both runs start
    // alike with the drift off.
    EXPECT_EQ(reach.fovs, bare.fovs) << "the view narrows and widens frame for frame as before";
    EXPECT_GT(reach.firstScoped, 1) << "not from the first frame: the rifle is seen coming up";
    // The move takes 23 frames here; the eyepiece filled the view for most of the last 15.
    EXPECT_LE(reach.firstScoped, bare.zoomedAt - 10) << "well before the end of the move";
}

} // namespace
} // namespace Korvane::test::player
