#pragma once
// One bus of a mixer asset (Master, Music, SFX, Voice). Sources route their output to a group;
// the group's level and those of its parents scale everything routed to it.
#include "platform/audio/fwd.h"

#include <atomic>
#include <string>

namespace fen {

class AudioMixerGroup {
public:
    AudioMixerGroup(std::string name, AudioMixerGroup* parent, float volumeDb)
        : m_Name(std::move(name)), m_Parent(parent), m_BaseDb(volumeDb), m_VolumeDb(volumeDb) {}

    const std::string& name() const { return m_Name; }
    // Null for the top group.
    const AudioMixerGroup* parent() const { return m_Parent; }
    // The group's own level in decibels.
    float volumeDb() const { return m_VolumeDb; }
    float baseVolumeDb() const { return m_BaseDb; }
    // Linear gain of this group times all its parents; read by the mixing thread.
    float gain() const { return m_Gain.load(std::memory_order_relaxed); }

private:
    friend class AudioMixer;

    std::string m_Name;
    AudioMixerGroup* m_Parent;
    float m_BaseDb;
    float m_VolumeDb;
    std::atomic<float> m_Gain{1.0f};
};

} // namespace fen
