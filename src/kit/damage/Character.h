#pragma once
// The health of anything that behaves like a living body and can hold a weapon. For now
// it is the owner that weapons look for above themselves; its pain and death effects
// come with the characters' own work.
#include "kit/damage/Health.h"

namespace Korvane {

class Character : public Health {
public:
    static void Reflect(fen::TypeBuilder<Character>& t);

    bool isNPC() const override { return true; }

    // Damage handlers this character's projectiles have hit, for reports.
    int hitsDealt() const { return m_HitsDealt; }
    void CountHit() { ++m_HitsDealt; }

private:
    int m_HitsDealt = 0;
};

} // namespace Korvane
