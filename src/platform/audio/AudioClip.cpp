/*
 * Turns WAV bytes into float clips and builds clips from samples made in code. File loading reads
 * the bytes and hands them to the in-memory loader, which checks the header, lets SDL decode the
 * data and convert it to the target rate and to one or two channels, then passes the floats on to
 * become a clip. Load failures come back as error text in the result, with the clip left null.
 * Nothing here is cached or shared between calls.
 */
#include "platform/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace fen {

AudioClipPtr AudioClip::FromSamples(std::string name, std::vector<float> samples, int channels, int sampleRate) {
    // The constructor is private, so std::make_shared cannot reach it.
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    clip->m_Name = std::move(name);
    clip->m_Channels = channels >= 2 ? 2 : 1;
    clip->m_SampleRate = sampleRate > 0 ? sampleRate : 48000;
    // Division rounds down and the resize below drops an incomplete last frame, so the data holds
    // exactly frames times channels values. Seven stereo samples give 3 frames and keep 6 values.
    clip->m_Frames = static_cast<int>(samples.size() / static_cast<std::size_t>(clip->m_Channels));
    samples.resize(static_cast<std::size_t>(clip->m_Frames) * clip->m_Channels);
    clip->m_Data = std::move(samples);
    return clip;
}

AudioClipPtr AudioClip::Placeholder(std::string name) {
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    clip->m_Name = std::move(name);
    clip->m_Placeholder = true;
    return clip;
}

namespace {

// Reads a little-endian value byte by byte, whatever the host's byte order or alignment. The
// caller must ensure that four bytes exist at the offset.
std::uint32_t Le32(std::span<const std::byte> b, std::size_t at) {
    return std::to_integer<std::uint32_t>(b[at]) | std::to_integer<std::uint32_t>(b[at + 1]) << 8 |
           std::to_integer<std::uint32_t>(b[at + 2]) << 16 | std::to_integer<std::uint32_t>(b[at + 3]) << 24;
}

bool ChunkIs(std::span<const std::byte> b, std::size_t at, const char* id) {
    for (int i = 0; i < 4; ++i)
        if (std::to_integer<char>(b[at + static_cast<std::size_t>(i)]) != id[i])
            return false;
    return true;
}

// Reads the RIFF chunk headers (not the samples) and checks the format and the sizes the file
// declares against the limits and against the file itself. Empty text when acceptable.
std::string CheckWavHeader(std::span<const std::byte> b, int targetRate) {
    if (b.size() > AudioClip::kMaxFileBytes)
        return "larger than " + std::to_string(AudioClip::kMaxFileBytes >> 20) + " MB";
    if (b.size() < 12 || !ChunkIs(b, 0, "RIFF") || !ChunkIs(b, 8, "WAVE"))
        return "not a RIFF/WAVE file";
    int channels = 0, rate = 0, bits = 0;
    std::size_t dataBytes = 0;
    bool data = false;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::size_t size = Le32(b, at + 4);
        // The loop condition guarantees at + 8 <= b.size(), so this subtraction cannot wrap.
        // Adding size to the offset before this test could overflow where size_t has 32 bits.
        if (size > b.size() - at - 8)
            return "a chunk is larger than the file";
        // With at least 16 bytes of body, already known to lie inside the file, the reads up to at
        // + 23 stay in range.
        if (ChunkIs(b, at, "fmt ") && size >= 16) {
            channels = std::to_integer<int>(b[at + 10]) | std::to_integer<int>(b[at + 11]) << 8;
            // Capped so that a huge unsigned rate stays positive as an int and fails the range
            // check below.
            rate = static_cast<int>(std::min<std::uint32_t>(Le32(b, at + 12), 0x7fffffff));
            bits = std::to_integer<int>(b[at + 22]) | std::to_integer<int>(b[at + 23]) << 8;
        } else if (ChunkIs(b, at, "data")) {
            data = true;
            dataBytes = size;
        }
        // RIFF pads odd-sized chunks to an even length: a body of 5 bytes advances by 8 + 5 + 1 =
        // 14.
        at += 8 + size + (size & 1);
    }
    if (!data || channels == 0)
        return "no format or sample data";
    if (channels > AudioClip::kMaxChannels)
        return std::to_string(channels) + " channels, more than " + std::to_string(AudioClip::kMaxChannels);
    if (rate < AudioClip::kMinSampleRate || rate > AudioClip::kMaxSampleRate)
        return "sample rate " + std::to_string(rate) + " Hz is outside " + std::to_string(AudioClip::kMinSampleRate) +
               " to " + std::to_string(AudioClip::kMaxSampleRate) + " Hz";
    // Compressed formats decode to about four 16-bit samples per byte; plain ones at their width.
    const std::size_t bytesPerSample = bits >= 8 ? static_cast<std::size_t>(bits / 8) : 1;
    // The checks above rule out a zero channel count or rate, so these divisions are defined. One
    // second of 16-bit stereo at 44100 Hz is 176400 bytes, or 44100 frames; at a target of 48000
    // Hz that makes 96000 output samples.
    const double frames =
        static_cast<double>(dataBytes) * (bits >= 8 ? 1.0 : 4.0) / static_cast<double>(bytesPerSample) / channels;
    const double outRate = targetRate > 0 ? targetRate : rate;
    const double outSamples = frames * outRate / rate * (channels >= 2 ? 2 : 1);
    if (outSamples > static_cast<double>(AudioClip::kMaxOutputSamples))
        return "longer than ten minutes of stereo at 48 kHz once converted";
    return std::string();
}

} // namespace

