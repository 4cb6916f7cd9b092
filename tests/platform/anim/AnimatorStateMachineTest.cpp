/*
 * Steps the state machine by hand and checks which state plays, how far along it is, and when
 * transitions start and end. Setters just store parameters; Update advances time, takes
 * transitions and uses up triggers, while Play and Rebind act at once. Two controllers from the
 * test data, a gun and a duck, get a fixture each, and special rules use small controllers written
 * in place. Step counts are exact because kStep is a binary fraction, so a shift of one update
 * fails a test.
 */
#include <gtest/gtest.h>

#include "AnimTestData.h"
#include "platform/anim/AnimatorStateMachine.h"
#include "platform/base/Log.h"

namespace fen {
namespace {

using animtest::kStep;

int Id(const char* name) { return AnimatorStringToHash(name); }

class GunMachine : public ::testing::Test {
protected:
    void SetUp() override { machine.Reset(animtest::Parse(animtest::kGunController)); }

    // Takes many small updates and not one large one, because transitions are taken during an
    // update and the tests depend on the step in which that happens.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            machine.Update(kStep);
    }
    // The weapon's "plays a clip" rule: base-layer time below 1 or cross-fading.
    bool Playing() const { return machine.GetCurrentStateInfo(0).normalizedTime < 1.0f || machine.IsInTransition(0); }
    bool In(const char* state) const { return machine.GetCurrentStateInfo(0).IsName(state); }

