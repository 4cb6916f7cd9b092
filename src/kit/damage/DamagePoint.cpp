/*
 * Relays hits and state queries from a hit zone to the Health found in its parents at start,
 * keeping no health or damage record of its own. Without that Health a query logs an error and
 * answers false or an empty record, and a hit is dropped.
 */
#include "kit/damage/DamagePoint.h"

#include "kit/damage/Health.h"
#include "platform/base/Log.h"
#include "platform/core/Reflect.h"

namespace Korvane {

void DamagePoint::Reflect(fen::TypeBuilder<DamagePoint>& t) {
    t.Inherit<DamageHandler>();
    t.Field("damageModifier", &DamagePoint::damageModifier);
}

void DamagePoint::OnStart() { m_Health = GetComponentInParent<Health>(); }

Health* DamagePoint::health() const { return m_Health.Get(); }

Health* DamagePoint::CheckedHealth() const {
    Health* h = m_Health.Get();
    if (!h)
        fen::Log::Error("ERR: Health componenet is not setup in: " + name());
    return h;
}

DamageInfo DamagePoint::lastDamage() const {
    const Health* h = CheckedHealth();
    return h ? h->lastDamage() : DamageInfo{};
}

bool DamagePoint::isAlive() const {
    const Health* h = CheckedHealth();
    return h && h->isAlive();
}

bool DamagePoint::isPlayer() const {
    const Health* h = CheckedHealth();
    return h && h->isPlayer();
}

bool DamagePoint::isNPC() const {
    const Health* h = CheckedHealth();
    return h && h->isNPC();
}

// With a damageModifier of 2.5, a value of 20 arrives as 40 more than half of 20, that is 50. The
// call is virtual, so a player's override handles it.
void DamagePoint::TakeDamage(const DamageInfo& damage) {
    // The zone's own armour is not applied: the Health that receives the record applies its own.
    if (Health* h = CheckedHealth())
        h->TakeDamage(DamageInfo(damage.value * damageModifier, damage.source, damage.owner, damage.type));
}

} // namespace Korvane
