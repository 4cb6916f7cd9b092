#pragma once
// Forward declarations of the audio module, so headers that only pass these around stay light.
#include <memory>

namespace fen {

class AudioClip;
class AudioMixer;
class AudioMixerGroup;
class SoftwareMixer;
class AudioDevice;

using AudioClipPtr = std::shared_ptr<const AudioClip>;
using AudioMixerPtr = std::shared_ptr<AudioMixer>;
using AudioMixerGroupPtr = std::shared_ptr<AudioMixerGroup>;

} // namespace fen
