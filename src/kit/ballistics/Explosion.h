#pragma once
// An explosion template's component: once, it damages every collider in reach that it can
// see, less with distance, pushes loose bodies away, spawns its fragments, plays a sound
// and its particles, then removes itself.
#include "kit/damage/fwd.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Template.h"

#include <cstdint>
#include <vector>

namespace fen {
template <class T> class TypeBuilder;
}

namespace Korvane {

class Explosion : public fen::Behaviour {
public:
    std::uint32_t hitMask = 1u;
    float damage = 50.0f;
    float radius = 7.0f;
    float force = 100.0f;
    float upwardsModifier = 0.28f;
    fen::TemplateRef fragments;
    std::vector<fen::AssetRef<fen::AudioClip>> explosionSounds;
    fen::Handle<Character> owner;
    bool exploded = false;

    static void Reflect(fen::TypeBuilder<Explosion>& t);

    void SetOwner(Character* who);
    void SetHitMask(std::uint32_t mask) { hitMask = mask; }
    void SetOwnerAndHitMask(Character* who, std::uint32_t mask);

    void StartExplode();
    void StartExplode(Character* who);
    void StartExplode(float delay);
    void StartExplode(float delay, Character* who);

    // The share of the full damage and push at that distance: 1 at the centre, 0 at the radius.
    static float Falloff(float distance, float radius);

    void OnCreate() override;
    void OnFrame() override;

    fen::Routine ExplodeAfter(float delay, fen::Handle<Character> who);

private:
    void Explode(Character* who);
};

} // namespace Korvane
