#pragma once
// Something left behind that only has to be seen for a moment (the splinters of a shot
// decoy): gone after its lifetime, back to its pool when it came from one.
#include "platform/core/Component.h"

namespace fen {
template <class T> class TypeBuilder;
}

class ReleaseAfter : public fen::Behaviour {
public:
    // Seconds of game time from each spawn.
    float lifetime = 2.0f;

    // Runs at every spawn, a pooled copy's included.
    void OnEnable() override;

    static void Reflect(fen::TypeBuilder<ReleaseAfter>& t);
};
