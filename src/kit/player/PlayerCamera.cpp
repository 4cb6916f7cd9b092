/*
 * Casts a ray along the view at each physics step and turns what it meets into a crosshair colour
 * or a pickup hint. UpdateHit stores the hit and its collider, then goes to PickupActivity for a
 * pickup, or to SetCrosshairColor and ResetPickup for another collider. UseItem only sets a
 * request flag, which PickupActivity spends on a later step. The shakes run apart from this as one
 * named routine, so starting a new one first stops the old. The HUD and the weapons manager are
 * reached through the player cached in OnCreate, and a missing one is tolerated.
 */
#include "kit/player/PlayerCamera.h"

#include "kit/damage/DamageHandler.h"
#include "kit/damage/EDamageIndication.h"
#include "kit/damage/PlayerCharacter.h"
#include "kit/hud/HudElements.h"
#include "kit/utils/GameSettings.h"
#include "kit/utils/TagsManager.h"
#include "kit/weapons/AmmoBackpack.h"
#include "kit/weapons/WeaponsManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Math.h"
#include "platform/math/Random.h"
#include "platform/math/Rotation.h"
#include "platform/math/Vector.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"

#include "kit/player/FirstPersonWeaponSway.h"
#include "kit/props/Pickup.h"

namespace Korvane {

using ECrosshair::EColor;
using ECrosshair::EPointMode;

void PlayerCamera::Reflect(fen::TypeBuilder<PlayerCamera>& t) {
    t.Field("hitMask", &PlayerCamera::hitMask);
    t.Method("UpdateHit", &PlayerCamera::UpdateHit)
        .Method("UseItem", &PlayerCamera::UseItem)
        .Method("ShakeOneShot", &PlayerCamera::ShakeOneShot)
        .Method("PlayerDie", &PlayerCamera::PlayerDie);
}

fen::AudioSource* PlayerCamera::getAudio() const { return m_Audio.Get(); }

fen::Camera* PlayerCamera::mainCamera() const { return m_MainCamera.Get(); }

fen::Transform& PlayerCamera::getTransform() {
    if (!m_Transform)
        m_Transform = &transform();
    return *m_Transform.Get();
}

PlayerCharacter* PlayerCamera::player() const { return m_Player.Get(); }

HudElements* PlayerCamera::m_Hud() const {
    const PlayerCharacter* p = m_Player.Get();
    return p ? p->hud() : nullptr;
}

WeaponsManager* PlayerCamera::m_WeaponsManager() const {
    const PlayerCharacter* p = m_Player.Get();
    return p ? p->weaponsManager() : nullptr;
}

void PlayerCamera::OnCreate() {
    m_Transform = &transform();
    m_MainCamera = GetComponent<fen::Camera>();
    m_Audio = GetComponentInChildren<fen::AudioSource>(true);
    m_Player = transform().root().gameObject().GetComponent<PlayerCharacter>();
    if (PlayerCharacter* p = m_Player.Get())
        p->SetCamera(this);
}

void PlayerCamera::SetCurrentFPWeapSway(FirstPersonWeaponSway* fpWeapSway) { m_CurrentFPWeapSway = fpWeapSway; }

bool PlayerCamera::m_SwayZoomedOrZooming() const {
    const FirstPersonWeaponSway* sway = m_CurrentFPWeapSway.Get();
    return sway && (sway->ironsightZoomed() || sway->ironsightZooming());
}

Pickup* PlayerCamera::tmpPickup() const { return m_TmpPickup.Get(); }

void PlayerCamera::UpdateHit() {
    fen::Transform& view = getTransform();
    // Trigger volumes (water, ladders, spawn areas) are looked through; a pickup's trigger,
    // which the player walks through, is what the aim rests on.
    m_IsHitted = fen::Physics::Raycast(view.position(), view.forward(), m_HitInfo, fen::kUnlimited, hitMask,
                                       fen::EQueryTriggerInteraction::Collide);
    // One ray reports one hit, so a ladder's trigger at 1 m would hide a wall at 3 m. Only in that
    // case are all hits walked, and the first in list order that is solid or a pickup replaces it.
    const fen::Collider* first = m_IsHitted ? m_HitInfo.collider.Get() : nullptr;
    if (first && first->isTrigger() && !TagsManager::IsPickup(first)) {
        m_IsHitted = false;
        for (const fen::RaycastHit& h : fen::Physics::RaycastAll(view.position(), view.forward(), fen::kUnlimited,
                                                                 hitMask, fen::EQueryTriggerInteraction::Collide)) {
            const fen::Collider* c = h.collider.Get();
            if (c && (!c->isTrigger() || TagsManager::IsPickup(c))) {
                m_HitInfo = h;
                m_IsHitted = true;
                break;
            }
        }
        // Without this, hitInfo() would still hand out the trigger volume that was just looked
        // through.
        if (!m_IsHitted)
            m_HitInfo = fen::RaycastHit{};
    }
    if (!m_IsHitted) {
        // The collider under the aim keeps its value: no hit decides no colour.
        ResetPickup();
        return;
    }
    hitCollider = m_HitInfo.collider;
    if (TagsManager::IsPickup(hitCollider.Get())) {
        // Raised before PickupActivity, because that may call ResetPickup, which returns at once
        // while this flag is down.
        m_DirtHair = true;
        PickupActivity();
    } else {
        SetCrosshairColor();
        ResetPickup();
    }
    // Stored last, since both branches compare the two handles and an earlier assignment would
    // make each new collider look unchanged.
    prevHitCollider = hitCollider;
}

void PlayerCamera::SetCrosshairColor() {
    const EDamageIndication mode = GameSettings::DamageIndication();
    // The colour is only decided when the aim moves to another collider.
    if (mode == EDamageIndication::OFF || hitCollider == prevHitCollider)
        return;
    HudElements* hud = m_Hud();
    const fen::Collider* collider = hitCollider.Get();
    if (!hud || !collider)
        return;
    const DamageHandler* handler = collider->gameObject().GetComponentInParent<DamageHandler>();
    const bool live = handler && handler->isAlive();
    // A live handler that is neither player nor NPC colours the crosshair under ForAll but not
    // under OnlyCharacters; without a live handler the colour goes back to Normal.
    bool damager = false;
    if (mode == EDamageIndication::ForAll)
        damager = live && !handler->isPlayer();
    else if (mode == EDamageIndication::OnlyCharacters)
        damager = live && handler->isNPC();
    hud->crosshair().SetColor(damager ? EColor::Damager : EColor::Normal);
}

void PlayerCamera::ResetPickup() {
    if (!m_DirtHair)
        return;
    m_DirtHair = false;
    m_TmpPickup = nullptr;
    // UpdateHit overwrites this when the ray hit something. After a miss the null stays, so the
    // next collider counts as new and gets its colour decided, even if it is the one aimed at
    // before.
    prevHitCollider = nullptr;
    if (m_SwayZoomedOrZooming())
        return;
    ECrosshair::EView view = ECrosshair::EView::OFF;
    WeaponsManager* manager = m_WeaponsManager();
    m_CrossPointMode = manager ? manager->GetCurrentWeaponPointMode(view) : EPointMode::SmallPoint;
    if (HudElements* hud = m_Hud()) {
        hud->crosshair().SetPointSprite(m_CrossPointMode);
        hud->crosshair().SetActive(view);
    }
}

bool PlayerCamera::checkPickup() const {
    const Pickup* pickup = m_TmpPickup.Get();
    const PlayerCharacter* p = m_Player.Get();
    if (!pickup || !p)
        return false;
    // Measured from the player's own transform, not from the camera or the hit point, and the
    // limit itself is in reach: at 1.5, a distance of 1.5 passes and 1.6 does not.
    return fen::Vec::Distance(p->transform().position(), pickup->transform().position()) <= pickup->pickupDistance;
}

void PlayerCamera::PickupActivity() {
    PlayerCharacter* p = m_Player.Get();
    HudElements* hud = m_Hud();
    // Looked up before a waiting use is carried out: on the first step over a pickup none
    // is known yet, and the use pressed at a wall would be dropped without taking it.
    if (hitCollider != prevHitCollider || !m_TmpPickup) {
        const fen::Collider* collider = hitCollider.Get();
        m_TmpPickup = collider ? collider->gameObject().GetComponent<Pickup>() : nullptr;
        if (hud)
            hud->crosshair().SetColor(EColor::Normal);
    }
    if (m_InputUse) {
        if (checkPickup() && p)
            m_TmpPickup.Get()->PickupItem(*p);
        // Spent whether or not the item was in reach: a use that meets a pickup too far away is
        // dropped, not saved until the player steps closer.
        m_InputUse = false;
        ResetPickup();
        return;
    }
    if (!checkPickup() || m_SwayZoomedOrZooming())
        return;
    const Pickup& pickup = *m_TmpPickup.Get();
    WeaponsManager* manager = m_WeaponsManager();
    const AmmoBackpack* pack = p ? p->ammoBackpack() : nullptr;
    const auto backpackFull = [&] { return !pack || pack->IsFull(pickup.ammoType); };
    EPointMode mode = EPointMode::Hand;
    switch (pickup.pickupType) {
    case Pickup::EType::Health: mode = p && p->isFull() ? EPointMode::Cancel : EPointMode::Health; break;
    case Pickup::EType::Melee:
    case Pickup::EType::Firearms:
    case Pickup::EType::Thrown:
        // A weapon already owned is only worth its ammunition, so melee or an amount of 0 gives
        // Cancel.
        if (manager && manager->WeaponIsAvailable(pickup.weaponType)) {
            if (pickup.pickupType == Pickup::EType::Melee || pickup.amount < 1)
                mode = EPointMode::Cancel;
            else
                mode = backpackFull() ? EPointMode::Cancel : EPointMode::Ammo;
        } else {
            // With maxWeapons at 2, a third standart weapon shows Swap, while the same weapon with
            // one held shows Hand.
            const bool swap = manager && manager->WeaponTypeIsStandart(pickup.weaponType) &&
                              manager->weaponsCount() >= manager->maxWeapons;
            mode = swap ? EPointMode::Swap : EPointMode::Hand;
        }
        break;
    case Pickup::EType::Ammo: mode = backpackFull() ? EPointMode::Cancel : EPointMode::Ammo; break;
    }
    // UseItem reads this too, so a Cancel hint also refuses the use itself.
    m_CrossPointMode = mode;
    if (hud)
        hud->crosshair().SetPointSprite(mode);
}

void PlayerCamera::UseItem() {
    const PlayerCharacter* p = m_Player.Get();
    if (m_InputUse || m_CrossPointMode == EPointMode::Cancel || !p || !p->isAlive())
        return;
    if (FirstPersonWeaponSway* sway = m_CurrentFPWeapSway.Get()) {
        if (sway->ironsightZooming() || sway->isChanging() || sway->isPlaying())
            return;
        // While zoomed, the press only lowers the sights and leaves no request, so taking the item
        // needs another press.
        if (sway->ironsightZoomed()) {
            sway->IronsightUnzoom();
            return;
        }
    }
    // Carried out as soon as the aim rests on a pickup; pending until then.
    m_InputUse = true;
}

void PlayerCamera::Shake(float duration, float intensity) {
    if (m_IsShaking)
        return;
    m_IsShaking = true;
    // Ends a running kick, which does not raise the flag tested above. If a kick later cuts this
    // shake short, the flag stays up until the kick's routine reaches its end and lowers it.
    StopRoutine(ShakeRoutine);
    m_ShakeStrength = intensity * 250.0f;
    StartRoutine(StartShake(duration, m_ShakeStrength), ShakeRoutine);
}

void PlayerCamera::ShakeOneShot(float intensity) {
    // Neither tests nor sets isShaking: a kick cuts a long shake short.
    StopRoutine(ShakeRoutine);
    m_ShakeStrength = intensity * 50.0f;
    StartRoutine(StartShake(0.1f, m_ShakeStrength), ShakeRoutine);
}

fen::Routine PlayerCamera::StartShake(float duration, float intensity) {
    fen::Transform& camera = getTransform();
    const glm::vec3 p0 = camera.localPosition();
    const glm::quat r0 = camera.localRotation();
    float elapsed = 0.0f;
    while (elapsed < duration) {
        // 0 over the first three quarters, rising to 1 at the end.
        const float fade = fen::Math::Clamp01(elapsed / duration * 4.0f - 3.0f);
        // With a duration of 2 and 1.75 elapsed, 0.875 * 4 - 3 gives a fade of 0.5, so the random
        // swing is halved.
        const float a = (1.0f - fade) * fen::Random::Range(-intensity, intensity);
        // For a = 10 the turn is -1.5 about x and 17.5 about z, and the offset below is at most
        // 0.35 long.
        const glm::quat rotationTarget = r0 * fen::Rot::Euler(a * -0.15f, 0.0f, a * 1.75f);
        const glm::vec3 positionTarget = p0 + fen::Random::InsideUnitSphere() * a * 0.035f;
        // At 60 frames a second t is about 0.033, so each frame covers only a thirtieth of the way
        // to its random target.
        const float t = fen::Time::smoothDeltaTime() * 2.0f;
        camera.localPosition(fen::Vec::Slerp(camera.localPosition(), positionTarget, t));
        camera.localRotation(fen::Rot::Slerp(camera.localRotation(), rotationTarget, t));
        co_await fen::NextFrame{};
        elapsed += fen::Time::deltaTime();
    }
    // Not put back: the next frame's look sets the camera again.
    m_IsShaking = false;
    // The blending pulled the camera towards the rotation held at the start, so a death tilt set
    // meanwhile is applied again.
    const PlayerCharacter* p = m_Player.Get();
    if (p && !p->isAlive())
        PlayerDie();
}

void PlayerCamera::PlayerDie() { getTransform().localEulerAngles(glm::vec3(0.0f, 0.0f, 64.0f)); }

} // namespace Korvane
