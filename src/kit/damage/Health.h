#pragma once
// An integer health pool: damage points come off it, regeneration adds them back over
// time, and at zero the object dies (death event, death objects and drops, and the body
// handed to the respawner unless it is the player's).
#include "kit/damage/DamageHandler.h"
#include "kit/utils/KVNEvent.h"
#include "platform/core/AssetRef.h"
#include "platform/core/Routine.h"

#include <glm/vec3.hpp>

#include <vector>

namespace Korvane {

class Health : public DamageHandler {
public:
    static constexpr const char* RegenerationRoutine = "StartRegeneration";

    bool immortal = false;
    int maxHealth = 100;
    // The value found at first activation is the one a respawn restores.
    int currentHealth = 75;
    bool regeneration = false;
    int regAmount = 1;
    float regDelay = 2.0f;
    // Time that must be exceeded between two regeneration ticks.
    float regInterval = 1.25f;
    float spawnObjectsDelay = 0.0f;
    // Handed to the respawner with the dead body.
    float destroyBodyDelay = 0.0f;
    std::vector<fen::TemplateRef> deathObjects;
    bool dropOnlyOnePickup = false;
    std::vector<fen::TemplateRef> deathDrops;
    Events::KVNEvent OnDamage;
    Events::KVNEvent OnDead;
    int nativeHealth = 0;

    static void Reflect(fen::TypeBuilder<Health>& t);

    bool Immortal() const { return immortal; }
    void Immortal(bool value) { immortal = value; }
    int MaxHealth() const { return maxHealth; }
    // Does not clamp currentHealth.
    void MaxHealth(int value) { maxHealth = value; }
    bool Regeneration() const { return regeneration; }
    void Regeneration(bool value) { regeneration = value; }
    int RegAmount() const { return regAmount; }
    void RegAmount(int value) { regAmount = value; }
    float RegDelay() const { return regDelay; }
    void RegDelay(float value) { regDelay = value; }
    float RegInterval() const { return regInterval; }
    void RegInterval(float value) { regInterval = value; }
    int CurrentHealth() const { return currentHealth; }
    bool isFull() const { return currentHealth >= maxHealth; }
    // currentHealth / maxHealth * 100, rounded to the nearest integer (ties to even).
    int HealthInPercent() const;

    bool isAlive() const override { return currentHealth > 0; }
    void TakeDamage(const DamageInfo& damage) override;

    // First activation: remembers the respawn value and starts regeneration when hurt.
    void OnStart() override;
    // Answers the respawner's "OnRespawn" message.
    virtual void OnRespawn();
    virtual bool IncrementHealth(int amount);
    virtual bool DecrementHealth(int points);
    virtual void OnDie();

    // Waits regDelay, then adds regAmount each time more than regInterval has gathered,
    // until nothing more can be added.
    fen::Routine StartRegeneration();

private:
    // What a death spawn step needs, taken at the death, for when the body is gone by
    // the time a delayed step runs.
    struct DeathRecord {
        fen::Handle<Health> body;
        glm::vec3 position{0.0f};
        glm::vec3 size{1.0f};
        DamageInfo damage;
        std::vector<fen::TemplateRef> deathObjects;
        std::vector<fen::TemplateRef> deathDrops;
        bool dropOnlyOnePickup = false;
    };

    void RestartRegeneration();
    // World-space bounds size of the first mesh renderer on the body or below it; unit
    // size without one. Inactive objects are skipped, so a body its death handler
    // switched off reads as unit size.
    glm::vec3 BodySize() const;
    static void SpawnStep(fen::Engine& engine, const DeathRecord& record);
};

} // namespace Korvane
