/*
 * Resamples, pans and sums clips into a stereo buffer, using a fixed pool of voices and a growing
 * pool of emitters. Play turns a slot to Playing, Mix marks it Finished at the clip's end, and
 * Collect frees it unless Play reuses it first. Voices refer to their emitter by bare index, so an
 * emitter's voices must be gone before its slot is reused. Public methods lock m_Mutex; the
 * private helpers expect it held and must not call public ones, as the mutex is not recursive.
 */
#include "platform/audio/SoftwareMixer.h"

#include "platform/base/Log.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace fen {

namespace {

// Skips 0 on wrap-around, since generation 0 marks an empty id: 4294967295 is followed by 1.
std::uint32_t NextGeneration(std::uint32_t g) { return g + 1 == 0 ? 1 : g + 1; }

} // namespace

// The voice pool gets its final size here, at least one, so mixing never meets a reallocation of
// it.
SoftwareMixer::SoftwareMixer(int sampleRate, int maxVoices)
    : m_SampleRate(sampleRate > 0 ? sampleRate : 48000), m_Voices(static_cast<std::size_t>(std::max(1, maxVoices))) {}

int SoftwareMixer::sampleRate() const {
    std::lock_guard lock(m_Mutex);
    return m_SampleRate;
}

void SoftwareMixer::SetSampleRate(int sampleRate) {
    std::lock_guard lock(m_Mutex);
    if (sampleRate > 0)
        m_SampleRate = sampleRate;
}

EmitterId SoftwareMixer::CreateEmitter(bool autoRelease) {
    std::lock_guard lock(m_Mutex);
    std::uint32_t index;
    if (!m_FreeEmitters.empty()) {
        index = m_FreeEmitters.back();
        m_FreeEmitters.pop_back();
    } else {
        index = static_cast<std::uint32_t>(m_Emitters.size());
        m_Emitters.emplace_back();
        // The free list never holds more than there are emitters: its room grows with theirs,
        // so a release never allocates.
        if (m_FreeEmitters.capacity() < m_Emitters.capacity())
            m_FreeEmitters.reserve(m_Emitters.capacity());
    }
    // Taken only after the pool may have grown, which would invalidate an earlier reference. The
    // generation needs no change: FreeEmitter already advanced it.
    Emitter& e = m_Emitters[index];
    e.used = true;
    e.autoRelease = autoRelease;
    e.played = false;
    e.params = EmitterParams{};
    return EmitterId{index, e.generation};
}

void SoftwareMixer::ReleaseEmitter(EmitterId id) {
    std::lock_guard lock(m_Mutex);
    if (!FindEmitter(id))
        return;
    // Voices go first; one left playing would take on the parameters of the slot's next owner.
    FreeVoicesOf(id.index);
    FreeEmitter(id.index);
}

bool SoftwareMixer::IsAlive(EmitterId id) const {
    std::lock_guard lock(m_Mutex);
    return FindEmitter(id) != nullptr;
}

void SoftwareMixer::SetEmitter(EmitterId id, const EmitterParams& params) {
    std::lock_guard lock(m_Mutex);
    if (Emitter* e = FindEmitter(id))
        e->params = params;
}

void SoftwareMixer::SetEmitterPosition(EmitterId id, const glm::vec3& position) {
    std::lock_guard lock(m_Mutex);
    if (Emitter* e = FindEmitter(id))
        e->params.position = position;
}

VoiceId SoftwareMixer::Play(EmitterId emitter, AudioClipPtr clip, bool loop, float volumeScale) {
    // Refusing empty clips also keeps MixVoice from wrapping a position by a length of zero.
    if (!clip || clip->samples() == 0)
        return {};
    std::lock_guard lock(m_Mutex);
    Emitter* e = FindEmitter(emitter);
    if (!e)
        return {};
    for (std::uint32_t i = 0; i < m_Voices.size(); ++i) {
        Voice& v = m_Voices[i];
        if (v.state == EVoiceState::Playing)
            continue;
        // A finished voice still answers to its old id, so reuse must advance the generation. A
        // free slot had this done by FreeVoice.
        if (v.state == EVoiceState::Finished)
            v.generation = NextGeneration(v.generation);
        v.clip = std::move(clip);
        v.position = 0.0;
        // Negative scales become 0; there is no upper limit, so 2 doubles the level.
        v.volumeScale = std::max(0.0f, volumeScale);
        v.emitter = emitter.index;
        v.state = EVoiceState::Playing;
        v.loop = loop;
        v.paused = false;
        v.fresh = true;
        e->played = true;
        return VoiceId{i, v.generation};
    }
    // The flag is never reset, so a mixer warns once in its life. The clip is still valid here,
    // being moved only when a slot is found.
    if (!m_ReportedFull) {
        m_ReportedFull = true;
        Log::Warning("audio: all " + std::to_string(m_Voices.size()) + " voices are busy, sound '" + clip->name() +
                     "' dropped");
    }
    return {};
}

