/*
 * Covers the reading of controller JSON into parameters, layers, states and transitions, without
 * running any of it. References by name become indexes or hashed ids on loading, and what the JSON
 * leaves out gets a default or stays unset. The first test reads one asset that uses most of the
 * format, and the second feeds broken ones and compares the full error text.
 */
#include <gtest/gtest.h>

#include "AnimTestData.h"
#include "platform/anim/AnimatorController.h"

namespace fen {
namespace {

TEST(AnimatorController, ReadsParametersLayersStatesAndTransitions) {
    // The gaps are deliberate: state A has no length, the second layer has neither name nor
    // default state, and the Go condition has no mode. Their defaults are checked below.
    auto c = animtest::Parse(R"({
      "parameters": [{"name": "Speed", "type": "float", "default": 0.5}, {"name": "Count", "type": "int", "default": 3},
                     {"name": "On", "type": "bool", "default": true}, {"name": "Go", "type": "trigger"}],
      "layers": [
        {"name": "Base", "defaultState": "B",
         "states": [{"name": "A", "clip": "a_clip"}, {"name": "B", "clip": "b_clip", "length": 2, "speed": -1, "loop": true}],
         "transitions": [{"from": "Any State", "to": "A", "conditions": [{"parameter": "Go"}, {"parameter": "On", "mode": "false"}],
                          "duration": 0.1, "exitTime": 0.75, "offset": 0.25, "canTransitionToSelf": false, "fixedDuration": false}]},
        {"weight": 0.5, "states": [{"name": "Arms", "clip": "a_clip"}]}
      ]})");
    ASSERT_TRUE(c);
    ASSERT_EQ(c->parameters.size(), 4u);
    EXPECT_EQ(c->parameters[0].id, AnimatorStringToHash("Speed"));
    EXPECT_FLOAT_EQ(c->parameters[0].defaultFloat, 0.5f);
    EXPECT_EQ(c->parameters[1].defaultInt, 3);
    EXPECT_TRUE(c->parameters[2].defaultBool);
    EXPECT_EQ(c->parameters[3].type, EAnimatorParameterType::Trigger);
    // FindParameter returns an index into parameters, or -1 when nothing matches. Names differ by
    // case, so "on" does not find "On".
    EXPECT_EQ(c->FindParameter(AnimatorStringToHash("On")), 2);
    EXPECT_EQ(c->FindParameter(AnimatorStringToHash("on")), -1);

    ASSERT_EQ(c->layers.size(), 2u);
    const auto& base = c->layers[0];
    EXPECT_EQ(base.name, "Base");
    // The name "B" has been resolved to its index. It is not the first state, so this cannot pass
    // by falling back to the default.
    EXPECT_EQ(base.defaultState, 1);
    // An optional keeps "not given" apart from a written value. Zero could not stand for it,
    // because the parser rejects a length of 0.
    EXPECT_FALSE(base.states[0].length.has_value());
    EXPECT_FLOAT_EQ(*base.states[1].length, 2.0f);
    EXPECT_FLOAT_EQ(base.states[1].speed, -1.0f);
    EXPECT_TRUE(*base.states[1].loop);
    ASSERT_EQ(base.transitions.size(), 1u);
    const auto& t = base.transitions[0];
    // kAnyState takes the place of a state index, so code that indexes states with from has to
    // test for it first.
    EXPECT_EQ(t.from, kAnyState);
    EXPECT_EQ(t.to, 0);
    ASSERT_EQ(t.conditions.size(), 2u);
    // With no mode given, the parameter's type decides: a trigger gets the Trigger mode. The word
    // "false" on a bool becomes IfNot.
    EXPECT_EQ(t.conditions[0].mode, EAnimatorConditionMode::Trigger);
    EXPECT_EQ(t.conditions[1].mode, EAnimatorConditionMode::IfNot);
    EXPECT_FLOAT_EQ(*t.exitTime, 0.75f);
    EXPECT_FLOAT_EQ(t.offset, 0.25f);
    EXPECT_FALSE(t.canTransitionToSelf);
    EXPECT_FALSE(t.fixedDuration);

    // A layer without a name is called after its zero-based index.
    EXPECT_EQ(c->layers[1].name, "Layer 1");
    EXPECT_FLOAT_EQ(c->layers[1].weight, 0.5f);
    EXPECT_EQ(c->layers[1].defaultState, 0) << "the first state is the default";
    // Both A and Arms use a_clip, but the name is listed once, so a loader that walks this list
    // does not ask for a clip twice.
    EXPECT_EQ(c->ClipNames(), (std::vector<std::string>{"a_clip", "b_clip"}));
}

TEST(AnimatorController, RejectsBrokenAssetsWithTheirPath) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Paths start with "layers[i]." only if the asset has a layers array; states at the top level
    // are reported without it. "Any State" may be the source of a transition but not its target,
    // since it is no real state to enter. Number parameters need a written mode, because unlike
    // bools and triggers they have no natural default, and the mode has to fit the type: "equals"
    // is refused for a float.
    const Case cases[] = {
        {R"({"parameters": [{"name": "X", "type": "vector"}]})",
         "gun: parameters[0].type: must be float, int, bool or trigger"},
        {R"({"parameters": [{"name": "X", "type": "bool"}, {"name": "X", "type": "float"}]})",
         "gun: parameters[1].name: duplicate parameter \"X\""},
        {R"({"parameters": [{"type": "bool"}]})", "gun: parameters[0].name: missing"},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})", "gun: states[1].name: duplicate state \"A\""},
        {R"({"states": [{"name": "A", "length": 0}]})", "gun: states[0].length: must be above 0"},
        {R"({"states": [{"name": "A", "speed": "fast"}]})", "gun: states[0].speed: must be a number"},
        {R"({"states": [{"name": "A"}], "defaultState": "B"})", "gun: defaultState: no state \"B\""},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "Any State"}]})",
         "gun: transitions[0].to: no state \"Any State\""},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "B", "to": "A"}]})",
         "gun: transitions[0].from: no state \"B\""},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "duration": -1}]})",
         "gun: transitions[0].duration: must not be negative"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "Fire"}]}]})",
         "gun: transitions[0].conditions[0].parameter: no parameter \"Fire\""},
        {R"({"parameters": [{"name": "S", "type": "float"}], "states": [{"name": "A"}],
             "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "S"}]}]})",
         "gun: transitions[0].conditions[0].mode: missing for a number parameter"},
        {R"({"parameters": [{"name": "S", "type": "float"}], "states": [{"name": "A"}],
             "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "S", "mode": "equals"}]}]})",
         "gun: transitions[0].conditions[0].mode: \"equals\" does not fit float parameter \"S\""},
        {R"({"layers": [{"states": [{"name": "A"}]}, {"states": [{"name": 3}]}]})",
         "gun: layers[1].states[0].name: must be a string"},
        {R"({"layers": [], "states": []})", "gun: states: give states inside \"layers\" or at the top level, not both"},
        {R"({"layers": []})", "gun: layers: must hold at least one layer"},
    };
    for (const Case& c : cases) {
        auto result = AnimatorController::Parse("gun", c.json);
        EXPECT_FALSE(result.ok()) << c.json;
        // The whole text must match here, so a change of wording in the parser needs the same
        // change in this table.
        EXPECT_EQ(result.error, c.error);
    }
}

} // namespace
} // namespace fen
