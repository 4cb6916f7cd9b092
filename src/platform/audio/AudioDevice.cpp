/*
 * Drives a SoftwareMixer from one of two sources. With the Sdl backend, SDL calls Callback
 * whenever the device needs samples; with the Frame backend, the owner calls Pump with elapsed
 * time and the mixed sound is only measured, not played. Open picks the backend and falls back to
 * Frame when no device can be opened. Close undoes what Open acquired and also runs on
 * destruction.
 */
#include "platform/audio/AudioDevice.h"

#include "platform/audio/SoftwareMixer.h"
#include "platform/base/Log.h"

#include <SDL.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace fen {

namespace {

constexpr int kPumpBlock = 512;

extern "C" void SilentAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA writes every failed probe of a machine without sound to stderr, a screenful of
// "ALSA lib ..." lines; the one line that matters is ours below. SDL opens the same
// library later and keeps the handler.
void QuietAlsa() {
#ifdef __EMSCRIPTEN__
    // The browser's sound has no ALSA underneath.
    return;
#endif
    static bool done = false;
    if (done)
        return;
    // Set before the attempt, so a missing library or symbol is not looked up again on the next
    // Open.
    done = true;
    // The handle is deliberately left open: unloading the library would lose the handler before
    // SDL uses it.
    void* lib = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (lib == nullptr)
        return;
    void* symbol = dlsym(lib, "snd_lib_error_set_handler");
    if (symbol == nullptr)
        return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    SetHandler set = nullptr;
    // Copying the bits avoids a direct cast from an object pointer to a function pointer, which
    // standard C++ does not guarantee.
    std::memcpy(&set, &symbol, sizeof set);
    set(&SilentAlsaError);
}

} // namespace

AudioDevice::AudioDevice(SoftwareMixer& mixer) : m_Mixer(mixer) {}

AudioDevice::~AudioDevice() { Close(); }

EAudioBackend AudioDevice::Open(const AudioDeviceOptions& options) {
    // Opening again first releases the previous device, so the mixer never has two sources pulling
    // from it.
    Close();
    m_SampleRate = options.sampleRate > 0 ? options.sampleRate : 48000;
    m_Scratch.assign(static_cast<std::size_t>(kPumpBlock) * 2, 0.0f);
    // An empty reason means the frame backend was asked for, so no warning is logged.
    auto fallBack = [&](const std::string& why) {
        if (!why.empty())
            Log::Warning("No sound device (" + why + "): the game plays without sound");
        m_Backend = EAudioBackend::Frame;
        m_Mixer.SetSampleRate(m_SampleRate);
        return m_Backend;
    };
    if (options.frameDriven) {
        m_Driver = "none";
        return fallBack("");
    }
    QuietAlsa();
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return fallBack(SDL_GetError());
        // Only a subsystem started here is shut down here; one that was already running is left to
        // whoever started it.
        m_OwnsSubsystem = true;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    m_Driver = driver ? driver : "";

    SDL_AudioSpec want{};
    want.freq = m_SampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(std::clamp(options.bufferFrames, 64, 8192));
    want.callback = &AudioDevice::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // SDL may change only the frequency. Any other difference it converts itself, so Callback can
    // rely on float stereo.
    m_DeviceId = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (m_DeviceId == 0) {
        // Copied at once, because shutting down the subsystem may overwrite SDL's error text.
        const std::string why = SDL_GetError();
        if (m_OwnsSubsystem)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_OwnsSubsystem = false;
        return fallBack(why);
    }
    m_SampleRate = have.freq;
    // SDL opens devices paused, so the mixer learns the real rate before the first callback;
    // unpausing has to stay the last step.
    m_Mixer.SetSampleRate(m_SampleRate);
    if (m_Driver == "dummy" && !options.dummyCallback) {
        // The dummy driver would pull at wall-clock pace; the frame loop keeps headless runs exact.
        m_Backend = EAudioBackend::Frame;
        Log::Normal("audio: dummy driver at " + std::to_string(m_SampleRate) + " Hz, mixed from the frame loop");
        return m_Backend;
    }
    m_Backend = EAudioBackend::Sdl;
    Log::Normal("audio: " + m_Driver + " device at " + std::to_string(m_SampleRate) + " Hz");
    SDL_PauseAudioDevice(m_DeviceId, 0);
    return m_Backend;
}

void AudioDevice::Close() {
    if (m_DeviceId != 0) {
        // Closing the device stops the callback, which uses this object and its mixer, so it must
        // come before either goes away.
        SDL_CloseAudioDevice(m_DeviceId);
        m_DeviceId = 0;
    }
    if (m_OwnsSubsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_OwnsSubsystem = false;
    }
    m_Backend = EAudioBackend::None;
}

void AudioDevice::Pump(double seconds) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // times.
    if (m_Backend != EAudioBackend::Frame || !(seconds > 0.0))
        return;
    // The fraction of a frame is carried over so no time is lost: at 48000 Hz, 0.0001 s is 4.8
    // frames, so 4 are mixed and 0.8 waits; the next call has 5.6 and mixes 5.
    m_PendingFrames += seconds * m_SampleRate;
    int frames = static_cast<int>(m_PendingFrames);
    m_PendingFrames -= frames;
    float peak = 0.0f;
    while (frames > 0) {
        // Blocks never exceed the scratch buffer: 1200 frames are mixed as 512, 512 and 176.
        const int block = std::min(frames, kPumpBlock);
        m_Mixer.Mix(m_Scratch.data(), block);
        for (int i = 0; i < block * 2; ++i)
            peak = std::max(peak, std::fabs(m_Scratch[i]));
        m_MixedFrames.fetch_add(block, std::memory_order_relaxed);
        frames -= block;
    }
    m_LastPeak = peak;
}

void AudioDevice::Callback(void* self, unsigned char* stream, int bytes) {
    auto* device = static_cast<AudioDevice*>(self);
    // A stereo float frame takes 8 bytes, so a 4096-byte request is 512 frames.
    const int frames = bytes / static_cast<int>(2 * sizeof(float));
    // SDL hands a byte buffer; float alignment is guaranteed for AUDIO_F32 streams.
    device->m_Mixer.Mix(reinterpret_cast<float*>(stream), frames);
    device->m_MixedFrames.fetch_add(frames, std::memory_order_relaxed);
}

} // namespace fen