    AnimatorStateMachine machine;
};

TEST_F(GunMachine, TriggerEntersStateWithinOneUpdateAndItsTimeReachesOneAfterItsLength) {
    Step(40);
    ASSERT_TRUE(In("Idle"));
    machine.SetTrigger(Id("Fire"));
    Step();
    EXPECT_TRUE(In("Fire"));
    // GetBool on a trigger tells whether it is still waiting.
    EXPECT_FALSE(machine.GetBool(Id("Fire"))) << "the transition consumes its trigger";
    // The update that takes the transition adds no time to the new state, so Fire starts at
    // exactly 0 and the counts below start from here.
    EXPECT_FLOAT_EQ(machine.GetCurrentStateInfo(0).normalizedTime, 0.0f);
    EXPECT_FLOAT_EQ(machine.GetCurrentStateInfo(0).length, 0.25f);

    // 0.25 s of Fire is 16 steps: below 1 after 15, exactly 1 after 16.
    Step(15);
    EXPECT_TRUE(In("Fire"));
    EXPECT_LT(machine.GetCurrentStateInfo(0).normalizedTime, 1.0f);
    EXPECT_TRUE(Playing());
    Step();
    EXPECT_FLOAT_EQ(machine.GetCurrentStateInfo(0).normalizedTime, 1.0f);
    // The exit at 1 starts the way back to Idle in that same update.
    EXPECT_TRUE(machine.IsInTransition(0));
    EXPECT_TRUE(machine.GetNextStateInfo(0).IsName("Idle"));
    EXPECT_TRUE(Playing());
}

TEST_F(GunMachine, CrossFadeIsReportedWhileItRunsWithItsProgress) {
    // The fade of 0.0625 s lasts 4 steps. The first update only starts it, 2 more bring it to 0.5,
    // and the last 2 complete it.
    machine.SetTrigger(Id("Reload"));
    Step();
    ASSERT_TRUE(machine.IsInTransition(0));
    EXPECT_TRUE(In("Idle")) << "the source stays current until the cross-fade ends";
    EXPECT_TRUE(machine.GetNextStateInfo(0).IsName("Reload"));
    EXPECT_TRUE(machine.GetTransitionInfo(0).anyState);
    EXPECT_FLOAT_EQ(machine.GetTransitionInfo(0).duration, 0.0625f);
    EXPECT_FLOAT_EQ(machine.GetTransitionInfo(0).normalizedTime, 0.0f);
    Step(2);
    EXPECT_FLOAT_EQ(machine.GetTransitionInfo(0).normalizedTime, 0.5f);
    Step(2);
    EXPECT_FALSE(machine.IsInTransition(0));
    EXPECT_TRUE(In("Reload"));
    // Reload played during the 4 steps of the fade.
    EXPECT_FLOAT_EQ(machine.GetCurrentStateInfo(0).normalizedTime, 4 * kStep / 1.0f);
    // With no transition running, the info reads as zero and not as the last progress.
    EXPECT_FLOAT_EQ(machine.GetTransitionInfo(0).normalizedTime, 0.0f);
}

TEST_F(GunMachine, PlayingLastsThroughClipFadeAndFirstIdlePass) {
    Step(64); // Idle's first pass is over
    ASSERT_FALSE(Playing());
    machine.SetTrigger(Id("Fire"));
    int frames = 0;
    // The body has to run once before the test, because Playing() is still false until an update
    // takes the trigger.
    do {
        Step();
        ++frames;
    } while (Playing() && frames < 1000);
    // The entering step, 16 steps of Fire, 4 of fading, then Idle from 4 steps in until
    // its pass of 32 ends.
    EXPECT_EQ(frames, 1 + 16 + 4 + 28);
    EXPECT_TRUE(In("Idle"));
}

TEST_F(GunMachine, TriggerSetDuringCrossFadeWaitsAndIsTakenAfterIt) {
    machine.SetTrigger(Id("Reload"));
    Step();
    ASSERT_TRUE(machine.IsInTransition(0));
    machine.SetTrigger(Id("Fire"));
    Step();
    EXPECT_TRUE(machine.GetNextStateInfo(0).IsName("Reload")) << "a running cross-fade is not interrupted";
    EXPECT_TRUE(machine.GetBool(Id("Fire")));
    // These are the last 3 of the fade's 4 steps. Fire is entered in the same update that ends the
    // fade, so the waiting trigger costs no extra frame.
    Step(3);
    EXPECT_TRUE(In("Fire")) << "the waiting trigger is taken as soon as the fade ends";
    EXPECT_FALSE(machine.GetBool(Id("Fire")));
}

TEST_F(GunMachine, ResetTriggerCancelsAndPlayJumps) {
    machine.SetTrigger(Id("Fire"));
    // Cancelled before an update could see the trigger, so the next step has nothing to take.
    machine.ResetTrigger(Id("Fire"));
    Step();
    EXPECT_TRUE(In("Idle"));

    // Play switches without an Update and without a fade. The arguments after the id are the layer
    // and the normalized time to start from.
    EXPECT_TRUE(machine.Play(Id("Reload"), 0, 0.5f));
    EXPECT_TRUE(In("Reload"));
    EXPECT_FLOAT_EQ(machine.GetCurrentStateInfo(0).normalizedTime, 0.5f);
    // A state also answers to its name with the layer's name in front.
    EXPECT_TRUE(machine.GetCurrentStateInfo(0).IsName("Base Layer.Reload"));
    // An unknown state is refused and the current one goes on, so a mistyped name does not stop
    // the layer.
    EXPECT_FALSE(machine.Play(Id("Nothing")));
    EXPECT_TRUE(In("Reload"));

    // Goes back to the default state at time 0, here from the middle of Reload.
    machine.Rebind();
    EXPECT_TRUE(In("Idle"));
    EXPECT_FLOAT_EQ(machine.GetCurrentStateInfo(0).normalizedTime, 0.0f);
}

class DuckMachine : public ::testing::Test {
protected:
    void SetUp() override { machine.Reset(animtest::Parse(animtest::kDuckController)); }
    // Sets all three flags together, so no flag from an earlier call stays on by accident.
    void Flags(bool fly, bool swim, bool walk) {
        machine.SetBool(Id("isflying"), fly);
        machine.SetBool(Id("isSwiming"), swim);
        machine.SetBool(Id("isWalking"), walk);
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i)
            machine.Update(kStep);
    }
    AnimatorStateMachine machine;
};

TEST_F(DuckMachine, FlagsPickTheState) {
    struct Case {
        bool fly, swim, walk;
        const char* state;
    };
    // The rows with several flags show the priority: flying wins over the others, and swimming
    // wins over walking.
    const Case cases[] = {
        {false, true, false, "Swim"}, {false, false, true, "Walk"}, {true, true, true, "Fly"},
        {false, true, true, "Swim"},  {false, false, false, "Fly"}, // nothing set: stays where it was
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // A new start for each row, so the outcome does not depend on the state the row before
        // ended in.
        machine.Reset(animtest::Parse(animtest::kDuckController));
        Flags(c.fly, c.swim, c.walk);
        Step(1);
        bool moving = std::string_view(c.state) != "Fly";
        EXPECT_EQ(machine.IsInTransition(0), moving);
        // 8 more steps, 0.125 s, are enough for the fade to end, so the target has become the
        // current state.
        Step(8);
        EXPECT_FALSE(machine.IsInTransition(0));
        EXPECT_TRUE(machine.GetCurrentStateInfo(0).IsName(c.state));
    }
}

