/*
 * Records each hit, decides whether the shooter's hit indicator flashes, and turns raw damage into
 * whole points. TakeDamage takes off no health itself; a derived handler such as Health calls it
 * first and then applies CalcDamage.
 */
#include "kit/damage/DamageHandler.h"

#include "kit/damage/EDamageIndication.h"
#include "kit/utils/GameSettings.h"
#include "platform/base/Log.h"
#include "platform/core/Reflect.h"
#include "platform/math/Math.h"

namespace Korvane {

DamageHandler::HitIndicator DamageHandler::s_HitIndicator;

void DamageHandler::Reflect(fen::TypeBuilder<DamageHandler>& t) {
    t.Field("armorType", &DamageHandler::armorType).Field("surfaceType", &DamageHandler::surfaceType);
}

void DamageHandler::SetHitIndicator(HitIndicator show) { s_HitIndicator = std::move(show); }

void DamageHandler::ShowShooterHitIndicator(DamageHandler& shooter) {
    if (s_HitIndicator)
        s_HitIndicator(shooter);
}

void DamageHandler::TakeDamage(const DamageInfo& damage) {
    // Stored before any early return, so hits without an owner are recorded too and a death caused
    // by this hit can read it.
    lastDamage(damage);
    // Every character is a damage handler, so the owner's flags are read through it.
    auto* shooter = dynamic_cast<DamageHandler*>(damage.ownerObject());
    if (!shooter || !shooter->isPlayer())
        return;
    const EDamageIndication mode = GameSettings::DamageIndication();
    if (mode == EDamageIndication::ForAll || (mode == EDamageIndication::OnlyCharacters && isNPC()))
        ShowShooterHitIndicator(*shooter);
}

float DamageHandler::getHardness() {
    switch (armorType) {
    case EArmorType::None: return 1.0f;
    case EArmorType::Lite: return 0.8f;
    case EArmorType::Medium: return 0.65f;
    case EArmorType::Heavy: return 0.5f;
    case EArmorType::Ultra: return 0.35f;
    }
    // Reached only by a value outside the enum; the hit then counts in full.
    fen::Log::Error("Invalid ArmorType in " + name());
    return 1.0f;
}

// Medium armour and a value of 10 give 6.5; with modifier 1 the tie rounds to the even 6.
int DamageHandler::CalcDamage(float value) {
    const float hardness = getHardness();
    const float modifier = damageModifierByDifficulty();
    // Two separate float products, in this order: 0.65f * 10 must stay exactly 6.5f.
    const float scaled = hardness * value;
    return fen::Math::RoundToInt(scaled * modifier);
}

} // namespace Korvane
