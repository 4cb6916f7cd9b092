/*
 * Makes the ladder's collider a trigger and plays its step sounds through a source handed over by
 * the caller. AssignAudioSource must come first: without a live source PlayLadderFootstepSound
 * does nothing.
 */
#include "kit/player/Ladder.h"

#include "kit/player/FootstepSFXManager.h"
#include "kit/utils/GameSettings.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"

namespace Korvane {

void Ladder::Reflect(fen::TypeBuilder<Ladder>& t) { t.Field("footstepSounds", &Ladder::footstepSounds); }

void Ladder::OnCreate() {
    if (fen::Collider* c = GetComponent<fen::Collider>()) {
        c->enabled(true);
        c->isTrigger(true);
    }
}

void Ladder::AssignAudioSource(fen::AudioSource* audioSource) {
    m_Audio = audioSource;
    if (audioSource)
        audioSource->outputAudioMixerGroup.asset = GameSettings::SFXOutput();
}

void Ladder::PlayLadderFootstepSound() {
    fen::AudioSource* a = m_Audio.Get();
    if (!a)
        return;
    a->pitch = fen::Time::timeScale();
    // With an empty list nothing plays and m_LastClip keeps its former value.
    if (fen::AudioClip* played = FootstepSFXManager::PlayWithoutRepeat(footstepSounds, *a))
        m_LastClip = played;
}

} // namespace Korvane
