/*
 * Builds a mixer from JSON and turns its decibel levels into the linear gains that playback
 * multiplies by. Text is parsed and depth-checked, then handed to the JSON loader, which checks
 * groups and exposed names in order and stops at the first error. Groups are owned by the mixer's
 * list, while parents and exposed parameters are raw pointers into it. A change to a level is
 * followed by a full recompute, since one group's level also affects those below it.
 */
#include "platform/audio/AudioMixer.h"
#include "platform/base/JsonDepth.h"
#include "platform/base/JsonNumber.h"

#include "platform/audio/Decibels.h"
#include "platform/base/Log.h"

#include <nlohmann/json.hpp>

namespace fen {

AudioMixerLoad AudioMixer::FromJson(std::string name, const nlohmann::json& data) {
    AudioMixerLoad result;
    // Fills in the error and returns a copy of result, whose mixer is still null, so a failed load
    // never hands out a half-built mixer.
    auto fail = [&](const std::string& what) {
        result.error = "audio mixer '" + name + "': " + what;
        return result;
    };
    if (!data.is_object())
        return fail("not a JSON object");
    const auto groups = data.find("groups");
    if (groups == data.end() || !groups->is_array() || groups->empty())
        return fail("needs a non-empty \"groups\" array");

    // The constructor is private, so std::make_shared cannot reach it.
    auto mixer = std::shared_ptr<AudioMixer>(new AudioMixer());
    // Copied, not moved, because fail still needs name for later errors.
    mixer->m_Name = name;
    for (std::size_t i = 0; i < groups->size(); ++i) {
        const auto& g = (*groups)[i];
        const std::string where = "groups[" + std::to_string(i) + "]";
        if (!g.is_object() || !g.contains("name") || !g["name"].is_string())
            return fail(where + " needs a \"name\"");
        const std::string groupName = g["name"].get<std::string>();
        // Parents and exposed parameters are looked up by name, so a name has to be unique.
        if (mixer->FindGroup(groupName))
            return fail(where + " repeats the group '" + groupName + "'");
        AudioMixerGroup* parent = nullptr;
        if (g.contains("parent")) {
            if (!g["parent"].is_string())
                return fail(where + ".parent is not a group name");
            // Only groups already added can be found. That rules out cycles and a group being its
            // own parent, and gives Recompute its parent-first order.
            auto found = mixer->FindGroup(g["parent"].get<std::string>());
            if (!found)
                return fail(where + ".parent '" + g["parent"].get<std::string>() + "' is not listed before it");
            parent = found.get();
        } else if (i > 0) {
            parent = mixer->m_Groups.front().get();
        }
        float volume = 0.0f;
        if (g.contains("volume")) {
            if (!FiniteNumber(g["volume"], volume))
                return fail(where + ".volume is not a number");
        }
        // Each group has its own heap allocation, so raw parent pointers stay valid when the
        // vector grows.
        mixer->m_Groups.push_back(std::make_shared<AudioMixerGroup>(groupName, parent, volume));
    }
    if (const auto exposed = data.find("exposed"); exposed != data.end()) {
        if (!exposed->is_object())
            return fail("\"exposed\" must map parameter names to group names");
        for (const auto& [parameter, groupName] : exposed->items()) {
            if (!groupName.is_string())
                return fail("exposed." + parameter + " is not a group name");
            auto group = mixer->FindGroup(groupName.get<std::string>());
            if (!group)
                return fail("exposed." + parameter + " names the unknown group '" + groupName.get<std::string>() + "'");
            mixer->m_Exposed[parameter] = group.get();
        }
    }
    // Groups start with a gain of 1 whatever their volume, so the gains must be computed before
    // the mixer is handed out.
    mixer->Recompute();
    result.mixer = std::move(mixer);
    return result;
}

AudioMixerLoad AudioMixer::FromText(std::string name, std::string_view text) {
    // With exceptions turned off, a syntax error comes back as a discarded value.
    auto data = nlohmann::json::parse(text, nullptr, false);
    if (data.is_discarded() || !JsonDepthAtMost(data)) {
        AudioMixerLoad result;
        result.error = "audio mixer '" + name + "': not valid JSON, or nested too deep";
        return result;
    }
    return FromJson(std::move(name), data);
}

AudioMixerPtr AudioMixer::CreateDefault(std::string name) {
    const nlohmann::json data = {
        {"groups",
         {{{"name", "Master"}},
          {{"name", "Music"}, {"parent", "Master"}},
          {{"name", "SFX"}, {"parent", "Master"}},
          {{"name", "Voice"}, {"parent", "Master"}}}},
        {"exposed",
         {{"MasterVolume", "Master"}, {"MusicVolume", "Music"}, {"SFXVolume", "SFX"}, {"VoiceVolume", "Voice"}}}};
    return FromJson(std::move(name), data).mixer;
}

AudioMixerGroupPtr AudioMixer::FindGroup(std::string_view groupName) const {
    for (const auto& g : m_Groups)
        if (g->name() == groupName)
            return g;
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view parameter, float value) {
    const auto it = m_Exposed.find(parameter);
    if (it == m_Exposed.end()) {
        // emplace reports an insertion only the first time, so a caller that sets the same unknown
        // name every frame logs one warning per mixer.
        if (m_ReportedUnknown.emplace(parameter).second)
            Log::Warning("audio mixer '" + m_Name + "' has no exposed parameter '" + std::string(parameter) + "'");
        return false;
    }
    // The level is stored unclamped and limited only in DbToLinear: 30 dB reads back as 30 but
    // plays with the gain of 20 dB, which is 10.
    it->second->m_VolumeDb = value;
    Recompute();
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& value) const {
    const auto it = m_Exposed.find(parameter);
    if (it == m_Exposed.end())
        return false;
    value = it->second->m_VolumeDb;
    return true;
}

bool AudioMixer::ClearFloat(std::string_view parameter) {
    const auto it = m_Exposed.find(parameter);
    if (it == m_Exposed.end())
        return false;
    // Restores only this group's own level; changes made to its parents stay.
    it->second->m_VolumeDb = it->second->m_BaseDb;
    Recompute();
    return true;
}

// The names come out sorted, because the map is ordered by key.
std::vector<std::string> AudioMixer::exposedParameters() const {
    std::vector<std::string> names;
    for (const auto& [parameter, group] : m_Exposed)
        names.push_back(parameter);
    return names;
}

// Multiplies gains down the tree: Master at -6 dB is about 0.5, so SFX at -6 dB below it ends near
// 0.25. A parent at -80 dB or lower silences its whole subtree.
void AudioMixer::Recompute() {
    // Parents come before their children, so one pass in order sees each parent's final gain.
    for (const auto& g : m_Groups) {
        float gain = DbToLinear(g->m_VolumeDb);
        if (g->m_Parent)
            gain *= g->m_Parent->gain();
        // Relaxed order is enough because each gain stands alone; a block mixed during this pass
        // may combine old and new gains.
        g->m_Gain.store(gain, std::memory_order_relaxed);
    }
}

} // namespace fen
