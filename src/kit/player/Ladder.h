#pragma once
// A climbable volume: its collider is a trigger, its up axis the climbing direction.
// The climbing player hands over its audio source for the ladder's step sounds.
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Resources.h"

#include <vector>

namespace fen {
template <class T> class TypeBuilder;
class AudioSource;
} // namespace fen

namespace Korvane {

class Ladder : public fen::Component {
public:
    std::vector<fen::AssetRef<fen::AudioClip>> footstepSounds;

    static void Reflect(fen::TypeBuilder<Ladder>& t);

    fen::Transform& m_Transform() const { return transform(); }
    fen::AudioClip* lastClip() const { return m_LastClip; }

    void OnCreate() override;
    void AssignAudioSource(fen::AudioSource* audioSource);
    void PlayLadderFootstepSound();

private:
    fen::Handle<fen::AudioSource> m_Audio;
    // Compared only, never called through.
    fen::AudioClip* m_LastClip = nullptr;
};

} // namespace Korvane
