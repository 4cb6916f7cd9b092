#pragma once
// Clip assets by name: content/audio/<name>.wav, loaded once at the mixer's rate and shared.
// A missing or broken clip is reported once by name and replaced by a silent placeholder.
#include "platform/audio/AudioClip.h"

#include <map>
#include <string>
#include <string_view>

namespace fen {

class AudioClips {
public:
    // folder holds the .wav files; rate is the rate clips are converted to.
    explicit AudioClips(std::string folder = {}, int sampleRate = 48000);

    void SetFolder(std::string folder);
    const std::string& folder() const { return m_Folder; }
    void SetSampleRate(int sampleRate) { m_SampleRate = sampleRate; }

    // Never null: a clip that cannot be loaded gives the placeholder (isPlaceholder()).
    AudioClipPtr Get(std::string_view name);
    // Makes a clip made in code available by its name.
    void Add(AudioClipPtr clip);
    bool Has(std::string_view name) const;
    void Clear();

    // A clip name is a plain file stem: no separators, no "..", nothing that leaves the folder.
    static bool IsValidName(std::string_view name);

private:
    std::string m_Folder;
    int m_SampleRate;
    std::map<std::string, AudioClipPtr, std::less<>> m_Clips;
};

} // namespace fen
