/*
 * Drives one firing cycle for every weapon: StartShooting checks that the weapon may fire, the
 * first stage applies the firing mode, the second plays, aims and starts the fire-rate wait, and
 * the final one delivers. Subclasses override stages and call back into these. m_WeaponReady
 * closes the cycle while FireRate waits; m_SingleShotReady and m_ShotsNumber carry single shots
 * and bursts across frames. OnStart must have found an owner before anything fires.
 */
#include "kit/weapons/WeaponBase.h"

#include "kit/damage/PlayerCharacter.h"
#include "kit/player/PlayerCamera.h"
#include "kit/player/FirstPersonWeaponSway.h"
#include "kit/utils/KVNAudio.h"
#include "kit/weapons/WeaponsManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Random.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

namespace Korvane {

void WeaponBase::Reflect(fen::TypeBuilder<WeaponBase>& t) {
    t.Field("hitMask", &WeaponBase::hitMask)
        .Field("firingModes", &WeaponBase::firingModes)
        .Field("rateOfFire", &WeaponBase::rateOfFire)
        .Field("shotSFX", &WeaponBase::shotSFX)
        .Field("shotDelay", &WeaponBase::shotDelay)
        .Field("minCameraShake", &WeaponBase::minCameraShake)
        .Field("maxCameraShake", &WeaponBase::maxCameraShake)
        .Field("projectileOuter", &WeaponBase::projectileOuter);
    t.Method("StartShooting", &WeaponBase::StartShooting).Method("WeaponReset", &WeaponBase::WeaponReset);
}

void WeaponBase::OnCreate() {
    m_WeaponReady = true;
    if (!projectileOuter)
        fen::Log::Error("Projectile Outer is not setup in: " + name());
    if (!RateIsValid())
        fen::Log::Error("Rate of fire must be above 0, the weapon does not fire in: " + name());
}

// A fire-rate wait that never finished would otherwise leave the weapon unready for good.
void WeaponBase::OnEnable() { m_WeaponReady = true; }

void WeaponBase::OnStart() {
    // The owner is searched for up the hierarchy, so the weapon must already sit under its
    // character when this runs.
    Character* found = GetComponentInParent<Character>();
    if (!found) {
        fen::Log::Error("Weapon Owner is not found in: " + name());
        return;
    }
    m_Owner = found;
    if (found->isPlayer()) {
        // The cast relies on isPlayer() being true only for a PlayerCharacter.
        m_Player = static_cast<PlayerCharacter*>(found);
        m_Audio = GetComponentInParent<fen::AudioSource>();
        m_FPWeaponSwayHandle = GetComponentInChildren<FirstPersonWeaponSway>(true);
        if (!firingModes.empty()) {
            m_FiringModeIndex = 0;
            m_FiringMode = firingModes.front();
        }
        if (WeaponsManager* manager = playerWeaponsManager())
            manager->UpdateHud(false);
    } else {
        // Other owners always fire in Automatic, so they need no WeaponReset between shots and
        // never run a burst.
        m_FiringMode = EFiringMode::Automatic;
        // Tried in order: a source on the weapon or its children, the character's own, and finally
        // a new one, so that the weapon is not left silent.
        fen::AudioSource* audio = GetComponentInChildren<fen::AudioSource>(true);
        if (!audio)
            audio = found->GetComponent<fen::AudioSource>();
        if (!audio) {
            fen::Log::Warning("AudioSource is not found in: " + name());
            audio = gameObject().AddComponent<fen::AudioSource>();
        }
        m_Audio = audio;
    }
    Utils::KVNAudio::SetupForSFX(m_Audio.Get());
}

Character* WeaponBase::owner() const { return m_Owner.Get(); }

bool WeaponBase::ownerIsPlayer() const { return m_Player.Get() != nullptr; }

PlayerCharacter* WeaponBase::player() const { return m_Player.Get(); }

FirstPersonWeaponSway* WeaponBase::m_FPWeaponSway() const { return m_FPWeaponSwayHandle.Get(); }

WeaponsManager* WeaponBase::playerWeaponsManager() const {
    PlayerCharacter* p = m_Player.Get();
    return p ? p->weaponsManager() : nullptr;
}

void WeaponBase::PlayOnce(const fen::AssetRef<fen::AudioClip>& clip) {
    fen::AudioSource* audio = m_Audio.Get();
    if (!audio || !clip.asset)
        return;
    // Sound follows the game's time scale: at 0.5 the clip plays at half pitch.
    audio->pitch = fen::Time::timeScale();
    audio->PlayOneShot(clip);
}

void WeaponBase::StartShooting() {
    // Without an owner the weapon stays inert; with a rate of 0 or below it never cycles.
    if (!m_WeaponReady || !m_Owner || !RateIsValid())
        return;
    // A weapon poking into a wall does not shoot.
    if (const FirstPersonWeaponSway* sway = m_FPWeaponSway(); sway && sway->outOfWall())
        return;
    if (!projectileOuter) {
        fen::Log::Error("Projectile Outer is not setup in: " + name());
        return;
    }
    FirstStageShooting();
}

void WeaponBase::FirstStageShooting() {
    if (m_FiringMode == EFiringMode::Automatic) {
        SecondStageShooting();
        return;
    }
    if (m_SingleShotReady) {
        m_SingleShotReady = false;
        // The shots still owed after this one: 0 for Single, 1 for Double, 2 for Triple. Automatic
        // has returned above; its 0 would wrap to 255 here.
        m_ShotsNumber = static_cast<std::uint8_t>(static_cast<int>(m_FiringMode) - 1);
        SecondStageShooting();
    }
}

void WeaponBase::SecondStageShooting() {
    PlayOnce(shotSFX);
    if (FirstPersonWeaponSway* sway = m_FPWeaponSway())
        sway->PlayFireAnimation();
    // Aiming comes before delivery because the final stage uses the muzzle's direction.
    MuzzleToCameraPoint();
    if (shotDelay > 0.0f && m_FiringMode == EFiringMode::Single)
        StartRoutine(ShotWithDelay());
    else
        FinalStageShooting();
    // Shots per minute become seconds per shot: 600 gives 0.1 s. The wait runs alongside a
    // shotDelay, not after it.
    StartRoutine(FireRate(60.0f / rateOfFire));
}

void WeaponBase::FinalStageShooting() {
    ++m_ShotsFired;
    if (!ownerIsPlayer())
        return;
    m_LastKick = fen::Random::Range(minCameraShake, maxCameraShake);
    if (PlayerCamera* camera = m_Player.Get()->getCamera())
        camera->ShakeOneShot(m_LastKick);
}

void WeaponBase::MuzzleToCameraPoint() {
    PlayerCharacter* p = m_Player.Get();
    fen::Transform* muzzle = projectileOuter.Get();
    if (!p || !muzzle)
        return;
    PlayerCamera* camera = p->getCamera();
    if (!camera)
        return;
    // The camera's hit is refreshed first, as isHitted() and hitInfo() are read just below. Aiming
    // at that point brings shots from the offset muzzle to where the view looks; with no hit, a
    // point 250 units ahead stands in.
    camera->UpdateHit();
    const fen::Transform& view = camera->getTransform();
    muzzle->LookAt(camera->isHitted() ? camera->hitInfo().point : view.position() + view.forward() * 250.0f);
}

fen::Routine WeaponBase::FireRate(float period) {
    m_WeaponReady = false;
    float elapsed = 0.0f;
    while (elapsed < period) {
        co_await fen::NextFrame{};
        elapsed += fen::Time::deltaTime();
    }
    m_WeaponReady = true;
    if (!ownerIsPlayer())
        co_return;
    if (checkAmmo() && m_ShotsNumber > 0) {
        // Continues a burst without going through StartShooting. A Triple fires once from the
        // trigger, then here with 2 and 1 owed, three shots in all. The nested FireRate has a
        // period above 0, so it waits at least a frame and tests the count after the decrement
        // below.
        SecondStageShooting();
        --m_ShotsNumber;
    }
    if (!checkAmmo())
        if (WeaponsManager* manager = playerWeaponsManager())
            manager->ChangeEmptyToFirstAvaliable();
}

// Only Single mode comes here. Sound, animation and aim have already happened, and the muzzle is
// not aimed again after the wait.
fen::Routine WeaponBase::ShotWithDelay() {
    float elapsed = 0.0f;
    while (elapsed < shotDelay) {
        co_await fen::NextFrame{};
        elapsed += fen::Time::deltaTime();
    }
    FinalStageShooting();
}

void WeaponBase::WeaponReset() {
    // Does nothing while a burst still owes shots, so the trigger cannot be armed again halfway
    // through it.
    if (!m_SingleShotReady && m_ShotsNumber == 0)
        m_SingleShotReady = true;
}

bool WeaponBase::SwitchShootingMode() {
    if (firingModes.size() < 2)
        return false;
    // Steps through the list and wraps: with two modes, index 1 goes back to 0.
    m_FiringModeIndex = (m_FiringModeIndex + 1) % static_cast<int>(firingModes.size());
    m_FiringMode = firingModes[static_cast<std::size_t>(m_FiringModeIndex)];
    if (WeaponsManager* manager = playerWeaponsManager())
        manager->UpdateHud(false);
    return true;
}

} // namespace Korvane
