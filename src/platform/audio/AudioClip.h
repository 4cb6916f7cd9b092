#pragma once
// Sound data in memory: float samples, interleaved by channel, at the clip's own sample rate.
// Clips are immutable once made and shared between every voice that plays them.
#include "platform/audio/fwd.h"

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace fen {

// Outcome of loading a clip: the clip, or the error that stopped it.
struct AudioClipLoad {
    AudioClipPtr clip;
    std::string error;
    bool ok() const { return clip != nullptr; }
};

class AudioClip {
public:
    // A clip from samples made in code (interleaved when channels is 2).
    static AudioClipPtr FromSamples(std::string name, std::vector<float> samples, int channels, int sampleRate);
    // Silent stand-in for a clip that could not be found; it plays nothing and lasts 0 seconds.
    static AudioClipPtr Placeholder(std::string name);

    // Limits checked in the file's header before anything is allocated: a small file must not
    // ask for hundreds of megabytes (a few bytes of 8 channels at 1 Hz resample to 48,000 times
    // their size).
    static constexpr int kMaxChannels = 8;
    static constexpr int kMinSampleRate = 8000;
    static constexpr int kMaxSampleRate = 192000;
    static constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;
    // Ten minutes of stereo at 48 kHz, once converted.
    static constexpr std::size_t kMaxOutputSamples = std::size_t{10} * 60 * 48000 * 2;

    // A RIFF/WAVE file's bytes, converted to float at targetRate (0 keeps the file's rate).
    // More than two channels are mixed down to stereo.
    static AudioClipLoad LoadWav(std::string name, std::span<const std::byte> bytes, int targetRate);
    static AudioClipLoad LoadWavFile(std::string name, const std::string& path, int targetRate);

    const std::string& name() const { return m_Name; }
    int channels() const { return m_Channels; }
    int frequency() const { return m_SampleRate; }
    // Sample frames (one value per channel each).
    int samples() const { return m_Frames; }
    // Length in seconds when played at pitch 1.
    float length() const { return m_SampleRate > 0 ? static_cast<float>(m_Frames) / m_SampleRate : 0.0f; }
    bool isPlaceholder() const { return m_Placeholder; }

    const float* data() const { return m_Data.data(); }
    float Sample(int frame, int channel) const {
        return m_Data[static_cast<std::size_t>(frame) * m_Channels + channel];
    }

private:
    AudioClip() = default;

    std::string m_Name;
    std::vector<float> m_Data;
    int m_Channels = 1;
    int m_SampleRate = 48000;
    int m_Frames = 0;
    bool m_Placeholder = false;
};

} // namespace fen
