#pragma once
// Brings a dead body or a used-up pickup back: after the hand-over delay the object
// disappears for a random time, then returns (at its creation pose or where it is),
// optionally growing back, with a sound and an "OnRespawn" message to its components.
// Objects without a Respawner are simply destroyed after the delay.
#include "kit/damage/ESpawnMode.h"
#include "kit/utils/KVNEvent.h"
#include "platform/audio/fwd.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/AssetRef.h"
#include "platform/core/Routine.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

namespace fen {
template <class T> class TypeBuilder;
class AudioClip;
class GameObject;
class Transform;
} // namespace fen

namespace Korvane {

class Respawner : public fen::Behaviour {
public:
    ESpawnMode spawnMode = ESpawnMode::StartPosition;
    float minRespawnTime = 15.0f;
    float maxRespawnTime = 20.0f;
    // Played where the object returns; none is silent.
    fen::AssetRef<fen::AudioClip> spawnSFX;
    // Grow back from a tenth of the size on return.
    bool smoothScale = false;
    // Fractions of the full size per second.
    float scaleSpeed = 5.0f;
    Events::KVNEvent RespawnStarted;
    Events::KVNEvent RespawnEnded;
    glm::vec3 nativePosition{0.0f};
    glm::quat nativeRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Fraction of the away time gone; 1 when no return is pending.
    float progress = 1.0f;
    // Whole seconds of away time left (nearest, ties to even); 0 when none is pending.
    std::int32_t seconds = 0;

    static void Reflect(fen::TypeBuilder<Respawner>& t);

    void OnCreate() override;

    // Hands a body over: destroyed after delay without a Respawner, respawned with one;
    // never the player.
    static void StartRespawn(fen::GameObject* bodyObj, float delay);
    // The respawn routine, run on the timer object so it goes on while the body is away.
    static fen::Routine StartPawn(Respawner* respawner, fen::GameObject* timerGO, float delay);

private:
    float DrawAwayTime();
    bool GrowthPossible();
    static void Lost(const std::string& bodyName, const fen::Handle<fen::GameObject>& timer);

    // The object's own transform, taken at creation.
    fen::Handle<fen::Transform> m_Transform;
    bool m_ReportedTimes = false;
    bool m_ReportedSpeed = false;
};

} // namespace Korvane
