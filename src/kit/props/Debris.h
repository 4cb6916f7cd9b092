#pragma once
// A group of loose pieces (what a broken crate or bottle leaves): each time it becomes
// active it moves into the level cache, plays its crash sound, throws every loose piece
// outward with a randomised explosion impulse, and after its lifetime lets the pieces
// fall through the world and goes away.
#include "platform/audio/AudioClip.h"
#include "platform/core/AssetRef.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

#include <vector>

namespace fen {
template <class T> class TypeBuilder;
class Collider;
class GameObject;
} // namespace fen

namespace Korvane {

class Debris : public fen::Behaviour {
public:
    // Seconds of game time the pieces stay solid.
    float lifetime = 7.0f;
    float radius = 4.0f;
    float force = 2.0f;
    // Divided by 15 before use.
    float upwards = 5.0f;
    fen::AssetRef<fen::AudioClip> crashSound;

    // After the colliders go off, the pieces fall this long before the object goes.
    static constexpr float FallTime = 0.75f;

    static void Reflect(fen::TypeBuilder<Debris>& t);

    // The explosion strength a piece of that mass gets: force * 1.75 / max(mass, 1).
    static float ImpulseStrength(float force, float mass);

    void OnEnable() override;
    void OnDisable() override;
    void OnPhysicsStep() override;

    // The pieces have not been thrown yet since the last enable.
    bool throwPending() const { return m_ThrowPending; }

    fen::Routine RemoveDebris(std::vector<fen::Handle<fen::Collider>> colliders);

private:
    void ThrowPieces();
    bool SwitchedOn(const fen::GameObject& piece) const;

    std::vector<fen::Handle<fen::Collider>> m_Pieces;
    bool m_ThrowPending = false;
};

} // namespace Korvane
