#pragma once
// Small controllers shared by the animation tests. Times are binary fractions so that
// steps of 1/64 s add up exactly.
#include <memory>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/anim/AnimatorController.h"

namespace fen::animtest {

inline constexpr float kStep = 1.0f / 64.0f;

// A gun: Idle loops 0.5 s; the "Fire" trigger cuts to Fire (0.25 s) at once; "Reload"
// cross-fades to Reload (1 s) over 4 steps; both go back to Idle at their end over 4 steps.
inline constexpr std::string_view kGunController = R"({
  "parameters": [
    {"name": "Fire", "type": "trigger"},
    {"name": "Reload", "type": "trigger"}
  ],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "length": 0.5, "loop": true},
    {"name": "Fire", "length": 0.25},
    {"name": "Reload", "length": 1.0}
  ],
  "transitions": [
    {"from": "Any State", "to": "Fire", "conditions": [{"parameter": "Fire"}]},
    {"from": "Any State", "to": "Reload", "conditions": [{"parameter": "Reload"}], "duration": 0.0625},
    {"from": "Fire", "to": "Idle", "exitTime": 1, "duration": 0.0625},
    {"from": "Reload", "to": "Idle", "exitTime": 1, "duration": 0.0625}
  ]
})";

// A duck: three flags pick Fly, Swim or Walk, flight first.
inline constexpr std::string_view kDuckController = R"({
  "parameters": [
    {"name": "isflying", "type": "bool", "default": true},
    {"name": "isSwiming", "type": "bool"},
    {"name": "isWalking", "type": "bool"}
  ],
  "states": [
    {"name": "Fly", "length": 0.5, "loop": true},
    {"name": "Swim", "length": 1.0, "loop": true},
    {"name": "Walk", "length": 0.75, "loop": true}
  ],
  "transitions": [
    {"from": "Any State", "to": "Fly", "conditions": [{"parameter": "isflying"}],
     "duration": 0.125, "canTransitionToSelf": false},
    {"from": "Any State", "to": "Swim",
     "conditions": [{"parameter": "isSwiming"}, {"parameter": "isflying", "mode": "false"}],
     "duration": 0.125, "canTransitionToSelf": false},
    {"from": "Any State", "to": "Walk",
     "conditions": [{"parameter": "isWalking"}, {"parameter": "isflying", "mode": "false"},
                    {"parameter": "isSwiming", "mode": "false"}],
     "duration": 0.125, "canTransitionToSelf": false}
  ]
})";

inline std::shared_ptr<const AnimatorController> Parse(std::string_view text, std::string_view name = "Test") {
    auto result = AnimatorController::Parse(name, text);
    EXPECT_TRUE(result.ok()) << result.error;
    return result.controller;
}

} // namespace fen::animtest
