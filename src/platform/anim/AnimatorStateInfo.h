#pragma once
// What an animator reports about a layer's state and cross-fade, by value.
#include <string_view>

namespace fen {

struct AnimatorStateInfo {
    // Hash of the state's name (AnimatorStringToHash); 0 for a layer without states.
    int shortNameHash = 0;
    // Hash of "<layer name>.<state name>".
    int fullPathHash = 0;
    // 0 at entry, 1 at the end of the first pass; keeps counting past 1, looping or not.
    // A layer without states reports 1: it has nothing left to play.
    float normalizedTime = 1.0f;
    // Seconds of one pass at speed 1.
    float length = 0.0f;
    float speed = 1.0f;
    bool loop = false;

    // True for the state's own name or its "<layer>.<state>" path.
    bool IsName(std::string_view name) const;
};

struct AnimatorTransitionInfo {
    // Cross-fade progress 0..1; 0 when no transition runs.
    float normalizedTime = 0.0f;
    // Seconds the cross-fade takes.
    float duration = 0.0f;
    bool anyState = false;
};

} // namespace fen