AudioClipLoad AudioClip::LoadWav(std::string name, std::span<const std::byte> bytes, int targetRate) {
    AudioClipLoad result;
    if (bytes.empty()) {
        result.error = "audio clip '" + name + "': empty file";
        return result;
    }
    if (std::string refused = CheckWavHeader(bytes, targetRate); !refused.empty()) {
        result.error = "audio clip '" + name + "': refused: " + refused;
        return result;
    }
    // SDL reads straight from the caller's bytes, which must stay valid until decoding ends. The
    // size limit checked above keeps the cast to int in range.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_AudioSpec wavFormat{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The argument 1 makes SDL close rw itself, on failure too.
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &wavFormat, &buffer, &length)) {
        result.error = "audio clip '" + name + "': " + SDL_GetError();
        return result;
    }
    const int outChannels = wavFormat.channels >= 2 ? 2 : 1;
    const int outRate = targetRate > 0 ? targetRate : wavFormat.freq;
    SDL_AudioCVT cvt{};
    if (SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_F32SYS,
                          static_cast<Uint8>(outChannels), outRate) < 0) {
        result.error = "audio clip '" + name + "': " + SDL_GetError();
        SDL_FreeWAV(buffer);
        return result;
    }
    if (length == 0) {
        SDL_FreeWAV(buffer);
        result.clip = FromSamples(std::move(name), {}, outChannels, outRate);
        return result;
    }
    // SDL converts in place, so the buffer needs room for the largest intermediate result,
    // len_mult times the input.
    std::vector<Uint8> work(static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        result.error = "audio clip '" + name + "': " + SDL_GetError();
        return result;
    }
    // Without a conversion the input length already is the output length; len_cvt is filled in by
    // SDL_ConvertAudio.
    const std::size_t bytesOut = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : length;
    // A few bytes at a far higher rate can convert to less than one sample: an empty clip.
    std::vector<float> samples(bytesOut / sizeof(float));
    if (!samples.empty())
        std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
    result.clip = FromSamples(std::move(name), std::move(samples), outChannels, outRate);
    return result;
}

AudioClipLoad AudioClip::LoadWavFile(std::string name, const std::string& path, int targetRate) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        AudioClipLoad result;
        result.error = "audio clip '" + name + "': cannot open " + path;
        return result;
    }
    std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return LoadWav(std::move(name), std::as_bytes(std::span<const char>(raw)), targetRate);
}

} // namespace fen
