#pragma once
// The health of anything that behaves like a living body: plays pain and death sounds,
// raises a pain event, and at death moves its hit zones (DamagePoint on its object and
// below) to a layer that projectiles do not hit; enabled again, they come back.
#include "kit/damage/Health.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/AssetRef.h"

#include <vector>

namespace fen {
class AudioSource;
class Transform;
} // namespace fen

namespace Korvane {

class Character : public Health {
public:
    // Damage points from which a hit always hurts.
    int damageToPain = 15;
    // Health percentage at or below which every hit hurts.
    int percentToPain = 10;
    fen::AssetRef<fen::AudioClip> deathSound;
    std::vector<fen::AssetRef<fen::AudioClip>> painSounds;
    // Layer given to the hit zones at death.
    int deathLayer = 2;
    Events::KVNEvent OnPain;
    // The own object's layer at creation, given back to the hit zones when enabled.
    int nativeLayer = 11;

    static void Reflect(fen::TypeBuilder<Character>& t);

    bool isNPC() const override { return true; }
    fen::Transform* getTransform() const;
    // The audio source on the character's own object; may be absent.
    fen::AudioSource* getAudio() const;
    // The own object's flag, not the hierarchy's.
    bool isActive() const;
    void SetActive(bool value);
    void SetLayerForDamagePoints(int layer);
    void SpawnCopy() {}

    void TakeDamage(const DamageInfo& damage) override { Health::TakeDamage(damage); }
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override {}
    virtual void Kill();
    virtual void PlayPainEffect();
    void OnRespawn() override;
    bool IncrementHealth(int amount) override;
    bool DecrementHealth(int points) override;
    void OnDie() override;

    // Damage handlers this character's projectiles have hit, for reports.
    int hitsDealt() const { return m_HitsDealt; }
    void CountHit() { ++m_HitsDealt; }

protected:
    float damageModifierByDifficulty() const override;
    // Voice output, pitch at the time scale: how pain and death sound.
    void PrepareVoice(fen::AudioSource& audio) const;

private:
    fen::Handle<fen::Transform> m_Transform;
    fen::Handle<fen::AudioSource> m_Audio;
    int m_HitsDealt = 0;
};

} // namespace Korvane
