#pragma once
// The software mixer: emitters (one per audio source, carrying its volume, pitch, position and
// output group) play voices (a clip, a read position, a loop flag) into a stereo float buffer.
// The device thread calls Mix; every other call comes from the main thread. One mutex guards all.
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixerGroup.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <mutex>
#include <vector>

namespace fen {

// Generation-checked references into the mixer's pools; a stale id reads as stopped.
struct EmitterId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
};
struct VoiceId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
};

struct EmitterParams {
    float volume = 1.0f;
    // Playback rate factor; 0 holds the sound still, values are clamped to 0..3.
    float pitch = 1.0f;
    // 0 = plain stereo at full level, 1 = attenuated and panned by the position.
    float spatialBlend = 0.0f;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    bool mute = false;
    glm::vec3 position{0.0f};
    // No group: the sound goes straight to the listener, untouched by the mixer asset.
    AudioMixerGroupPtr group;
};

class SoftwareMixer {
public:
    explicit SoftwareMixer(int sampleRate = 48000, int maxVoices = 128);

    int sampleRate() const;
    void SetSampleRate(int sampleRate);

    // An emitter marked autoRelease goes away by itself once it has no voices left
    // (after at least one voice played), at the next Collect.
    EmitterId CreateEmitter(bool autoRelease = false);
    // Stops its voices and frees it.
    void ReleaseEmitter(EmitterId id);
    bool IsAlive(EmitterId id) const;
    void SetEmitter(EmitterId id, const EmitterParams& params);
    void SetEmitterPosition(EmitterId id, const glm::vec3& position);

    // Starts a voice on the emitter; the result is empty when the clip is null or empty,
    // the emitter is stale or every voice is busy (reported once).
    VoiceId Play(EmitterId emitter, AudioClipPtr clip, bool loop = false, float volumeScale = 1.0f);
    void Stop(VoiceId id);
    void StopAll(EmitterId emitter);
    void SetPaused(VoiceId id, bool paused);
    void SetLoop(VoiceId id, bool loop);
    // Running or paused, not yet at its end.
    bool IsActive(VoiceId id) const;
    bool IsPaused(VoiceId id) const;
    // Read position in seconds of the clip (at pitch 1).
    float Time(VoiceId id) const;
    void SetTime(VoiceId id, float seconds);
    int ActiveVoices() const;
    int ActiveVoices(EmitterId emitter) const;

    void SetListener(const glm::vec3& position, const glm::quat& rotation);
    // Global listener volume 0..1 (scales everything).
    void SetListenerVolume(float volume);
    float listenerVolume() const;

    // Mixes the next frames into out (interleaved stereo, 2 * frames floats, overwritten).
    void Mix(float* out, int frames);
    // Main-thread housekeeping: drops clips of finished voices and frees auto-release emitters.
    void Collect();

    // Left and right gains a sound at this emitter would get now (tests and debug views).
    void EmitterGains(EmitterId id, float& left, float& right) const;

private:
    struct Emitter {
        EmitterParams params;
        std::uint32_t generation = 1;
        bool used = false;
        bool autoRelease = false;
        bool played = false;
    };
    enum class EVoiceState : std::uint8_t { Free, Playing, Finished };
    struct Voice {
        AudioClipPtr clip;
        double position = 0.0;
        float volumeScale = 1.0f;
        float lastLeft = 0.0f;
        float lastRight = 0.0f;
        std::uint32_t emitter = 0;
        std::uint32_t generation = 1;
        EVoiceState state = EVoiceState::Free;
        bool loop = false;
        bool paused = false;
        bool fresh = true;
    };

    Emitter* FindEmitter(EmitterId id);
    const Emitter* FindEmitter(EmitterId id) const;
    Voice* FindVoice(VoiceId id);
    const Voice* FindVoice(VoiceId id) const;
    // Each bumps the generation, so ids handed out before read as stale.
    static void FreeVoice(Voice& voice);
    void FreeVoicesOf(std::uint32_t emitter);
    void FreeEmitter(std::uint32_t index);
    void Gains(const EmitterParams& p, float& left, float& right) const;
    void MixVoice(Voice& voice, const Emitter& emitter, float* out, int frames);

    mutable std::mutex m_Mutex;
    int m_SampleRate;
    std::vector<Emitter> m_Emitters;
    std::vector<std::uint32_t> m_FreeEmitters;
    std::vector<Voice> m_Voices;
    glm::vec3 m_ListenerPosition{0.0f};
    glm::quat m_ListenerRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float m_ListenerVolume = 1.0f;
    bool m_ReportedFull = false;
};

} // namespace fen
