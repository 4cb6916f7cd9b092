#pragma once
// A duck: flies, swims or walks from waypoint to waypoint of a random path of the
// area, turning smoothly toward the next one, with the animation the path asks for.
// Its Health's damage and death events are bound to the hit and death handlers.
#include "platform/audio/AudioClip.h"
#include "platform/core/AssetRef.h"
#include "platform/core/Component.h"

#include <vector>

namespace fen {
template <class T> class TypeBuilder;
class Animator;
class ParticleSystem;
} // namespace fen
class editFollowPath;

class MoveOnPointScript : public fen::Behaviour {
public:
    fen::Handle<editFollowPath> pathToFollow;
    int currentWayPointID = 0;
    float speed = 0.0f;
    float reachDistance = 1.0f;
    float rotationSpeed = 5.0f;
    fen::TemplateRef particals;
    fen::AssetRef<fen::AudioClip> duckDeat;
    fen::Handle<fen::Animator> myAnimator;
    int flyingAnimationHash = 0;
    int swimingAnimationHash = 0;
    int landingAnimationHash = 0;

    void OnStart() override;
    void OnFrame() override;

    void OnDuckGotHit();
    void OnDuckDeath();

    static void Reflect(fen::TypeBuilder<MoveOnPointScript>& t);

private:
    static editFollowPath* DrawPath();
    void RemoveWhenOver(fen::GameObject& effect);
    std::vector<fen::ParticleSystem*> m_EffectSystems; // scratch, only within RemoveWhenOver
};
