#pragma once
// What every weapon a character carries shares: firing modes and the cycle that turns a
// held trigger into shots at a fixed rate, bursts, the shot sound, aiming the muzzle at
// the point under the crosshair and the camera kick. A shot runs in three stages that
// weapons override: may it fire, the moment of firing, the delivery.
#include "kit/damage/fwd.h"
#include "kit/weapons/EFiringMode.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Resources.h"

#include <cstdint>
#include <vector>

namespace fen {
template <class T> class TypeBuilder;
class AudioSource;
} // namespace fen

namespace Korvane {

class WeaponsManager;
class FirstPersonWeaponSway;

class WeaponBase : public fen::Behaviour {
public:
    std::uint32_t hitMask = 1u;
    std::vector<EFiringMode> firingModes{EFiringMode::Automatic};
    // Shots per minute; the rate period is 60 / rateOfFire seconds.
    float rateOfFire = 250.0f;
    fen::AssetRef<fen::AudioClip> shotSFX;
    // Between the moment of firing and the delivery, in Single mode only.
    float shotDelay = 0.0f;
    float minCameraShake = 0.05f;
    float maxCameraShake = 0.15f;
    // The muzzle: shots leave from here along its forward direction.
    fen::Handle<fen::Transform> projectileOuter;

    static void Reflect(fen::TypeBuilder<WeaponBase>& t);

    bool weaponReady() const { return m_WeaponReady; }
    EFiringMode firingMode() const { return m_FiringMode; }
    int firingModeIndex() const { return m_FiringModeIndex; }
    Character* owner() const;
    bool singleShotReady() const { return m_SingleShotReady; }
    int shotsNumber() const { return m_ShotsNumber; }
    // Shots that reached the delivery stage, for reports.
    int shotsFired() const { return m_ShotsFired; }
    // The camera kick of the player's last shot.
    float lastCameraKick() const { return m_LastKick; }

    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;

    virtual void StartShooting();
    // Trigger released: re-arms non-automatic fire once a burst is over.
    void WeaponReset();
    // Cycles firingModes; false with fewer than two.
    bool SwitchShootingMode();
    virtual bool checkAmmo() const { return true; }

    fen::Routine FireRate(float period);
    fen::Routine ShotWithDelay();

protected:
    virtual void FirstStageShooting();
    virtual void SecondStageShooting();
    virtual void FinalStageShooting();
    virtual void MuzzleToCameraPoint();

    bool ownerIsPlayer() const;
    PlayerCharacter* player() const;
    // The player's weapon model animator and sway; null for other owners.
    FirstPersonWeaponSway* m_FPWeaponSway() const;
    WeaponsManager* playerWeaponsManager() const;
    // Plays a clip once at the current time scale's pitch.
    void PlayOnce(const fen::AssetRef<fen::AudioClip>& clip);
    void firingMode(EFiringMode value) { m_FiringMode = value; }

    bool m_SingleShotReady = true;
    std::uint8_t m_ShotsNumber = 0;
    fen::Handle<fen::AudioSource> m_Audio;

private:
    // The rate must be above 0; reported once at creation, and such a weapon never fires.
    bool RateIsValid() const { return rateOfFire > 0.0f; }

    bool m_WeaponReady = false;
    EFiringMode m_FiringMode = EFiringMode::Automatic;
    int m_FiringModeIndex = 0;
    fen::Handle<Character> m_Owner;
    fen::Handle<PlayerCharacter> m_Player;
    fen::Handle<FirstPersonWeaponSway> m_FPWeaponSwayHandle;
    int m_ShotsFired = 0;
    float m_LastKick = 0.0f;
};

} // namespace Korvane
