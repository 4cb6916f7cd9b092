/*
 * Keeps one process-wide listener volume in an atomic and copies it to the current engine's mixer
 * when it changes; a listener that is created registers itself with the audio system, installing
 * it if needed.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace fen {

namespace {
std::atomic<float> g_ListenerVolume{1.0f};
} // namespace

void AudioListener::Reflect(TypeBuilder<AudioListener>&) {}

float AudioListener::volume() { return g_ListenerVolume.load(); }

void AudioListener::volume(float value) {
    // NaN would silence nothing and poison every mix; treat it as off.
    g_ListenerVolume.store(std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f));
    // Without an engine or audio system the stored value is enough, because the AudioSystem
    // constructor reads it.
    if (Engine* engine = Engine::Current())
        if (auto* system = engine->GetSystem<AudioSystem>())
            system->mixer().SetListenerVolume(volume());
}

void AudioListener::OnCreate() { AudioSystem::Install(engine()).AddListener(this); }

} // namespace fen
