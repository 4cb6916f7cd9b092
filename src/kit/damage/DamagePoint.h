#pragma once
// A hit zone of a body (a head, a limb): forwards every hit, scaled by its own factor, to
// the Health above it, which applies its own armour and difficulty.
#include "kit/damage/DamageHandler.h"

namespace Korvane {

class DamagePoint : public DamageHandler {
public:
    float damageModifier = 1.0f;

    static void Reflect(fen::TypeBuilder<DamagePoint>& t);

    DamageInfo lastDamage() const override;
    bool isAlive() const override;
    bool isPlayer() const override;
    bool isNPC() const override;
    void TakeDamage(const DamageInfo& damage) override;

    void OnStart() override;

    Health* health() const;

private:
    // The Health above, or null after logging the set-up error.
    Health* CheckedHealth() const;

    fen::Handle<Health> m_Health;
};

} // namespace Korvane