void SoftwareMixer::Stop(VoiceId id) {
    std::lock_guard lock(m_Mutex);
    if (Voice* v = FindVoice(id))
        FreeVoice(*v);
}

void SoftwareMixer::StopAll(EmitterId emitter) {
    std::lock_guard lock(m_Mutex);
    if (FindEmitter(emitter))
        FreeVoicesOf(emitter.index);
}

void SoftwareMixer::SetPaused(VoiceId id, bool paused) {
    std::lock_guard lock(m_Mutex);
    if (Voice* v = FindVoice(id))
        v->paused = paused;
}

void SoftwareMixer::SetLoop(VoiceId id, bool loop) {
    std::lock_guard lock(m_Mutex);
    if (Voice* v = FindVoice(id))
        v->loop = loop;
}

bool SoftwareMixer::IsActive(VoiceId id) const {
    std::lock_guard lock(m_Mutex);
    const Voice* v = FindVoice(id);
    // FindVoice also returns finished voices, so the state has to be tested.
    return v && v->state == EVoiceState::Playing;
}

bool SoftwareMixer::IsPaused(VoiceId id) const {
    std::lock_guard lock(m_Mutex);
    const Voice* v = FindVoice(id);
    return v && v->state == EVoiceState::Playing && v->paused;
}

float SoftwareMixer::Time(VoiceId id) const {
    std::lock_guard lock(m_Mutex);
    const Voice* v = FindVoice(id);
    if (!v || v->state != EVoiceState::Playing)
        return 0.0f;
    // Frames over the clip's own rate: frame 22050 of a 44100 Hz clip reads 0.5 s.
    return static_cast<float>(v->position / v->clip->frequency());
}

void SoftwareMixer::SetTime(VoiceId id, float seconds) {
    std::lock_guard lock(m_Mutex);
    Voice* v = FindVoice(id);
    if (!v || v->state != EVoiceState::Playing)
        return;
    const double frames = static_cast<double>(std::max(0.0f, seconds)) * v->clip->frequency();
    // Seeking past the end lands exactly on it; the next block mixed at a pitch above 0 then
    // finishes the voice, or wraps it to the start when looping.
    v->position = std::min(frames, static_cast<double>(v->clip->samples()));
}

int SoftwareMixer::ActiveVoices() const {
    std::lock_guard lock(m_Mutex);
    return static_cast<int>(std::count_if(m_Voices.begin(), m_Voices.end(),
                                          [](const Voice& v) { return v.state == EVoiceState::Playing; }));
}

int SoftwareMixer::ActiveVoices(EmitterId emitter) const {
    std::lock_guard lock(m_Mutex);
    // Voices store only the index, so without this check a stale id would count the voices of the
    // slot's new owner.
    if (!FindEmitter(emitter))
        return 0;
    return static_cast<int>(std::count_if(m_Voices.begin(), m_Voices.end(), [&](const Voice& v) {
        return v.state == EVoiceState::Playing && v.emitter == emitter.index;
    }));
}

void SoftwareMixer::SetListener(const glm::vec3& position, const glm::quat& rotation) {
    std::lock_guard lock(m_Mutex);
    m_ListenerPosition = position;
    m_ListenerRotation = rotation;
}

void SoftwareMixer::SetListenerVolume(float volume) {
    std::lock_guard lock(m_Mutex);
    m_ListenerVolume = std::clamp(volume, 0.0f, 1.0f);
}

float SoftwareMixer::listenerVolume() const {
    std::lock_guard lock(m_Mutex);
    return m_ListenerVolume;
}

