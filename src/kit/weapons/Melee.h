#pragma once
// A weapon that strikes instead of shooting (a knife, a paddle): the shared firing cycle,
// one strike per press for the player, and a delivery that sweeps a short sphere along
// the aim, damaging, marking and pushing the first thing it meets.
#include "kit/weapons/WeaponBase.h"
#include "platform/core/Template.h"

namespace Korvane {

class Melee : public WeaponBase {
public:
    float damage = 45.0f;
    // Push given to a loose rigid body.
    float hitForce = 50.0f;
    // Reach of the strike, metres.
    float swayRange = 1.3f;
    float swayRadius = 0.25f;
    fen::TemplateRef hitEffect;

    static void Reflect(fen::TypeBuilder<Melee>& t);

    // The impulse a body of that mass gets: hitForce * 1.75 / max(mass, 1).
    static float PushStrength(float hitForce, float mass);

    // Strikes that met something solid, for reports.
    int strikesLanded() const { return m_StrikesLanded; }

    void OnStart() override;
    void StartShooting() override;

protected:
    void FinalStageShooting() override;

private:
    int m_StrikesLanded = 0;
};

} // namespace Korvane
