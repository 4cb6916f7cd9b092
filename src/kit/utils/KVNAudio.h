#pragma once
// One-shot sounds at a point, the standard set-up of the kit's sound-effect sources, and
// a random pick from a list of clips.
#include "platform/audio/fwd.h"
#include "platform/core/AssetRef.h"

#include <glm/vec3.hpp>

#include <vector>

namespace fen {
class Engine;
class AudioSource;
class AudioClip;
class Transform;
} // namespace fen

namespace Korvane::Utils {

class KVNAudio {
public:
    static constexpr const char* OneShotName = "KVN_OneShotSound";

    // A new object "KVN_OneShotSound" in the engine's level cache that plays clip once at
    // position and is destroyed after lifetime seconds (the clip's length when lifetime <= 0).
    // Without a clip the object is still made, silent, at the origin.
    static fen::Transform* PlayClipAtPoint(fen::Engine& engine, const fen::AudioClipPtr& clip,
                                           const glm::vec3& position, float lifetime);
    static fen::Transform* PlayClipAtPoint(fen::Engine& engine, const fen::AssetRef<fen::AudioClip>& clip,
                                           const glm::vec3& position, float lifetime);

    // SFX output group, no play on creation, no loop, fully positional, pitch = the time
    // scale now (taken once). Nothing happens without a source.
    static void SetupForSFX(fen::AudioSource* m_Audio);

    // A uniformly drawn element; none for an empty list.
    static fen::AudioClipPtr GetRandomClip(const std::vector<fen::AudioClipPtr>& clipsArray);
    static fen::AudioClipPtr GetRandomClip(const std::vector<fen::AssetRef<fen::AudioClip>>& clipsArray);
};

} // namespace Korvane::Utils
