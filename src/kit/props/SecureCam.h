#pragma once
// A sentry prop: a camera body on a mount that idles in its scanning animation, turns
// toward the player who comes near, and fires its mounted weapon while the player is
// close to its aim. It can be blown up (a particle burst, then it stays inert) and is
// brought back by the respawner.
#include "kit/damage/fwd.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace fen {
template <class T> class TypeBuilder;
class Animation;
class Transform;
} // namespace fen

namespace Korvane {

class WeaponBase;

class SecureCam : public fen::Behaviour {
public:
    // The player is watched below this distance.
    static constexpr float WatchRange = 10.0f;
    // The weapon fires while the player is less than this many degrees off the aim.
    static constexpr float FireAngle = 15.0f;
    static constexpr float TurnRate = 2.0f;
    // The body's pose when it goes back to scanning.
    static constexpr float IdlePitch = 32.0f;

    bool alive = true;

    static void Reflect(fen::TypeBuilder<SecureCam>& t);

    void OnStart() override;
    void OnFrame() override;

    void ExplodeCam();
    void OnRespawn();

    fen::Transform* body() const;
    WeaponBase* weapon() const;

private:
    // The player object by its tag, looked up again while it is missing (reported once).
    bool FindPlayer();

    fen::Handle<fen::Transform> m_Body;
    fen::Handle<fen::Transform> m_PlayerTransform;
    fen::Handle<WeaponBase> m_Weapon;
    fen::Handle<fen::Animation> m_Animation;
    fen::Handle<PlayerCharacter> m_Player;
    bool m_ReportedPlayer = false;
    bool m_ReportedParticles = false;
};

} // namespace Korvane
