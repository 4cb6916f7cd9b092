#pragma once
// A sound emitter on a scene object. Play() runs the source's own clip (one at a time);
// PlayOneShot() layers extra sounds that never cut the clip or each other. Stop() ends both.
//
// Rules for inactive objects: disabling the source or deactivating its object stops its
// sounds, but a source on an inactive object can still start one (a duck deactivated by its
// death still plays its hit sound, at its last position). Destroying the source ends them.
// Field changes reach the mixer when a sound starts and once per frame after that.
#include "platform/audio/fwd.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixerGroup.h"
#include "platform/audio/SoftwareMixer.h"
#include "platform/core/Component.h"
#include "platform/core/AssetRef.h"

#include <glm/vec3.hpp>

namespace fen {

template <class T> class TypeBuilder;
class AudioSystem;

class AudioSource : public Behaviour {
public:
    AssetRef<AudioClip> clip;
    float volume = 1.0f;
    // Playback rate; 0 holds the sound still, 0..3.
    float pitch = 1.0f;
    bool loop = false;
    // Play the clip as soon as the source is created.
    bool playOnAwake = true;
    // 0 = plain stereo, 1 = fully positional.
    float spatialBlend = 0.0f;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    // No group: straight to the listener, untouched by the mixer's parameters.
    AssetRef<AudioMixerGroup> outputAudioMixerGroup;
    bool mute = false;

    static void Reflect(TypeBuilder<AudioSource>& t);

    void Play();
    // An absent clip plays nothing.
    void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1.0f);
    void PlayOneShot(const AssetRef<AudioClip>& oneShot, float volumeScale = 1.0f) {
        PlayOneShot(oneShot.asset, volumeScale);
    }
    void Stop();
    void Pause();
    void UnPause();
    // The source's clip is running (not paused, not finished); one-shots do not count.
    bool isPlaying() const;
    // Read position of the clip, in seconds.
    float time() const;
    void time(float seconds);

    void SetClip(AudioClipPtr newClip);
    void SetOutput(AudioMixerGroupPtr group);

    // A fire-and-forget 3D sound at a point, with no scene object.
    static void PlayClipAtPoint(const AudioClipPtr& clip, const glm::vec3& position, float volume = 1.0f);

    void OnCreate() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Keeps its mixer emitter for the next life, with nothing playing.
    void OnRenew(const Component& prototype) override;

    // Pushes the fields and the object's position to the mixer (the audio system, each frame).
    void Sync();
    // Sounds of this source still running, its clip and one-shots together.
    int activeVoices() const;
    EmitterId emitter() const { return m_Emitter; }

private:
    SoftwareMixer* Mixer();
    EmitterParams Params() const;

    AudioSystem* m_System = nullptr;
    EmitterId m_Emitter;
    VoiceId m_Main;
};

} // namespace fen
