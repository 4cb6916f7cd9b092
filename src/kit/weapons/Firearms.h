#pragma once
// The weapon that shoots projectiles: a magazine per projectile type, reserve from the
// player's backpack, reloading by hand and by itself, dry-fire clicks, spread, several
// projectiles per shot, ejected shells and the muzzle flash with its light.
#include "kit/weapons/ProjectileSlot.h"
#include "kit/weapons/WeaponBase.h"

#include <glm/vec2.hpp>

namespace fen {
class ParticleSystem;
class Light;
} // namespace fen

namespace Korvane {

class AmmoBackpack;

class Firearms : public WeaponBase {
public:
    // Clicks repeat at most this often while an empty trigger is held.
    static constexpr float EmptyClickPeriod = 0.75f;

    int maxAmmo = 32;
    bool autoReload = true;
    float addDamage = 0.0f;
    float addSpeed = 0.0f;
    // The current spread; the weapon sway rewrites it while the weapon is held.
    float dispersion = 50.0f;
    int projectilesPerShot = 1;
    fen::AssetRef<fen::AudioClip> emptySFX;
    fen::AssetRef<fen::AudioClip> reloadSFX;
    float shelloutForce = 25.0f;
    fen::Handle<fen::Transform> shellOuter;
    fen::Handle<fen::ParticleSystem> muzzleFlash;
    std::vector<ProjectileSlot> projectiles{ProjectileSlot(15)};
    // How long an ejected case without a shell component stays before it is removed.
    float shellLifetime = 4.0f;

    static void Reflect(fen::TypeBuilder<Firearms>& t);

    bool isReloading() const { return m_IsReloading; }
    int projectileIndex() const { return m_ProjectileIndex; }
    // The current slot; null only when the list is empty (reported at creation).
    ProjectileSlot* currentSlot();
    const ProjectileSlot* currentSlot() const;
    bool isEmpty() const;
    bool checkAmmo() const override { return !isEmpty(); }
    AmmoBackpack* ammoBackpack() const;
    fen::Light* shotLight() const;
    int projectilesSpawned() const { return m_ProjectilesSpawned; }

    void OnCreate() override;
    void OnEnable() override;

    // Up to (d / 25, d / 20) degrees, each drawn from [-d, d].
    static glm::vec2 CalcDispersion(float d);
    bool SwitchProjectileType();
    virtual void StartReloading();

    fen::Routine PlayVisualEffects();
    fen::Routine PlayReload();

protected:
    void FirstStageShooting() override;
    void SecondStageShooting() override;
    void FinalStageShooting() override;
    void MuzzleToCameraPoint() override;
    virtual void OnSpawnProjectile();
    virtual void OnSpawnShell();

private:
    bool ReserveFor(const ProjectileSlot& slot) const;
    // The sway's clip plays (and, unless clipOnly, its zoom moves).
    bool SwayBusy(bool clipOnly) const;
    void ShowAmmo();

    bool m_IsReloading = false;
    int m_ProjectileIndex = 0;
    glm::vec3 m_NativeOuterAngles{0.0f};
    fen::Handle<fen::Light> m_ShotLight;
    int m_ProjectilesSpawned = 0;
};

} // namespace Korvane
