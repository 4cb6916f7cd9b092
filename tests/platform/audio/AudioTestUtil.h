#pragma once
// Small clips and measurements shared by the audio tests.
#include "platform/audio/AudioClip.h"
#include "platform/audio/SoftwareMixer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace fen::test {

inline constexpr int kRate = 48000;

// A mono clip holding one value, so a mixed sample reads directly as the applied gain.
inline AudioClipPtr ConstantClip(std::string name, float value, float seconds, int rate = kRate) {
    return AudioClip::FromSamples(std::move(name), std::vector<float>(static_cast<std::size_t>(seconds * rate), value),
                                  1, rate);
}

struct Block {
    std::vector<float> samples;
    float Left(int frame) const { return samples[static_cast<std::size_t>(frame) * 2]; }
    float Right(int frame) const { return samples[static_cast<std::size_t>(frame) * 2 + 1]; }
    float Peak() const {
        float peak = 0.0f;
        for (float s : samples)
            peak = std::max(peak, std::fabs(s));
        return peak;
    }
};

inline Block MixFrames(SoftwareMixer& mixer, int frames) {
    Block block;
    block.samples.resize(static_cast<std::size_t>(frames) * 2);
    mixer.Mix(block.samples.data(), frames);
    return block;
}

// Mixes in blocks until the voice ends; returns the frames it took (or limit).
inline int FramesUntilDone(SoftwareMixer& mixer, VoiceId voice, int block = 64, int limit = 10 * kRate) {
    int frames = 0;
    std::vector<float> buffer(static_cast<std::size_t>(block) * 2);
    while (mixer.IsActive(voice) && frames < limit) {
        mixer.Mix(buffer.data(), block);
        frames += block;
    }
    return frames;
}

} // namespace fen::test
