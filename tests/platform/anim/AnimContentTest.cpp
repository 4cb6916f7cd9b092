/*
 * Checks the animation files in the project's content folder, not samples written by the test.
 * They must load without errors, refer to clips that exist, offer parameters of the expected types
 * and keep the gun's firing time within bounds.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/anim/AnimAssets.h"
#include "platform/anim/AnimatorStateMachine.h"
#include "platform/base/Log.h"

namespace fen {
namespace {

// The root comes from a build definition, so the tests do not depend on the working directory.
std::filesystem::path ContentFolder() { return std::filesystem::path(FENLOW_SOURCE_DIR) / "content" / "animation"; }

// A negative index means there is no such parameter. The type is compared too, so a bool where a
// trigger is expected also fails.
bool HasParameter(const AnimatorController& c, const char* name, EAnimatorParameterType type) {
    int i = c.FindParameter(AnimatorStringToHash(name));
    return i >= 0 && c.parameters[i].type == type;
}

TEST(AnimContent, EveryAssetLoadsAndEveryClipItNamesExists) {
    LogCapture cap;
    AnimAssets assets(ContentFolder());
    int controllers = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ContentFolder())) {
        std::string file = entry.path().filename().string();
        for (std::string_view suffix : {".controller.json", ".clip.json"}) {
            if (!file.ends_with(suffix))
                continue;
            // Cutting the suffix gives the asset name: "Duck.controller.json" becomes "Duck".
            // Files with neither suffix are skipped.
            std::string name = file.substr(0, file.size() - suffix.size());
            if (suffix == ".clip.json") {
                EXPECT_TRUE(assets.HasClip(name)) << name;
                continue;
            }
            ++controllers;
            ASSERT_TRUE(assets.HasController(name)) << name;
            for (const auto& clip : assets.Controller(name)->ClipNames())
                EXPECT_TRUE(assets.HasClip(clip)) << name << " uses " << clip;
        }
    }
    // Without a minimum count, a folder with no controllers would pass unnoticed.
    EXPECT_GE(controllers, 2);
    EXPECT_EQ(cap.Count(ELogLevel::Error), 0);
}

TEST(AnimContent, DuckGunAndBodyOfferTheParametersTheGameSets) {
    AnimAssets assets(ContentFolder());
    auto duck = assets.Controller("Duck");
    for (const char* name : {"isflying", "isSwiming", "isWalking"})
        EXPECT_TRUE(HasParameter(*duck, name, EAnimatorParameterType::Bool)) << name;
    auto gun = assets.Controller("FirstPersonGun");
    for (const char* name : {"Fire", "Reload"})
        EXPECT_TRUE(HasParameter(*gun, name, EAnimatorParameterType::Trigger)) << name;
    auto body = assets.Controller("PlayerBody");
    for (const char* name : {"IsMoving", "IsCrouched", "IsClimbing", "IsFalling"})
        EXPECT_TRUE(HasParameter(*body, name, EAnimatorParameterType::Bool)) << name;
    for (const char* name : {"Turn", "Radians", "FloorDistance", "NormalizedSpeed"})
        EXPECT_TRUE(HasParameter(*body, name, EAnimatorParameterType::Float)) << name;
}

TEST(AnimContent, AShotKeepsTheGunBusyForLessThanHalfASecond) {
    AnimAssets assets(ContentFolder());
    AnimatorStateMachine gun;
    // The clip lookup holds a reference to assets, which is declared before gun and so outlives
    // it.
    gun.Reset(assets.Controller("FirstPersonGun"), [&](std::string_view clip) { return assets.Clip(clip); });
    const float dt = 1.0f / 60.0f;
    // Busy means that the current state has not yet completed one pass, or that a transition is
    // running.
    auto playing = [&] { return gun.GetCurrentStateInfo(0).normalizedTime < 1.0f || gun.IsInTransition(0); };
    // One second of frames lets the starting state complete its first pass; until then it would
    // count as busy itself.
    for (int i = 0; i < 60; ++i)
        gun.Update(dt);
    ASSERT_FALSE(playing());
    gun.SetTrigger(AnimatorStringToHash("Fire"));
    gun.Update(dt);
    ASSERT_TRUE(gun.GetCurrentStateInfo(0).IsName("Fire"));
    // Starts at one frame because the update that took the trigger already counts. The time runs
    // on through any transition and the first pass of the state that follows, and the 5 s cap ends
    // the loop if the gun never settles.
    float busy = dt;
    while (playing() && busy < 5.0f) {
        gun.Update(dt);
        busy += dt;
    }
    EXPECT_GT(busy, 0.2f);
    EXPECT_LT(busy, 0.5f);
}

} // namespace
} // namespace fen
