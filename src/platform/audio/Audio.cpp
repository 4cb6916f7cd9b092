/*
 * Connects audio assets to the Resources loaders. Mixer, Group and Clip ask Resources by name,
 * which calls back into the loader functions here once RegisterLoaders has installed them.
 * LoadClip prefers clips handed to AddClip over files, and LoadGroup resolves its mixer through
 * Audio::Mixer, so one load can start another. The made clips are guarded by a mutex and the clip
 * rate is atomic.
 */
#include "platform/audio/Audio.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/base/Log.h"
#include "platform/core/Resources.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <map>
#include <mutex>

namespace fen {

namespace {

// Read at the moment a WAV file is loaded, so a change leaves clips already converted at their old
// rate.
std::atomic<int> g_ClipRate{48000};

struct MadeClips {
    std::mutex mutex;
    std::map<std::string, AudioClipPtr, std::less<>> clips;
};

MadeClips& Made() {
    static MadeClips made;
    return made;
}

std::shared_ptr<AudioClip> LoadClip(const std::string& name) {
    std::shared_ptr<const AudioClip> clip;
    {
        // The lock covers only the lookup and is released before any file is read or decoded; the
        // copied pointer keeps the clip alive afterwards.
        std::lock_guard lock(Made().mutex);
        if (auto it = Made().clips.find(name); it != Made().clips.end())
            clip = it->second;
    }
    if (clip)
        return std::const_pointer_cast<AudioClip>(clip);
    if (auto path = Resources::PathOf("audio", name, ".wav")) {
        auto load = AudioClip::LoadWavFile(name, path->string(), g_ClipRate.load());
        if (load.ok())
            clip = std::move(load.clip);
        else
            Log::Error(load.error + "; playing silence");
    } else {
        Log::Error(path.error());
    }
    if (!clip)
        clip = AudioClip::Placeholder(name);
    // Clips are never changed after loading; the cache only stores non-const pointers.
    return std::const_pointer_cast<AudioClip>(clip);
}

std::shared_ptr<AudioMixer> LoadMixer(const std::string& name) {
    if (auto data = Resources::LoadData(name)) {
        auto load = AudioMixer::FromJson(name, *data);
        if (load.ok())
            return load.mixer;
        Log::Error(load.error + "; using the standard groups");
    } else {
        Log::Error("audio mixer '" + name + "' not found; using the standard groups");
    }
    return AudioMixer::CreateDefault(name);
}

std::shared_ptr<AudioMixerGroup> LoadGroup(const std::string& name) {
    // The last slash splits the name, so "A/B/Sfx" means group "Sfx" in mixer "A/B"; without a
    // slash the default mixer is used.
    const auto slash = name.rfind('/');
    const std::string mixerName = slash == std::string::npos ? Audio::kDefaultMixer : name.substr(0, slash);
    const std::string groupName = slash == std::string::npos ? name : name.substr(slash + 1);
    auto mixer = Audio::Mixer(mixerName);
    auto group = mixer ? mixer->FindGroup(groupName) : nullptr;
    if (!group)
        Log::Error("audio mixer group '" + name + "' not found; the sound goes straight to the listener");
    return group;
}

} // namespace

AudioMixerPtr Audio::Mixer(const std::string& name) { return Resources::Load<AudioMixer>(name).ValueOr(nullptr); }

AudioMixerGroupPtr Audio::Group(const std::string& name) {
    return Resources::Load<AudioMixerGroup>(name).ValueOr(nullptr);
}

AudioClipPtr Audio::Clip(const std::string& name) { return Resources::Load<AudioClip>(name).ValueOr(nullptr); }

void Audio::AddClip(const AudioClipPtr& clip) {
    if (!clip)
        return;
    std::lock_guard lock(Made().mutex);
    // A second clip with the same name replaces the first in this map.
    Made().clips[clip->name()] = clip;
}

void Audio::RegisterLoaders() {
    Resources::RegisterLoader<AudioClip>(&LoadClip);
    Resources::RegisterLoader<AudioMixer>(&LoadMixer);
    Resources::RegisterLoader<AudioMixerGroup>(&LoadGroup);
}

int Audio::clipRate() { return g_ClipRate.load(); }

void Audio::clipRate(int sampleRate) {
    // Zero and negative rates are ignored and the previous rate stays.
    if (sampleRate > 0)
        g_ClipRate.store(sampleRate);
}

} // namespace fen
