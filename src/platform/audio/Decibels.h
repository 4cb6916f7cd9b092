#pragma once
// Mixer levels are written in decibels of attenuation (0 = unchanged level); the mixing code
// multiplies linear gains.
#include <cmath>

namespace fen {

// At or below this level a group is silent, like a fader pulled all the way down.
inline constexpr float kSilenceDb = -80.0f;
inline constexpr float kMaxDb = 20.0f;

inline float DbToLinear(float db) {
    if (!(db > kSilenceDb))
        return 0.0f; // also catches NaN
    if (db > kMaxDb)
        db = kMaxDb;
    return std::pow(10.0f, db / 20.0f);
}

inline float LinearToDb(float gain) {
    if (!(gain > 0.0001f))
        return kSilenceDb;
    return 20.0f * std::log10(gain);
}

} // namespace fen
