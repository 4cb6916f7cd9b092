#pragma once
// What a shot duck leaves: its body, on a rigid body, tumbling down where the duck died
// so the kill is seen, then gone after a few seconds. Spawned as one of the duck's
// death objects; not a target (its layer is one that shots pass through).
#include "platform/core/Component.h"

namespace fen {
template <class T> class TypeBuilder;
}

class DuckCarcass : public fen::Behaviour {
public:
    // Seconds of game time before the carcass goes.
    float lifetime = 4.0f;
    // Largest turn rate of the tumble, degrees per second about each axis.
    float tumble = 360.0f;
    // Downward speed at the start, metres per second.
    float dropSpeed = 1.5f;

    void OnStart() override;
    // Sent by the death step once the carcass is placed.
    void OnSpawn();
    // A pooled carcass falls again.
    void OnRenew(const fen::Component& prototype) override;

    static void Reflect(fen::TypeBuilder<DuckCarcass>& t);

private:
    bool m_Spawned = false;
};
