/*
 * Ties the mixer and the output device to an engine and feeds them once per frame. Sources and
 * listeners register when they are first used and are held through handles, so destroyed ones drop
 * out at the next sync. A frame pushes poses and fields, collects finished sounds and then pumps
 * the device.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Report.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace fen {

namespace {

const char* BackendName(EAudioBackend backend) {
    switch (backend) {
    case EAudioBackend::Sdl: return "sdl";
    case EAudioBackend::Frame: return "frame";
    case EAudioBackend::None: break;
    }
    return "none";
}

} // namespace

// The mixer is declared before the device, so it exists when the device takes its reference.
// Opening may change the sample rate, so the clip rate is taken from the device and not from the
// options.
AudioSystem::AudioSystem(const AudioDeviceOptions& options) : m_Mixer(options.sampleRate), m_Device(m_Mixer) {
    m_Device.Open(options);
    Audio::clipRate(m_Device.sampleRate());
    m_Mixer.SetListenerVolume(AudioListener::volume());
    Report::SetSection("audio", [this]() {
        return nlohmann::json{{"backend", BackendName(m_Device.backend())},
                              {"driver", m_Device.driver()},
                              {"sampleRate", m_Device.sampleRate()},
                              {"voices", m_Mixer.ActiveVoices()},
                              {"mixedSeconds", static_cast<double>(m_Device.mixedFrames()) / m_Device.sampleRate()},
                              {"listenerVolume", m_Mixer.listenerVolume()}};
    });
}

AudioSystem::~AudioSystem() {
    // The section's callback captures this, so it has to go before the object does.
    Report::RemoveSection("audio");
    m_Device.Close();
}

namespace {
std::optional<AudioDeviceOptions> g_DefaultOptions;
} // namespace

// Options that were set explicitly win over the environment. The variable only has to exist; its
// value is not read.
AudioDeviceOptions AudioSystem::DefaultOptions() {
    if (g_DefaultOptions)
        return *g_DefaultOptions;
    AudioDeviceOptions options;
    options.frameDriven = std::getenv("FENLOW_TEST") != nullptr;
    return options;
}

void AudioSystem::SetDefaultOptions(const AudioDeviceOptions& options) { g_DefaultOptions = options; }

// Options matter only when the system is first added; later calls return the existing one
// unchanged.
AudioSystem& AudioSystem::Install(Engine& engine) {
    if (auto* existing = engine.GetSystem<AudioSystem>())
        return *existing;
    return *engine.AddSystem<AudioSystem>(DefaultOptions());
}

void AudioSystem::AddSource(AudioSource* source) { m_Sources.emplace_back(source); }

void AudioSystem::AddListener(AudioListener* listener) { m_Listeners.emplace_back(listener); }

void AudioSystem::Sync() {
    // Dead handles are removed first because the loop uses Get() without a null check.
    std::erase_if(m_Listeners, [](const Handle<AudioListener>& h) { return !h; });
    for (const auto& handle : m_Listeners) {
        AudioListener* listener = handle.Get();
        if (!listener->isActiveAndEnabled())
            continue;
        m_Mixer.SetListener(listener->transform().position(), listener->transform().rotation());
        // The earliest registered active listener wins. If none is active, the mixer keeps the
        // last pose it was given.
        break;
    }
    m_Mixer.SetListenerVolume(AudioListener::volume());
    std::erase_if(m_Sources, [](const Handle<AudioSource>& h) { return !h; });
    for (const auto& handle : m_Sources)
        handle.Get()->Sync();
}

// Syncing before pumping lets a frame-driven block use this frame's positions. Voices that finish
// during the pump are collected on the next frame.
void AudioSystem::OnRender() {
    Sync();
    m_Mixer.Collect();
    m_Device.Pump(Time::unscaledDeltaTime());
}

} // namespace fen
