// WAV sounds, resampled to the mixer's rate as the game loads them.
#include "FuzzSupport.h"
#include "platform/audio/AudioClip.h"

#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool once = (fen::fuzz::Quiet(), true);
    (void)once;
    fen::AudioClip::LoadWav("fuzz", std::span<const std::byte>(reinterpret_cast<const std::byte*>(data), size), 48000);
    fen::fuzz::EndExec();
    return 0;
}
