/*
 * Plays jump, landing and footstep clips through one audio source, chosen by the surface a raycast
 * hit. Each play method first calls GetSurfaceByHit, which refreshes the source's output and
 * pitch, records the surface name and returns the clip set. The method then plays from that set
 * and records the clip. Footsteps go through PlayWithoutRepeat, which reorders the set's own list
 * to remember what sounded last.
 */
#include "kit/player/FootstepSFXManager.h"

#include "kit/ballistics/RaycastHitExtensions.h"
#include "kit/utils/GameSettings.h"
#include "kit/utils/KVNAudio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/math/Random.h"
#include "platform/physics/Physics.h"

#include <utility>

namespace Korvane {

void FootstepSFXManager::SurfaceData::Reflect(fen::TypeBuilder<SurfaceData>& t) {
    t.Field("name", &SurfaceData::name)
        .Field("jumpingSFX", &SurfaceData::jumpingSFX)
        .Field("landingSFX", &SurfaceData::landingSFX)
        .Field("footstepSounds", &SurfaceData::footstepSounds);
}

void FootstepSFXManager::Reflect(fen::TypeBuilder<FootstepSFXManager>& t) {
    t.Field("generic", &FootstepSFXManager::generic).Field("surfaces", &FootstepSFXManager::surfaces);
}

fen::AudioSource* FootstepSFXManager::audio() const { return m_Audio.Get(); }

void FootstepSFXManager::OnCreate() {
    m_Audio = GetComponent<fen::AudioSource>();
    Utils::KVNAudio::SetupForSFX(m_Audio.Get());
}

FootstepSFXManager::SurfaceData& FootstepSFXManager::GetSurfaceByHit(const fen::RaycastHit& hit) {
    // OnCreate takes the time scale only once, so output and pitch are set again before each
    // sound. A missing source skips this step, but the surface lookup still runs.
    if (fen::AudioSource* a = m_Audio.Get()) {
        a->outputAudioMixerGroup.asset = GameSettings::SFXOutput();
        a->pitch = fen::Time::timeScale();
    }
    const std::string& surface = RaycastHitExtensions::GetSurface(hit);
    // The first entry with an equal name wins, so a later duplicate is never reached. The returned
    // reference points into surfaces and is valid only until that vector is resized.
    for (SurfaceData& s : surfaces)
        if (s.name == surface) {
            m_LastSurface = s.name;
            return s;
        }
    m_LastSurface = generic.name;
    return generic;
}

void FootstepSFXManager::PlayJumpingSound(const fen::RaycastHit& hit) {
    SurfaceData& s = GetSurfaceByHit(hit);
    if (fen::AudioSource* a = m_Audio.Get()) {
        a->PlayOneShot(s.jumpingSFX);
        m_LastClip = s.jumpingSFX.get();
    }
}

void FootstepSFXManager::PlayLandingSound(const fen::RaycastHit& hit) {
    SurfaceData& s = GetSurfaceByHit(hit);
    if (fen::AudioSource* a = m_Audio.Get()) {
        a->PlayOneShot(s.landingSFX);
        m_LastClip = s.landingSFX.get();
    }
}

void FootstepSFXManager::PlayFootStepSound(const fen::RaycastHit& hit) {
    SurfaceData& s = GetSurfaceByHit(hit);
    if (fen::AudioSource* a = m_Audio.Get())
        m_LastClip = PlayWithoutRepeat(s.footstepSounds, *a);
}

fen::AudioClip* FootstepSFXManager::PlayWithoutRepeat(std::vector<fen::AssetRef<fen::AudioClip>>& clips,
                                                      fen::AudioSource& audio) {
    if (clips.empty())
        return nullptr;
    if (clips.size() == 1) {
        audio.PlayOneShot(clips[0]);
        return clips[0].get();
    }
    // Slot 0 holds the clip played last, so the draw leaves it out; the upper bound must be
    // exclusive to stay in range. With [A, B, C] and n = 2, C plays and the list becomes [C, B,
    // A], so the next draw is between B and A.
    const int n = fen::Random::Range(1, static_cast<int>(clips.size()));
    // Taken before the swap, because afterwards slot n holds the former first clip.
    fen::AudioClip* played = clips[static_cast<size_t>(n)].get();
    audio.PlayOneShot(clips[static_cast<size_t>(n)]);
    std::swap(clips[static_cast<size_t>(n)], clips[0]);
    return played;
}

} // namespace Korvane
