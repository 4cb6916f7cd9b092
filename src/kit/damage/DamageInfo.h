#pragma once
// One hit, as a value: how much, what delivered it, who caused it, what kind. It is
// copied wherever it goes, never shared.
#include "kit/damage/EDamageType.h"
#include "kit/damage/fwd.h"
#include "platform/core/Handle.h"
#include "platform/core/Object.h"

namespace fen {
class Transform;
}

namespace Korvane {

struct DamageInfo {
    // Damage before armour and difficulty.
    float value = 0.0f;
    // What delivered it (for a projectile hit, the projectile).
    fen::Handle<fen::Transform> source;
    // Who caused it (the shooter); may be empty.
    fen::Handle<Character> owner;
    EDamageType type = EDamageType::Unknown;

    DamageInfo() = default;
    DamageInfo(float value, fen::Handle<fen::Transform> source, fen::Handle<Character> owner, EDamageType type)
        : value(value), source(source), owner(owner), type(type) {}

    // The owner as a plain object (null when empty or gone), for code that only needs
    // what every character is: a damage handler.
    fen::Object* ownerObject() const { return owner.id() ? fen::Object::Find(owner.id()) : nullptr; }
};

} // namespace Korvane
