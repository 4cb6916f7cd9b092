#pragma once
// Small components and helpers shared by the damage tests: a receiver that records the
// messages a spawned object gets, and handlers with a chosen difficulty modifier or the
// player's flag.
#include "kit/damage/Health.h"
#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"

#include <bit>
#include <string>
#include <vector>

namespace Korvane::test::damage {

inline std::vector<std::string>& ProbeLog() {
    static std::vector<std::string> log;
    return log;
}

// Answers "SetOwner" and "OnSpawn" and "OnRespawn" as death objects, drops and respawned
// objects would.
class SpawnProbe : public fen::Behaviour {
public:
    glm::vec3 spawnedAt{0.0f};
    void SetOwner(fen::Component* owner) {
        ProbeLog().push_back(gameObject().name() + ":SetOwner:" + (owner ? owner->name() : std::string("none")));
    }
    void OnSpawn() {
        spawnedAt = transform().position();
        ProbeLog().push_back(gameObject().name() + ":OnSpawn");
    }
    void OnRespawn() { ProbeLog().push_back(gameObject().name() + ":OnRespawn"); }
    static void Reflect(fen::TypeBuilder<SpawnProbe>& t) {
        t.Method("SetOwner", &SpawnProbe::SetOwner)
            .Method("OnSpawn", &SpawnProbe::OnSpawn)
            .Method("OnRespawn", &SpawnProbe::OnRespawn);
    }
};

// A handler whose difficulty modifier a test chooses.
class ScaledHealth : public Health {
public:
    float modifier = 1.0f;
    static void Reflect(fen::TypeBuilder<ScaledHealth>& t) { t.Inherit<Health>(); }

protected:
    float damageModifierByDifficulty() const override { return modifier; }
};

// Stands in for the player character: a handler that says it is the player.
class PlayerLikeHealth : public Health {
public:
    static void Reflect(fen::TypeBuilder<PlayerLikeHealth>& t) { t.Inherit<Health>(); }
    bool isPlayer() const override { return true; }
};

// Stands in for a non-player character.
class NpcLikeHealth : public Health {
public:
    static void Reflect(fen::TypeBuilder<NpcLikeHealth>& t) { t.Inherit<Health>(); }
    bool isNPC() const override { return true; }
};

inline void RegisterProbes() {
    fen::Types::Register<SpawnProbe>("DamageSpawnProbe");
    fen::Types::Register<ScaledHealth>("DamageScaledHealth");
    fen::Types::Register<PlayerLikeHealth>("DamagePlayerLikeHealth");
    fen::Types::Register<NpcLikeHealth>("DamageNpcLikeHealth");
}

// A record's owner is a character handle; these tests use plain handlers as owners, so
// the handle is made from a handler's id (the owner is only ever read as an object).
inline fen::Handle<Character> OwnerOf(fen::Component* c) {
    return std::bit_cast<fen::Handle<Character>>(fen::Handle<fen::Component>(c));
}

} // namespace Korvane::test::damage
