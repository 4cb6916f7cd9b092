/*
 * Adds magazines, spread and spawning to the firing cycle of WeaponBase by overriding its stages.
 * For a player, the first stage decides between a shot, a dry click and a reload, the second takes
 * a cartridge, and the final one spawns projectiles and a shell. Other owners fire without
 * touching the magazine or the reserve. The stages share the slot chosen by m_ProjectileIndex, and
 * m_IsReloading keeps a player's new trigger pulls from firing until PlayReload has moved
 * cartridges over from the backpack.
 */
#include "kit/weapons/Firearms.h"

#include "kit/ballistics/Projectile.h"
#include "kit/damage/PlayerCharacter.h"
#include "kit/player/FirstPersonWeaponSway.h"
#include "kit/weapons/AmmoBackpack.h"
#include "kit/weapons/IShell.h"
#include "kit/weapons/WeaponsManager.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Random.h"
#include "platform/math/Rotation.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"

#include <algorithm>

namespace Korvane {

void ProjectileSlot::Reflect(fen::TypeBuilder<ProjectileSlot>& t) {
    t.Field("ammoType", &ProjectileSlot::ammoType)
        .Field("currentAmmo", &ProjectileSlot::currentAmmo)
        .Field("projectile", &ProjectileSlot::projectile)
        .Field("shell", &ProjectileSlot::shell);
}

void Firearms::Reflect(fen::TypeBuilder<Firearms>& t) {
    t.Inherit<WeaponBase>();
    t.Field("maxAmmo", &Firearms::maxAmmo)
        .Field("autoReload", &Firearms::autoReload)
        .Field("addDamage", &Firearms::addDamage)
        .Field("addSpeed", &Firearms::addSpeed)
        .Field("dispersion", &Firearms::dispersion)
        .Field("projectilesPerShot", &Firearms::projectilesPerShot)
        .Field("emptySFX", &Firearms::emptySFX)
        .Field("reloadSFX", &Firearms::reloadSFX)
        .Field("shelloutForce", &Firearms::shelloutForce)
        .Field("shellOuter", &Firearms::shellOuter)
        .Field("muzzleFlash", &Firearms::muzzleFlash)
        .Field("projectiles", &Firearms::projectiles)
        .Field("shellLifetime", &Firearms::shellLifetime);
    t.Method("StartReloading", &Firearms::StartReloading)
        .Method("SwitchProjectileType", &Firearms::SwitchProjectileType);
}

// The pointer leads into the projectiles vector, so it must not be kept across a change to that
// list or across a wait in a routine.
ProjectileSlot* Firearms::currentSlot() {
    if (m_ProjectileIndex < 0 || m_ProjectileIndex >= static_cast<int>(projectiles.size()))
        return nullptr;
    return &projectiles[static_cast<std::size_t>(m_ProjectileIndex)];
}

// The cast only lets both versions share one lookup; nothing is modified, and the caller gets a
// pointer to const.
const ProjectileSlot* Firearms::currentSlot() const { return const_cast<Firearms*>(this)->currentSlot(); }

// A firearm without slots has nothing to load: it reads empty.
bool Firearms::isEmpty() const {
    const ProjectileSlot* slot = currentSlot();
    return !slot || slot->isEmpty();
}

fen::Light* Firearms::shotLight() const { return m_ShotLight.Get(); }

AmmoBackpack* Firearms::ammoBackpack() const {
    PlayerCharacter* p = player();
    return p ? p->ammoBackpack() : nullptr;
}

bool Firearms::ReserveFor(const ProjectileSlot& slot) const {
    AmmoBackpack* pack = ammoBackpack();
    return pack && !pack->IsEmpty(slot.ammoType);
}

void Firearms::OnCreate() {
    WeaponBase::OnCreate();
    m_ProjectileIndex = 0;
    if (projectiles.empty())
        fen::Log::Error("Projectile list is empty, the weapon does not fire in: " + name());
    if (fen::ParticleSystem* flash = muzzleFlash.Get()) {
        // The flash must stay dark until PlayVisualEffects plays it, once per shot.
        flash->playOnAwake = false;
        flash->loop = false;
    }
    // Children are switched on after their parent's creation step runs, so "active" is read
    // from the lights' own switches.
    for (fen::Light* light : gameObject().GetComponentsInChildren<fen::Light>(true))
        if (light->enabled() && light->gameObject().activeSelf()) {
            // The first light that is switched on becomes the shot light and goes dark until a
            // shot; later ones are left as they are.
            m_ShotLight = light;
            light->enabled(false);
            break;
        }
    // The muzzle's rest angles, which OnSpawnProjectile restores after aim and spread have turned
    // it.
    if (fen::Transform* muzzle = projectileOuter.Get())
        m_NativeOuterAngles = muzzle->localEulerAngles();
}

void Firearms::OnEnable() {
    WeaponBase::OnEnable();
    // A flag left set by an unfinished reload would block both firing and the next StartReloading.
    m_IsReloading = false;
}

void Firearms::ShowAmmo() {
    // The weapons manager's HUD refresh shows the magazine and the reserve together.
    if (WeaponsManager* manager = playerWeaponsManager())
        manager->UpdateHud(false);
}

void Firearms::FirstStageShooting() {
    ProjectileSlot* slot = currentSlot();
    if (!slot)
        return;
    // Owners other than the player go straight to the shot: no magazine check, no reload, no dry
    // click.
    if (!ownerIsPlayer()) {
        SecondStageShooting();
        return;
    }
    if (slot->isEmpty()) {
        if (autoReload && ReserveFor(*slot)) {
            StartReloading();
            return;
        }
        PlayOnce(emptySFX);
        // The click borrows the fire-rate wait, which clears m_WeaponReady, so a held trigger
        // clicks again only after 0.75 s. When that wait ends with the magazine still empty, the
        // weapons manager is asked for another weapon.
        StartRoutine(FireRate(EmptyClickPeriod));
        return;
    }
    if (!m_IsReloading)
        WeaponBase::FirstStageShooting();
}

void Firearms::SecondStageShooting() {
    ProjectileSlot* slot = currentSlot();
    if (!slot)
        return;
    if (ownerIsPlayer()) {
        // The cartridge goes before the base stage runs, because that stage may reach
        // FinalStageShooting at once, and the automatic reload there must see the magazine as this
        // shot leaves it.
        slot->DecrementAmmo();
        ShowAmmo();
    }
    if (muzzleFlash && m_ShotLight)
        StartRoutine(PlayVisualEffects());
    WeaponBase::SecondStageShooting();
}

void Firearms::MuzzleToCameraPoint() {
    WeaponBase::MuzzleToCameraPoint();
    if (fen::Transform* muzzle = projectileOuter.Get()) {
        // Spread is added after the base has aimed the muzzle, since LookAt would overwrite it.
        // With dispersion 50 the muzzle turns by up to 2 degrees about x and 2.5 about y, either
        // way.
        const glm::vec2 spread = CalcDispersion(dispersion);
        muzzle->Rotate(glm::vec3(spread.x, spread.y, 0.0f));
    }
}

glm::vec2 Firearms::CalcDispersion(float d) {
    const float a = fen::Random::Range(-d, d);
    const float b = fen::Random::Range(-d, d);
    return {a / 25.0f, b / 20.0f};
}

void Firearms::FinalStageShooting() {
    ProjectileSlot* slot = currentSlot();
    if (!slot || !slot->projectile) {
        fen::Log::Error("Projectile is not setup in: " + name());
        return;
    }
    // The second stage has already aimed for the first projectile. Each spawn puts the muzzle back
    // to rest, so it is aimed again, with fresh spread, for the next one. A count of 1 or less
    // still spawns one projectile.
    if (projectilesPerShot >= 2) {
        for (int i = 0; i < projectilesPerShot; ++i) {
            OnSpawnProjectile();
            MuzzleToCameraPoint();
        }
    } else {
        OnSpawnProjectile();
    }
    OnSpawnShell();
    WeaponBase::FinalStageShooting();
    // Firing the last cartridge starts the reload at once, without waiting for another trigger
    // pull.
    if (autoReload && ownerIsPlayer() && slot->isEmpty() && ReserveFor(*slot))
        StartReloading();
}

void Firearms::OnSpawnProjectile() {
    ProjectileSlot* slot = currentSlot();
    fen::Transform* muzzle = projectileOuter.Get();
    if (!slot || !slot->projectile || !muzzle)
        return;
    fen::GameObject* copy = engine().Take(*slot->projectile.asset, muzzle->position(), muzzle->rotation());
    ++m_ProjectilesSpawned;
    if (copy)
        if (auto* projectile = copy->GetComponent<Projectile>())
            projectile->OnSpawn(hitMask, owner(), addDamage, addSpeed);
    muzzle->localEulerAngles(m_NativeOuterAngles);
}

void Firearms::OnSpawnShell() {
    ProjectileSlot* slot = currentSlot();
    if (!slot || !slot->shell)
        return;
    fen::Transform* outer = shellOuter.Get();
    if (!outer) {
        fen::Log::Error("Shell Outer is not setup! Error in: " + name());
        return;
    }
    fen::GameObject* copy = engine().Take(*slot->shell.asset, outer->position(), fen::Random::Rotation());
    if (!copy)
        return;
    if (auto* shell = copy->GetComponent<IShell>()) {
        // With shelloutForce 25, f lies between 18.75 and 31.25, so the impulse handed to the
        // shell is about 0.42 to 0.69 along the outer's forward axis.
        const float f = fen::Random::Range(0.75f * shelloutForce, 1.25f * shelloutForce);
        shell->OnSpawn(outer->forward() * f / 45.0f);
        return;
    }
    // A case that cannot remove itself would stay for good.
    engine().Release(copy, shellLifetime);
}

fen::Routine Firearms::PlayVisualEffects() {
    fen::ParticleSystem* flash = muzzleFlash.Get();
    fen::Light* light = m_ShotLight.Get();
    if (!flash || !light)
        co_return;
    flash->Stop();
    flash->Play();
    light->enabled(true);
    const float lifetime = flash->startLifetime;
    // The wait spans frames in which the light may be destroyed, so it is resolved again through
    // the handle before being switched off.
    fen::Handle<fen::Light> lightHandle = light;
    float elapsed = 0.0f;
    while (elapsed < lifetime) {
        co_await fen::NextFrame{};
        elapsed += fen::Time::deltaTime();
    }
    if (fen::Light* l = lightHandle.Get())
        l->enabled(false);
}

void Firearms::StartReloading() {
    if (m_IsReloading)
        return;
    ProjectileSlot* slot = currentSlot();
    // A full magazine or an empty reserve starts nothing, so callers may ask at any time.
    if (slot && slot->currentAmmo < maxAmmo && ReserveFor(*slot))
        StartRoutine(PlayReload());
}

fen::Routine Firearms::PlayReload() {
    m_IsReloading = true;
    // The sway leaves the ironsight and lets the fire clip end first; then the reload clip
    // is what the reload waits for. Without a sway it completes in this frame.
    if (FirstPersonWeaponSway* sway = m_FPWeaponSway()) {
        sway->IronsightUnzoom();
        while (SwayBusy(false))
            co_await fen::NextFrame{};
    }
    PlayOnce(reloadSFX);
    if (FirstPersonWeaponSway* sway = m_FPWeaponSway()) {
        sway->PlayReloadAnimation();
        // Polling begins a frame after the request, so a clip that does not yet report itself as
        // playing is not taken for finished.
        co_await fen::NextFrame{};
        while (SwayBusy(true))
            co_await fen::NextFrame{};
    }
    // Looked up only after the waits: if the projectile type was switched meanwhile, the newly
    // chosen slot is the one filled.
    ProjectileSlot* slot = currentSlot();
    AmmoBackpack* pack = ammoBackpack();
    if (slot && pack) {
        int reserve = pack->GetCurrentAmmo(slot->ammoType);
        if (pack->infiniteAmmo) {
            slot->SetAmmo(maxAmmo);
        } else {
            // With maxAmmo 32, 10 loaded and 15 in reserve, need is 22: the magazine gets 15 and
            // holds 25, and the reserve drops to 0. With 100 in reserve it fills to 32 and 78
            // remain.
            const int need = std::max(0, maxAmmo - slot->currentAmmo);
            slot->AddAmmo(std::min(std::max(0, reserve), need));
            reserve = std::max(0, reserve - need);
            pack->SetCurrentAmmo(slot->ammoType, reserve);
        }
    }
    ShowAmmo();
    m_IsReloading = false;
    // Drops what is left of a burst and disarms the trigger, so the modes other than Automatic
    // need a WeaponReset before they fire again.
    m_SingleShotReady = false;
    m_ShotsNumber = 0;
    co_return;
}

// Without a sway nothing is ever busy, so the reload's waits end at once.
bool Firearms::SwayBusy(bool clipOnly) const {
    const FirstPersonWeaponSway* sway = m_FPWeaponSway();
    return sway && (sway->isPlaying() || (!clipOnly && sway->ironsightZooming()));
}

bool Firearms::SwitchProjectileType() {
    if (projectiles.size() < 2)
        return false;
    // Wraps around: with three slots, index 2 goes back to 0. Each slot keeps its own count, so
    // cartridges left in the previous one are still there on return.
    m_ProjectileIndex = (m_ProjectileIndex + 1) % static_cast<int>(projectiles.size());
    if (WeaponsManager* manager = playerWeaponsManager())
        manager->UpdateHud(false);
    return true;
}

} // namespace Korvane
