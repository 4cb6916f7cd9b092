/*
 * Turns a component's fields and calls into operations on the engine's shared mixer. Mixer() finds
 * the audio system on first use and obtains an emitter; Play and PlayOneShot push Params() to it
 * before starting a voice. m_Main remembers just the clip's voice, so pausing, seeking and
 * isPlaying act on that one, while Stop reaches the whole emitter.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"

namespace fen {

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance)
        .Field("outputAudioMixerGroup", &AudioSource::outputAudioMixerGroup)
        .Field("mute", &AudioSource::mute);
    t.Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause);
}

// Registers with the audio system once, because m_System is then kept. The emitter is checked on
// each call, so an empty or stale id is replaced by a new one.
SoftwareMixer* AudioSource::Mixer() {
    if (!m_System) {
        // A staged source has no engine and plays nothing.
        Engine* engine = gameObject().engine();
        if (!engine)
            return nullptr;
        m_System = &AudioSystem::Install(*engine);
        m_System->AddSource(this);
    }
    SoftwareMixer& mixer = m_System->mixer();
    if (!mixer.IsAlive(m_Emitter))
        m_Emitter = mixer.CreateEmitter();
    return &mixer;
}

EmitterParams AudioSource::Params() const {
    EmitterParams p;
    p.volume = volume;
    p.pitch = pitch;
    p.spatialBlend = spatialBlend;
    p.minDistance = minDistance;
    p.maxDistance = maxDistance;
    p.mute = mute;
    p.position = transform().position();
    p.group = outputAudioMixerGroup.asset;
    return p;
}

void AudioSource::Play() {
    SoftwareMixer* mixer = Mixer();
    if (!mixer)
        return;
    // Stopping comes before the clip check: Play with no clip still ends the previous one.
    mixer->Stop(m_Main);
    m_Main = {};
    if (!clip)
        return;
    mixer->SetEmitter(m_Emitter, Params());
    m_Main = mixer->Play(m_Emitter, clip.asset, loop);
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    if (!oneShot)
        return;
    SoftwareMixer* mixer = Mixer();
    if (!mixer)
        return;
    // The new parameters also reach voices already running on this emitter. The one-shot's id is
    // dropped, so it can be ended through StopAll but not paused.
    mixer->SetEmitter(m_Emitter, Params());
    mixer->Play(m_Emitter, oneShot, false, volumeScale);
}

void AudioSource::Stop() {
    if (m_System)
        m_System->mixer().StopAll(m_Emitter);
    m_Main = {};
}

void AudioSource::Pause() {
    if (m_System)
        m_System->mixer().SetPaused(m_Main, true);
}

void AudioSource::UnPause() {
    if (m_System)
        m_System->mixer().SetPaused(m_Main, false);
}

bool AudioSource::isPlaying() const {
    // A paused voice still counts as active in the mixer, hence the second test.
    return m_System && m_System->mixer().IsActive(m_Main) && !m_System->mixer().IsPaused(m_Main);
}

float AudioSource::time() const { return m_System ? m_System->mixer().Time(m_Main) : 0.0f; }

void AudioSource::time(float seconds) {
    if (m_System)
        m_System->mixer().SetTime(m_Main, seconds);
}

int AudioSource::activeVoices() const { return m_System ? m_System->mixer().ActiveVoices(m_Emitter) : 0; }

void AudioSource::SetClip(AudioClipPtr newClip) {
    // The name is read before the move empties newClip. A voice already running holds its own clip
    // pointer and plays on; the new clip is heard from the next Play.
    clip.name = newClip ? newClip->name() : std::string();
    clip.asset = std::const_pointer_cast<AudioClip>(std::move(newClip));
}

void AudioSource::SetOutput(AudioMixerGroupPtr group) {
    outputAudioMixerGroup.name = group ? group->name() : std::string();
    outputAudioMixerGroup.asset = std::move(group);
}

void AudioSource::PlayClipAtPoint(const AudioClipPtr& clip, const glm::vec3& position, float volume) {
    Engine* engine = Engine::Current();
    if (!clip || !engine)
        return;
    SoftwareMixer& mixer = AudioSystem::Install(*engine).mixer();
    const EmitterId point = mixer.CreateEmitter(true);
    EmitterParams p;
    p.volume = volume;
    p.spatialBlend = 1.0f;
    p.position = position;
    mixer.SetEmitter(point, p);
    // Collect frees an auto-release emitter only after it has played, so a failed start must
    // release it here or it would stay forever.
    if (!mixer.Play(point, clip))
        mixer.ReleaseEmitter(point);
}

void AudioSource::OnCreate() {
    // Called even when nothing plays on awake, so that the source is registered for the per-frame
    // Sync.
    Mixer();
    if (playOnAwake && clip)
        Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnRenew(const Component&) { Stop(); }

void AudioSource::OnDestroy() {
    if (m_System)
        m_System->mixer().ReleaseEmitter(m_Emitter);
    m_Emitter = {};
    m_Main = {};
}

void AudioSource::Sync() {
    if (!m_System || !m_Emitter)
        return;
    SoftwareMixer& mixer = m_System->mixer();
    mixer.SetEmitter(m_Emitter, Params());
    // Looping belongs to the voice, not to EmitterParams, so it is pushed separately; one-shots
    // stay unlooped.
    if (m_Main)
        mixer.SetLoop(m_Main, loop);
}

} // namespace fen
