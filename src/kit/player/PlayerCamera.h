#pragma once
// The player's camera: casts the aim ray the weapons point their muzzles along, colours
// the crosshair over a live target, turns it into a hint over a pickup and carries out
// the use action on it, shakes (explosions, pain, weapon kick) and tilts at death. The
// look sets the camera's pitch and position each frame; the shake and the tilt act on
// the same transform after it (routines resume after the frame step).
#include "kit/hud/ECrosshair.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/physics/Physics.h"

#include <cstdint>

namespace fen {
template <class T> class TypeBuilder;
class AudioSource;
class Camera;
class Collider;
class Transform;
} // namespace fen

namespace Korvane {

class FirstPersonWeaponSway;
class HudElements;
class Pickup;
class PlayerCharacter;
class WeaponsManager;

class PlayerCamera : public fen::Behaviour {
public:
    static constexpr const char* ShakeRoutine = "StartShake";

    // Layers the aim ray sees; also those of the weapon's wall test.
    std::uint32_t hitMask = 1u;

    static void Reflect(fen::TypeBuilder<PlayerCamera>& t);

    fen::AudioSource* getAudio() const;
    // Its field of view is what the ironsight zoom changes.
    fen::Camera* mainCamera() const;
    bool isShaking() const { return m_IsShaking; }
    bool isHitted() const { return m_IsHitted; }
    const fen::RaycastHit& hitInfo() const { return m_HitInfo; }
    fen::Transform& getTransform();
    ECrosshair::EPointMode crossPointMode() const { return m_CrossPointMode; }
    // A use request waits for the aim to rest on a pickup.
    bool useRequested() const { return m_InputUse; }
    // The crosshair shows a pickup hint that must be restored.
    bool dirtHair() const { return m_DirtHair; }
    Pickup* tmpPickup() const;
    // The strength the last shake started with, in the shake's own units (for reports).
    float shakeStrength() const { return m_ShakeStrength; }
    PlayerCharacter* player() const;

    void OnCreate() override;
    void OnPhysicsStep() override { UpdateHit(); }

    // Casts the aim ray; refreshes isHitted, hitInfo, the crosshair colour and the hint.
    void UpdateHit();
    // Requests the use of the pickup under the aim (the "Use" action).
    void UseItem();
    // A long shake; ignored while one runs.
    void Shake(float duration, float intensity);
    // A short kick that replaces any running shake.
    void ShakeOneShot(float intensity);
    // The death tilt: a roll of 64 degrees.
    void PlayerDie();
    // Handed over by the weapons manager with each weapon selection; none is allowed.
    void SetCurrentFPWeapSway(FirstPersonWeaponSway* fpWeapSway);

    fen::Routine StartShake(float duration, float intensity);

private:
    HudElements* m_Hud() const;
    WeaponsManager* m_WeaponsManager() const;
    bool m_SwayZoomedOrZooming() const;
    bool checkPickup() const;
    void SetCrosshairColor();
    void ResetPickup();
    void PickupActivity();

    fen::Handle<fen::AudioSource> m_Audio;
    fen::Handle<fen::Camera> m_MainCamera;
    bool m_IsShaking = false;
    float m_ShakeStrength = 0.0f;
    bool m_IsHitted = false;
    fen::RaycastHit m_HitInfo;
    bool m_DirtHair = false;
    bool m_InputUse = false;
    fen::Handle<fen::Collider> hitCollider;
    fen::Handle<fen::Collider> prevHitCollider;
    fen::Handle<Pickup> m_TmpPickup;
    ECrosshair::EPointMode m_CrossPointMode = ECrosshair::EPointMode::SmallPoint;
    fen::Handle<fen::Transform> m_Transform;
    fen::Handle<PlayerCharacter> m_Player;
    fen::Handle<FirstPersonWeaponSway> m_CurrentFPWeapSway;
};

} // namespace Korvane