TEST_F(DuckMachine, AHeldFlagDoesNotRestartItsOwnState) {
    Flags(false, true, false);
    Step(9);
    ASSERT_TRUE(machine.GetCurrentStateInfo(0).IsName("Swim"));
    // Swim's time so far includes what it played during the fade, so the check compares the gain
    // and not the total.
    float before = machine.GetCurrentStateInfo(0).normalizedTime;
    // 64 steps are 1 s, exactly one pass of Swim. A held flag that entered the state again would
    // start a new transition and lose this count.
    Step(64);
    EXPECT_TRUE(machine.GetCurrentStateInfo(0).IsName("Swim"));
    EXPECT_FLOAT_EQ(machine.GetCurrentStateInfo(0).normalizedTime, before + 1.0f) << "looping states keep counting";
    EXPECT_FALSE(machine.IsInTransition(0));

    Flags(true, false, false);
    Step(1);
    EXPECT_TRUE(machine.GetNextStateInfo(0).IsName("Fly"));
}

TEST(AnimatorStateMachine, NumberConditionsAndExitTimes) {
    // None of these transitions has a duration, so a switch is complete within one update and the
    // current state can be checked right after it.
    auto controller = animtest::Parse(R"({
      "parameters": [{"name": "Speed", "type": "float", "default": 0.5},
                     {"name": "Mode", "type": "int"}, {"name": "Go", "type": "bool"}],
      "states": [{"name": "A", "length": 1, "loop": true}, {"name": "B", "length": 1},
                 {"name": "C", "length": 1}],
      "transitions": [
        {"from": "A", "to": "B", "conditions": [{"parameter": "Speed", "mode": "greater", "value": 1}]},
        {"from": "A", "to": "C", "conditions": [{"parameter": "Mode", "mode": "equals", "value": 2},
                                                {"parameter": "Go"}], "exitTime": 0.5},
        {"from": "B", "to": "A", "conditions": [{"parameter": "Speed", "mode": "less", "value": 0.25}]},
        {"from": "C", "to": "A", "conditions": [{"parameter": "Mode", "mode": "notEqual", "value": 2}]}
      ]})");
    AnimatorStateMachine m;
    m.Reset(controller);
    auto in = [&](const char* s) { return m.GetCurrentStateInfo(0).IsName(s); };
    EXPECT_FLOAT_EQ(m.GetFloat(Id("Speed")), 0.5f);

    m.SetFloat(Id("Speed"), 1.0f);
    m.Update(0.25f);
    EXPECT_TRUE(in("A")) << "greater is strict";
    m.SetFloat(Id("Speed"), 1.5f);
    m.Update(0.25f);
    EXPECT_TRUE(in("B"));
    // B is left for A, which starts again at time 0; the times below count from there.
    m.SetFloat(Id("Speed"), 0.0f);
    m.Update(0.25f);
    EXPECT_TRUE(in("A"));

    // Exit time 0.5 on a loop: the condition must hold when a pass crosses 0.5.
    m.SetInteger(Id("Mode"), 2);
    m.Update(0.25f);  // A at 0.25
    // A goes from 0.25 to 0.625. Mode already fits here and Go does not, so the exit at 0.5 passes
    // unused.
    m.Update(0.375f); // crosses 0.5 with Go unset
    EXPECT_TRUE(in("A"));
    m.SetBool(Id("Go"), true);
    m.Update(0.25f); // 0.875: no crossing
    EXPECT_TRUE(in("A")) << "a late condition waits for the next pass";
    // A goes from 0.875 to 1.625 and so passes 0.5 of its second lap. Exit times below 1 come
    // round again on each pass of a looping state.
    m.Update(0.75f); // crosses 1.5
    EXPECT_TRUE(in("C"));
    m.SetInteger(Id("Mode"), 3);
    m.Update(0.25f);
    EXPECT_TRUE(in("A"));
}

