#pragma once
// A spent cartridge case: thrown out of the firearm tumbling, it clinks and spins again
// when it strikes something hard enough, and after its lifetime drops through the world
// and goes back to its pool.
#include "kit/weapons/IShell.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/AssetRef.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace fen {
template <class T> class TypeBuilder;
class AudioSource;
class Rigidbody;
} // namespace fen

namespace Korvane {

class Shell : public fen::Behaviour, public IShell {
public:
    // Seconds of game time before the case drops through the world.
    float lifetime = 5.0f;
    fen::AssetRef<fen::AudioClip> hitSFX;

    // After the collider goes off, the case falls this long before it goes.
    static constexpr float FallTime = 0.32f;
    // Slower impacts make no sound.
    static constexpr float MinHitSpeed = 0.5f;

    static void Reflect(fen::TypeBuilder<Shell>& t);

    void OnSpawn(const glm::vec3& force) override;
    void OnCollisionEnter(const fen::Collision& collision) override;
    void OnRenew(const fen::Component& prototype) override;

    // A torque of strength t in the case's own axes: a random rotation's Euler angles
    // (degrees) times t, or times -t for half of the draws.
    void AddRandomTorque(float t);
    // Impacts that clinked, for tests and reports.
    int clinks() const { return m_Clinks; }

    fen::Routine RemoveShell();

private:
    fen::Handle<fen::AudioSource> m_Audio;
    fen::Handle<fen::Rigidbody> m_Rigidbody;
    bool m_ReportedAudio = false;
    int m_Clinks = 0;
};

} // namespace Korvane