void SoftwareMixer::Mix(float* out, int frames) {
    if (frames <= 0)
        return;
    // MixVoice adds to the buffer, so it must start at zero.
    std::fill(out, out + static_cast<std::size_t>(frames) * 2, 0.0f);
    {
        std::lock_guard lock(m_Mutex);
        for (Voice& v : m_Voices) {
            // Finished voices are skipped but keep their clip, leaving its release to the main
            // thread.
            if (v.state != EVoiceState::Playing || v.paused)
                continue;
            MixVoice(v, m_Emitters[v.emitter], out, frames);
        }
    }
    // Clamped after summing, so loud voices can still cancel out: 0.8 + 0.8 - 0.7 gives 0.9, not
    // 0.3.
    for (int i = 0; i < frames * 2; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void SoftwareMixer::MixVoice(Voice& voice, const Emitter& emitter, float* out, int frames) {
    const AudioClip& clip = *voice.clip;
    float targetLeft = 0.0f;
    float targetRight = 0.0f;
    Gains(emitter.params, targetLeft, targetRight);
    targetLeft *= voice.volumeScale;
    targetRight *= voice.volumeScale;
    // A new voice starts at its target level instead of gliding from gains left by the slot's
    // previous sound.
    if (voice.fresh) {
        voice.lastLeft = targetLeft;
        voice.lastRight = targetRight;
        voice.fresh = false;
    }
    // Clip frames advanced per output frame: a 24000 Hz clip at pitch 2 on a 48000 Hz output steps
    // by 1.
    const double step =
        static_cast<double>(std::clamp(emitter.params.pitch, 0.0f, 3.0f)) * clip.frequency() / m_SampleRate;
    // At pitch 0 the voice adds nothing and keeps its position, so it cannot finish. Storing the
    // gains lets it resume at the current level.
    if (step <= 0.0) {
        voice.lastLeft = targetLeft;
        voice.lastRight = targetRight;
        return;
    }
    const int count = clip.samples();
    const int channels = clip.channels();
    const double end = static_cast<double>(count);
    // Gains glide to their new values over the block so volume and pan changes do not click.
    float gl = voice.lastLeft;
    float gr = voice.lastRight;
    const float dl = (targetLeft - gl) / static_cast<float>(frames);
    const float dr = (targetRight - gr) / static_cast<float>(frames);
    double pos = voice.position;
    for (int i = 0; i < frames; ++i) {
        if (pos >= end) {
            if (!voice.loop)
                break;
            // fmod rather than one subtraction, because a step can be longer than a very short
            // clip.
            pos = std::fmod(pos, end);
        }
        const int i0 = static_cast<int>(pos);
        const float frac = static_cast<float>(pos - i0);
        // The neighbour for interpolation: position 10.25 takes three quarters of frame 10 and one
        // quarter of frame 11. After the last frame a loop blends into frame 0, while other voices
        // repeat the last frame.
        const int i1 = i0 + 1 < count ? i0 + 1 : (voice.loop ? 0 : i0);
        const float* a = clip.data() + static_cast<std::size_t>(i0) * channels;
        const float* b = clip.data() + static_cast<std::size_t>(i1) * channels;
        const float left = a[0] + (b[0] - a[0]) * frac;
        const float right = channels == 2 ? a[1] + (b[1] - a[1]) * frac : left;
        gl += dl;
        gr += dr;
        out[2 * i] += left * gl;
        out[2 * i + 1] += right * gr;
        pos += step;
    }
    voice.position = pos;
    voice.lastLeft = targetLeft;
    voice.lastRight = targetRight;
    // Settles an end reached on the block's last step, so a finished voice stops counting as
    // active at once. A loop keeps its fraction: 1000.5 in a 1000-frame clip becomes 0.5.
    if (pos >= end) {
        if (voice.loop)
            voice.position = std::fmod(pos, end);
        else
            voice.state = EVoiceState::Finished;
    }
}

void SoftwareMixer::Gains(const EmitterParams& p, float& left, float& right) const {
    float level = std::clamp(p.volume, 0.0f, 1.0f) * m_ListenerVolume;
    if (p.group)
        level *= p.group->gain();
    if (p.mute)
        level = 0.0f;
    const float blend = std::clamp(p.spatialBlend, 0.0f, 1.0f);
    float left3d = 1.0f;
    float right3d = 1.0f;
    if (blend > 0.0f) {
        const glm::vec3 offset = p.position - m_ListenerPosition;
        const float distance = glm::length(offset);
        const float minDistance = std::max(p.minDistance, 0.0001f);
        // Keeps the range from inverting when maxDistance is below minDistance. With 1 and 500, a
        // distance of 4 gives 0.25, and nothing falls below 0.002.
        const float maxDistance = std::max(p.maxDistance, minDistance);
        // Logarithmic rolloff: the level halves with each doubling of distance past
        // minDistance and stops falling at maxDistance.
        const float attenuation = distance <= minDistance ? 1.0f : minDistance / std::min(distance, maxDistance);
        float pan = 0.0f;
        // At the listener's own position there is no direction, so the sound stays centred and the
        // division by zero is avoided.
        if (distance > 0.00001f) {
            // The conjugate of a unit rotation is its inverse, which turns the offset into the
            // listener's space, where x is the left-right axis.
            const glm::vec3 local = glm::conjugate(m_ListenerRotation) * offset;
            pan = std::clamp(local.x / distance, -1.0f, 1.0f);
        }
        const float halfPi = std::numbers::pi_v<float> * 0.5f;
        // Only the ear away from the sound is lowered: pan 0.5 leaves the right at full and takes
        // the left to about 0.71; pan 1 silences the left.
        left3d = attenuation * (pan > 0.0f ? std::cos(pan * halfPi) : 1.0f);
        right3d = attenuation * (pan < 0.0f ? std::cos(-pan * halfPi) : 1.0f);
    }
    // Blends full level with the 3D gain: a blend of 0.5 and a left3d of 0.2 give 0.6.
    left = level * ((1.0f - blend) + blend * left3d);
    right = level * ((1.0f - blend) + blend * right3d);
}

void SoftwareMixer::Collect() {
    std::lock_guard lock(m_Mutex);
    for (Voice& v : m_Voices)
        if (v.state == EVoiceState::Finished)
            FreeVoice(v);
    for (std::uint32_t i = 0; i < m_Emitters.size(); ++i) {
        const Emitter& e = m_Emitters[i];
        // Testing played spares an emitter that was created but has not started its first voice.
        if (!e.used || !e.autoRelease || !e.played)
            continue;
        // Paused voices are still in the Playing state, so they keep their emitter alive.
        const bool busy = std::any_of(m_Voices.begin(), m_Voices.end(), [&](const Voice& v) {
            return v.state == EVoiceState::Playing && v.emitter == i;
        });
        if (!busy)
            FreeEmitter(i);
    }
}

void SoftwareMixer::FreeVoice(Voice& voice) {
    voice.clip.reset();
    voice.state = EVoiceState::Free;
    voice.generation = NextGeneration(voice.generation);
}

void SoftwareMixer::FreeVoicesOf(std::uint32_t emitter) {
    for (Voice& v : m_Voices)
        if (v.state != EVoiceState::Free && v.emitter == emitter)
            FreeVoice(v);
}

// Call once per life, as both callers ensure by checking used; a second call would list the index
// twice and hand one slot to two owners. Resetting params also drops the group reference.
void SoftwareMixer::FreeEmitter(std::uint32_t index) {
    Emitter& e = m_Emitters[index];
    e.used = false;
    e.params = EmitterParams{};
    e.generation = NextGeneration(e.generation);
    m_FreeEmitters.push_back(index);
}

void SoftwareMixer::EmitterGains(EmitterId id, float& left, float& right) const {
    std::lock_guard lock(m_Mutex);
    // A stale id yields silence. The result leaves out each voice's own volumeScale.
    left = right = 0.0f;
    if (const Emitter* e = FindEmitter(id))
        Gains(e->params, left, right);
}

// The pointer holds only under the current lock, since CreateEmitter can move the pool.
SoftwareMixer::Emitter* SoftwareMixer::FindEmitter(EmitterId id) {
    if (!id || id.index >= m_Emitters.size())
        return nullptr;
    Emitter& e = m_Emitters[id.index];
    return e.used && e.generation == id.generation ? &e : nullptr;
}

const SoftwareMixer::Emitter* SoftwareMixer::FindEmitter(EmitterId id) const {
    return const_cast<SoftwareMixer*>(this)->FindEmitter(id);
}

SoftwareMixer::Voice* SoftwareMixer::FindVoice(VoiceId id) {
    if (!id || id.index >= m_Voices.size())
        return nullptr;
    Voice& v = m_Voices[id.index];
    // Finished voices are still found until collected or reused.
    return v.state != EVoiceState::Free && v.generation == id.generation ? &v : nullptr;
}

const SoftwareMixer::Voice* SoftwareMixer::FindVoice(VoiceId id) const {
    return const_cast<SoftwareMixer*>(this)->FindVoice(id);
}

} // namespace fen
