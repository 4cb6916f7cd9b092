#include "platform/audio/AudioClip.h"

#include <SDL.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace fen {

AudioClipPtr AudioClip::FromSamples(std::string name, std::vector<float> samples, int channels, int sampleRate) {
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    clip->m_Name = std::move(name);
    clip->m_Channels = channels >= 2 ? 2 : 1;
    clip->m_SampleRate = sampleRate > 0 ? sampleRate : 48000;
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

AudioClipLoad AudioClip::LoadWav(std::string name, std::span<const std::byte> bytes, int targetRate) {
    AudioClipLoad result;
    if (bytes.empty()) {
        result.error = "audio clip '" + name + "': empty file";
        return result;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_AudioSpec wavFormat{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &wavFormat, &buffer, &length)) {
        result.error = "audio clip '" + name + "': " + SDL_GetError();
        return result;
    }
    const int outChannels = wavFormat.channels >= 2 ? 2 : 1;
    const int outRate = targetRate > 0 ? targetRate : wavFormat.freq;
    SDL_AudioCVT cvt{};
    if (SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_F32SYS, static_cast<Uint8>(outChannels),
                          outRate) < 0) {
        result.error = "audio clip '" + name + "': " + SDL_GetError();
        SDL_FreeWAV(buffer);
        return result;
    }
    std::vector<Uint8> work(static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        result.error = "audio clip '" + name + "': " + SDL_GetError();
        return result;
    }
    const std::size_t bytesOut = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : length;
    std::vector<float> samples(bytesOut / sizeof(float));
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
