/*
 * Turns a camera body toward a living player in range and fires its weapon, until the camera is
 * blown up. OnStart collects handles to the parts, and OnFrame chooses between scanning and
 * following. The animation's enabled flag doubles as the record of which of the two is on.
 * ExplodeCam and OnRespawn flip alive, which gates OnFrame.
 */
#include "kit/props/SecureCam.h"

#include "kit/damage/PlayerCharacter.h"
#include "kit/props/PropsReport.h"
#include "kit/utils/TagsManager.h"
#include "kit/weapons/WeaponBase.h"
#include "platform/anim/Animation.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Rotation.h"
#include "platform/math/Vector.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"

#include <glm/geometric.hpp>

namespace Korvane {

// The two methods are registered so that they can be called by name; a sender has to use these
// exact strings.
void SecureCam::Reflect(fen::TypeBuilder<SecureCam>& t) {
    t.Field("alive", &SecureCam::alive)
        .Method("ExplodeCam", &SecureCam::ExplodeCam)
        .Method("OnRespawn", &SecureCam::OnRespawn);
}

fen::Transform* SecureCam::body() const { return m_Body.Get(); }

WeaponBase* SecureCam::weapon() const { return m_Weapon.Get(); }

void SecureCam::OnStart() {
    // Makes the report now, so the "props" section and the "range" command work before anything
    // has been counted.
    PropsReport::Of(engine());
    // The object that carries the collider is the part that turns. Without one m_Body stays empty
    // and OnFrame does nothing.
    if (auto* collider = GetComponentInChildren<fen::Collider>())
        m_Body = &collider->transform();
    m_Weapon = GetComponentInChildren<WeaponBase>();
    m_Animation = GetComponentInChildren<fen::Animation>();
    // The result can be ignored, as OnFrame asks again while the player is missing.
    FindPlayer();
    if (fen::Animation* animation = m_Animation.Get()) {
        animation->enabled(true);
        animation->playAutomatically = true;
    }
}

bool SecureCam::FindPlayer() {
    if (m_PlayerTransform)
        return true;
    fen::GameObject* playerGo = engine().FindWithTag(TagsManager::PlayerTag);
    if (!playerGo) {
        if (!m_ReportedPlayer) {
            m_ReportedPlayer = true;
            fen::Log::Error("Player is not found for: " + name());
        }
        return false;
    }
    m_PlayerTransform = &playerGo->transform();
    m_Player = playerGo->GetComponent<PlayerCharacter>();
    return true;
}

void SecureCam::OnFrame() {
    if (!alive)
        return;
    fen::Transform* bodyT = m_Body.Get();
    // Without a player there is nothing to watch; without a body nothing turns.
    if (!bodyT || !FindPlayer())
        return;
    fen::Transform* playerT = m_PlayerTransform.Get();
    const PlayerCharacter* player = m_Player.Get();
    fen::Animation* animation = m_Animation.Get();
    // A tagged player without a PlayerCharacter has no life to ask about and counts as alive.
    const bool playerAlive = player ? player->isAlive() : true;
    const glm::vec3 d = playerT ? playerT->position() - bodyT->position() : glm::vec3(0.0f);
    if (playerT && playerAlive && glm::length(d) < WatchRange) {
        if (animation && animation->enabled())
            animation->enabled(false);
        // The step is a share of the turn still left: at 0.02 s a frame it is 2 * 0.02 = 0.04, so
        // the body slows as it nears the player.
        bodyT->rotation(
            fen::Rot::Lerp(bodyT->rotation(), fen::Rot::LookRotation(d), TurnRate * fen::Time::deltaTime()));
        // Measured after this frame's turn, and StartShooting is called again in each frame the
        // player stays within the angle.
        if (fen::Vec::Angle(d, bodyT->forward()) < FireAngle)
            if (WeaponBase* w = m_Weapon.Get())
                w->StartShooting();
        return;
    }
    // Entered once on the way back to scanning, because enabling the animation makes the test
    // false in the next frame.
    if (animation && !animation->enabled()) {
        animation->enabled(true);
        bodyT->localEulerAngles({IdlePitch, 0.0f, 0.0f});
    }
}

void SecureCam::ExplodeCam() {
    if (!alive)
        return;
    // Set before the particles are looked for, so a camera without a burst still goes dead and is
    // counted. A second call returns above and counts nothing.
    alive = false;
    PropsReport::Of(engine()).CameraExploded(name());
    if (fen::Animation* animation = m_Animation.Get())
        animation->enabled(false);
    auto* burst = GetComponentInChildren<fen::ParticleSystem>(true);
    if (!burst) {
        if (!m_ReportedParticles) {
            m_ReportedParticles = true;
            fen::Log::Error("ParticleSystem is not found in: " + name());
        }
        return;
    }
    // The burst's own sub-systems (the smoke after the sparks) go off with it.
    for (fen::ParticleSystem* system : burst->gameObject().GetComponentsInChildren<fen::ParticleSystem>(true)) {
        system->playOnAwake = false;
        system->Stop();
        system->Play();
    }
}

void SecureCam::OnRespawn() {
    // Counts only a real return; a respawn sent to a live camera changes nothing. The animation
    // stays off here, and OnFrame enables it again once the player is not being followed.
    if (!alive)
        PropsReport::Of(engine()).CameraRespawned(name());
    alive = true;
}

} // namespace Korvane
