#pragma once
// The engine's audio service: owns the software mixer and the output device, and once per
// frame (at render time) hands the mixer the listener's pose, every source's fields and
// position, and, for frame-driven devices, the frame's real time to mix.
#include "platform/audio/AudioDevice.h"
#include "platform/audio/SoftwareMixer.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Handle.h"

#include <vector>

namespace fen {

class Engine;
class AudioSource;
class AudioListener;

class AudioSystem : public EngineSystem {
public:
    explicit AudioSystem(const AudioDeviceOptions& options = {});
    ~AudioSystem() override;

    // The engine's audio system, added when missing. A source or listener created in an engine
    // without one installs it; the app installs it at start-up. Tests (FENLOW_TEST set) get a
    // frame-driven device.
    static AudioSystem& Install(Engine& engine);
    // Options Install uses (the headless app asks for a frame-driven device here).
    static AudioDeviceOptions DefaultOptions();
    static void SetDefaultOptions(const AudioDeviceOptions& options);

    SoftwareMixer& mixer() { return m_Mixer; }
    AudioDevice& device() { return m_Device; }

    void AddSource(AudioSource* source);
    void AddListener(AudioListener* listener);
    // Pushes poses and fields now (also done every frame).
    void Sync();

    void OnRender() override;

private:
    SoftwareMixer m_Mixer;
    AudioDevice m_Device;
    std::vector<Handle<AudioSource>> m_Sources;
    std::vector<Handle<AudioListener>> m_Listeners;
};

} // namespace fen
