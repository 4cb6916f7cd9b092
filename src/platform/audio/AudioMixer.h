#pragma once
// The mixer asset: a tree of groups loaded from JSON in the resources, and float parameters
// exposed by name ("SFXVolume", ...) that set a group's level in decibels.
//
// JSON: {"groups": [{"name": "Master"}, {"name": "SFX", "parent": "Master", "volume": 0}],
//        "exposed": {"SFXVolume": "SFX"}}
// A group's parent must be listed before it (without one it hangs under the first group);
// "volume" is the starting level in dB (default 0).
#include "platform/audio/AudioMixerGroup.h"

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace fen {

// Outcome of loading a mixer asset: the mixer, or the error that stopped it.
struct AudioMixerLoad {
    AudioMixerPtr mixer;
    std::string error;
    bool ok() const { return mixer != nullptr; }
};

class AudioMixer {
public:
    static AudioMixerLoad FromJson(std::string name, const nlohmann::json& data);
    static AudioMixerLoad FromText(std::string name, std::string_view text);
    // Master with Music, SFX and Voice below it, each exposed as "<Group>Volume".
    static AudioMixerPtr CreateDefault(std::string name);

    const std::string& name() const { return m_Name; }
    const std::vector<AudioMixerGroupPtr>& groups() const { return m_Groups; }
    AudioMixerGroupPtr FindGroup(std::string_view groupName) const;
    // The top group (the first one listed).
    AudioMixerGroupPtr master() const { return m_Groups.empty() ? nullptr : m_Groups.front(); }

    // Sets an exposed parameter, in decibels, written as given. An unknown name returns false
    // and is reported once.
    bool SetFloat(std::string_view parameter, float value);
    // False (and value untouched) for an unknown name.
    bool GetFloat(std::string_view parameter, float& value) const;
    // Back to the level the asset was loaded with.
    bool ClearFloat(std::string_view parameter);
    std::vector<std::string> exposedParameters() const;

private:
    AudioMixer() = default;
    void Recompute();

    std::string m_Name;
    std::vector<AudioMixerGroupPtr> m_Groups;
    std::map<std::string, AudioMixerGroup*, std::less<>> m_Exposed;
    std::set<std::string, std::less<>> m_ReportedUnknown;
};

} // namespace fen
