/*
 * Keeps a map of clips by name, loading each from the folder on its first request. Get checks the
 * map, then the name, then the file, and stores whatever results; Add puts clips in directly, and
 * Clear makes later requests load again.
 */
#include "platform/audio/AudioClips.h"

#include "platform/base/Log.h"

namespace fen {

AudioClips::AudioClips(std::string folder, int sampleRate) : m_Folder(std::move(folder)), m_SampleRate(sampleRate) {}

void AudioClips::SetFolder(std::string folder) { m_Folder = std::move(folder); }

bool AudioClips::IsValidName(std::string_view name) {
    if (name.empty() || name.size() > 128 || name == "." || name == "..") return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-' || c == '.' || c == ' ';
        if (!ok) return false;
    }
    // A single dot inside a name passes, as in "step.left", but "step..left" does not.
    return name.find("..") == std::string_view::npos;
}

AudioClipPtr AudioClips::Get(std::string_view name) {
    if (auto it = m_Clips.find(name); it != m_Clips.end()) return it->second;
    AudioClipPtr clip;
    // The name becomes part of a path below, so it has to be checked before the path is built.
    if (!IsValidName(name)) {
        Log::Error("audio clip '" + std::string(name) + "' is not a valid clip name; playing silence");
    } else {
        auto load = AudioClip::LoadWavFile(std::string(name), m_Folder + "/" + std::string(name) + ".wav", m_SampleRate);
        if (load.ok())
            clip = std::move(load.clip);
        else
            Log::Error(load.error + "; playing silence");
    }
    if (!clip) clip = AudioClip::Placeholder(std::string(name));
    // Placeholders are stored too, so a failed name is neither retried nor logged again until
    // Clear or Add changes its entry.
    m_Clips.emplace(std::string(name), clip);
    return clip;
}

void AudioClips::Add(AudioClipPtr clip) {
    if (clip) m_Clips[clip->name()] = std::move(clip);
}

bool AudioClips::Has(std::string_view name) const { return m_Clips.find(name) != m_Clips.end(); }

void AudioClips::Clear() { m_Clips.clear(); }

} // namespace fen
