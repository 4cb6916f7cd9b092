#include "kit/damage/Character.h"

#include "kit/damage/DamagePoint.h"
#include "kit/damage/EDifficultyLevel.h"
#include "kit/utils/GameSettings.h"
#include "kit/utils/KVNAudio.h"
#include "kit/utils/KVNEventCodec.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace Korvane {

void Character::Reflect(fen::TypeBuilder<Character>& t) {
    t.Inherit<Health>();
    t.Field("damageToPain", &Character::damageToPain)
        .Field("percentToPain", &Character::percentToPain)
        .Field("deathSound", &Character::deathSound)
        .Field("painSounds", &Character::painSounds)
        .Field("deathLayer", &Character::deathLayer)
        .Field("OnPain", &Character::OnPain)
        .Field("nativeLayer", &Character::nativeLayer);
    // Messages reach a class's own methods only: the respawner's "OnRespawn" and the
    // health pickups' calls must find the character's.
    t.Method("Kill", &Character::Kill)
        .Method("SetActive", &Character::SetActive)
        .Method("OnRespawn", &Character::OnRespawn)
        .Method("IncrementHealth", &Character::IncrementHealth)
        .Method("DecrementHealth", &Character::DecrementHealth);
}

fen::Transform* Character::getTransform() const { return m_Transform.Get(); }

fen::AudioSource* Character::getAudio() const { return m_Audio.Get(); }

bool Character::isActive() const { return gameObject().activeSelf(); }

void Character::SetActive(bool value) { gameObject().SetActive(value); }

void Character::SetLayerForDamagePoints(int layer) {
    // Active by their own flags up to this object: while this object is being enabled its
    // children are not marked active in the hierarchy yet.
    const fen::Transform* self = &transform();
    for (DamagePoint* point : gameObject().GetComponentsInChildren<DamagePoint>(true)) {
        bool active = true;
        for (const fen::Transform* t = &point->transform(); t && t != self; t = t->parent())
            active = active && t->gameObject().activeSelf();
        if (active)
            point->gameObject().layer(layer);
    }
}

void Character::OnCreate() {
    m_Transform = &transform();
    nativeLayer = gameObject().layer();
    m_Audio = GetComponent<fen::AudioSource>();
}

void Character::OnStart() {
    Health::OnStart();
    // A body without a voice still hurts and dies; it is only silent.
    Utils::KVNAudio::SetupForSFX(m_Audio.Get());
}

void Character::OnEnable() { SetLayerForDamagePoints(nativeLayer); }

void Character::Kill() {
    if (!isAlive())
        return;
    currentHealth = 0;
    OnDie();
}

void Character::OnRespawn() { Health::OnRespawn(); }

bool Character::IncrementHealth(int amount) { return Health::IncrementHealth(amount); }

bool Character::DecrementHealth(int points) {
    if (!Health::DecrementHealth(points))
        return false;
    // Tested after the subtraction: a large lethal hit hurts, and so does every hit once low.
    if (damageToPain <= points || HealthInPercent() <= percentToPain)
        PlayPainEffect();
    return true;
}

void Character::PrepareVoice(fen::AudioSource& audio) const {
    audio.SetOutput(GameSettings::VoiceOutput());
    audio.pitch = fen::Time::timeScale();
}

void Character::PlayPainEffect() {
    OnPain.Invoke();
    fen::AudioSource* audio = m_Audio.Get();
    if (painSounds.empty() || !audio)
        return;
    PrepareVoice(*audio);
    audio->PlayOneShot(Utils::KVNAudio::GetRandomClip(painSounds));
}

void Character::OnDie() {
    SetLayerForDamagePoints(deathLayer);
    if (fen::AudioSource* audio = m_Audio.Get()) {
        audio->Stop();
        PrepareVoice(*audio);
        audio->PlayOneShot(deathSound);
    }
    Health::OnDie();
}

float Character::damageModifierByDifficulty() const {
    switch (GameSettings::DifficultyLevel()) {
    case EDifficultyLevel::Easy: return 1.3f;
    case EDifficultyLevel::Normal: return 1.0f;
    case EDifficultyLevel::Hard: return 0.8f;
    case EDifficultyLevel::Delta: return 0.75f;
    case EDifficultyLevel::Extreme: return 0.5f;
    }
    return 1.0f;
}

} // namespace Korvane
