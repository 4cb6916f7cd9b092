#pragma once
// Base of everything that can be hurt: takes a damage record, scales it by its armour and
// the difficulty, and keeps a copy of the last record.
#include "kit/damage/DamageInfo.h"
#include "kit/damage/EArmorType.h"
#include "kit/damage/fwd.h"
#include "platform/core/Component.h"

#include <functional>
#include <string>

namespace fen {
template <class T> class TypeBuilder;
}

namespace Korvane {

class DamageHandler : public fen::Behaviour {
public:
    EArmorType armorType = EArmorType::None;
    // Surface name a projectile reports when it hits a character carrying this handler.
    std::string surfaceType;
    DamageInfo lastDamage_;

    static void Reflect(fen::TypeBuilder<DamageHandler>& t);

    virtual DamageInfo lastDamage() const { return lastDamage_; }

protected:
    virtual void lastDamage(const DamageInfo& value) { lastDamage_ = value; }

public:
    virtual bool isAlive() const = 0;
    virtual bool isPlayer() const { return false; }
    virtual bool isNPC() const { return false; }
    // Stores the record and, when the player caused it, flashes the player's hit indicator
    // as the damage indication setting allows. Handlers add the damage itself.
    virtual void TakeDamage(const DamageInfo& damage);

protected:
    virtual float damageModifierByDifficulty() const { return 1.0f; }

public:
    EArmorType ArmorType() const { return armorType; }
    void ArmorType(EArmorType value) { armorType = value; }
    const std::string& SurfaceType() const { return surfaceType; }

    // This handler as the player character when its class is exactly that one.
    PlayerCharacter* castToPlayerCharacter();

    // How the shooter's HUD shows a hit; the player character installs it.
    using HitIndicator = std::function<void(DamageHandler& shooter)>;
    static void SetHitIndicator(HitIndicator show);

protected:
    // Points for a damage value: round(hardness * value * modifier), ties to even.
    int CalcDamage(float value);

private:
    float getHardness();
    static void ShowShooterHitIndicator(DamageHandler& shooter);

    static HitIndicator s_HitIndicator;
};

} // namespace Korvane
