#pragma once
// The sound output: an SDL2 audio device whose callback pulls from the software mixer, or a null
// device that the frame loop pumps. SDL's dummy driver (headless, CI) is pumped from the frame
// loop as well, so headless runs with a fixed frame time play back exactly the same each time;
// the mixing code runs either way.
#include "platform/audio/fwd.h"

#include <atomic>
#include <string>
#include <vector>

namespace fen {

enum class EAudioBackend { None, Sdl, Frame };

struct AudioDeviceOptions {
    int sampleRate = 48000;
    int bufferFrames = 512;
    // Skip SDL entirely and mix from the frame loop (tests).
    bool frameDriven = false;
    // Let SDL's dummy driver pull from its own thread instead of the frame loop (tests of
    // the threaded path).
    bool dummyCallback = false;
};

class AudioDevice {
public:
    explicit AudioDevice(SoftwareMixer& mixer);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Opens the device and sets the mixer's rate to the one obtained. A device that cannot be
    // opened falls back to the frame-driven null device, reported once. Returns the backend used.
    EAudioBackend Open(const AudioDeviceOptions& options = {});
    void Close();

    EAudioBackend backend() const { return m_Backend; }
    int sampleRate() const { return m_SampleRate; }
    const std::string& driver() const { return m_Driver; }

    // Frame-driven backends mix this much real time; the SDL backend ignores it.
    void Pump(double seconds);
    // Sample frames mixed so far by Pump or the callback.
    long long mixedFrames() const { return m_MixedFrames.load(std::memory_order_relaxed); }
    // Loudest sample of the last pumped block (0..1), for the report and tests.
    float lastPeak() const { return m_LastPeak; }

    // SDL's callback: fills stream (interleaved stereo float) from the mixer.
    static void Callback(void* self, unsigned char* stream, int bytes);

private:
    SoftwareMixer& m_Mixer;
    EAudioBackend m_Backend = EAudioBackend::None;
    unsigned m_DeviceId = 0;
    bool m_OwnsSubsystem = false;
    int m_SampleRate = 48000;
    std::string m_Driver;
    double m_PendingFrames = 0.0;
    std::atomic<long long> m_MixedFrames{0};
    float m_LastPeak = 0.0f;
    std::vector<float> m_Scratch;
};

} // namespace fen
