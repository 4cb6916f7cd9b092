#pragma once
// One level of an area: how many ducks fly and the templates they are copied from.
#include "platform/core/AssetRef.h"

#include <vector>

namespace fen {
template <class T> class TypeBuilder;
}

struct LevelData {
    // Entered per level; the countdown starts from the timer's own startTime instead.
    float levelTime = 0.0f;
    // A whole number: ducks spawned, and (truncated) the kill target.
    float numberOfDucks = 0.0f;
    std::vector<fen::TemplateRef> arrayOfDucks;

    static void Reflect(fen::TypeBuilder<LevelData>& t);
};