TEST(AnimatorStateMachine, DurationInSourceLengthsAndStateSpeed) {
    // A's pass takes 2 / 2 = 1 s. With fixedDuration off, the duration is a share of that pass and
    // not seconds, so it has to take the state's speed into account.
    auto controller = animtest::Parse(R"({
      "parameters": [{"name": "Go", "type": "trigger"}],
      "states": [{"name": "A", "length": 2, "speed": 2}, {"name": "B", "length": 1, "speed": 0.5}],
      "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "Go"}],
                       "duration": 0.25, "fixedDuration": false, "offset": 0.5}]})");
    AnimatorStateMachine m;
    m.Reset(controller);
    m.Update(0.5f);
    EXPECT_FLOAT_EQ(m.GetCurrentStateInfo(0).normalizedTime, 0.5f) << "speed 2 runs a 2 s state in 1 s";
    m.SetTrigger(Id("Go"));
    m.Update(0.125f);
    ASSERT_TRUE(m.IsInTransition(0));
    // A quarter of A's 1 s pass.
    EXPECT_FLOAT_EQ(m.GetTransitionInfo(0).duration, 0.25f);
    // The offset is where B starts, in parts of its own length, so it begins halfway through.
    EXPECT_FLOAT_EQ(m.GetNextStateInfo(0).normalizedTime, 0.5f);
    m.Update(0.25f);
    EXPECT_TRUE(m.GetCurrentStateInfo(0).IsName("B"));
    // B played during the fade at its own speed: 0.25 s at half speed over a length of 1 adds
    // 0.125, which gives 0.625.
    EXPECT_FLOAT_EQ(m.GetCurrentStateInfo(0).normalizedTime, 0.5f + 0.25f * 0.5f);
}

TEST(AnimatorStateMachine, MissingOrMistypedParametersAreHarmlessAndReportedOnce) {
    LogCapture cap;
    AnimatorStateMachine m;
    m.ownerName("Duck");
    m.Reset(animtest::Parse(animtest::kDuckController, "DuckCtl"));
    // Three rounds of three different mistakes make nine calls, but just three warnings may come
    // out. A script that sets a wrong name in every frame would otherwise flood the log.
    for (int i = 0; i < 3; ++i) {
        m.SetBool(Id("isFlying"), true, "isFlying");
        m.SetFloat(Id("isSwiming"), 1.0f, "isSwiming");
        // Called without the name, so the warning can be checked for its type part but not for a
        // name that the caller passed.
        m.SetTrigger(Id("isWalking"));
    }
    // A setter of the wrong type leaves the value alone, and a missing parameter reads as 0. These
    // reads add nothing to the warning count below.
    EXPECT_FALSE(m.GetBool(Id("isSwiming")));
    EXPECT_EQ(m.GetFloat(Id("isFlying")), 0.0f);
    EXPECT_EQ(cap.Count(ELogLevel::Warning), 3);
    EXPECT_TRUE(
        cap.Contains(ELogLevel::Warning, "Duck: parameter \"isFlying\" does not exist in controller \"DuckCtl\""));
    EXPECT_TRUE(cap.Contains(ELogLevel::Warning, "parameter \"isSwiming\" is a bool, not a float"));
    EXPECT_TRUE(cap.Contains(ELogLevel::Warning, "is a bool, not a trigger"));
}

TEST(AnimatorStateMachine, EmptyControllerHasNothingToPlay) {
    AnimatorStateMachine m;
    m.Reset(AnimatorController::Empty("Missing"));
    m.Update(0.5f);
    EXPECT_EQ(m.layerCount(), 1);
    EXPECT_FALSE(m.IsInTransition(0));
    // "Finished" is the answer when there is nothing to play, which lets code that waits for the
    // end go on.
    EXPECT_GE(m.GetCurrentStateInfo(0).normalizedTime, 1.0f);
    // Without a state no name matches, not even an empty one.
    EXPECT_FALSE(m.GetCurrentStateInfo(0).IsName(""));
    EXPECT_EQ(m.CurrentClip(0).clip, nullptr);
    // Out-of-range layers answer like an empty one.
    EXPECT_FALSE(m.IsInTransition(3));
    // Negative layers are covered too, so callers may pass an index without checking it against
    // layerCount().
    EXPECT_GE(m.GetCurrentStateInfo(-1).normalizedTime, 1.0f);
}

} // namespace
} // namespace fen
