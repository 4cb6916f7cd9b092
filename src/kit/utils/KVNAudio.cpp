/*
 * Plays single sounds at a point on temporary objects, prepares sources for sound effects and
 * picks random clips. PlayClipAtPoint creates the object, applies SetupForSFX before playing and
 * schedules the object's destruction.
 */
#include "kit/utils/KVNAudio.h"

#include "kit/utils/GameSettings.h"
#include "kit/utils/LevelCache.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Random.h"

namespace Korvane::Utils {

fen::Transform* KVNAudio::PlayClipAtPoint(fen::Engine& engine, const fen::AudioClipPtr& clip, const glm::vec3& position,
                                          float lifetime) {
    fen::GameObject* go = LevelCache::MoveToCache(engine.CreateObject(OneShotName));
    if (clip) {
        go->transform().position(position);
        auto* source = go->AddComponent<fen::AudioSource>();
        SetupForSFX(source);
        source->PlayOneShot(clip);
        // Written as a negation so that NaN also falls back to the clip's length. A lifetime of 0
        // with a 1.5 s clip gives 1.5 s.
        if (!(lifetime > 0.0f))
            lifetime = clip->length();
    }
    engine.Destroy(go, lifetime);
    // The transform belongs to the temporary object, so the pointer must not be used after the
    // lifetime ends.
    return &go->transform();
}

fen::Transform* KVNAudio::PlayClipAtPoint(fen::Engine& engine, const fen::AssetRef<fen::AudioClip>& clip,
                                          const glm::vec3& position, float lifetime) {
    return PlayClipAtPoint(engine, fen::AudioClipPtr(clip.asset), position, lifetime);
}

void KVNAudio::SetupForSFX(fen::AudioSource* m_Audio) {
    if (!m_Audio)
        return;
    m_Audio->SetOutput(GameSettings::SFXOutput());
    m_Audio->playOnAwake = false;
    m_Audio->loop = false;
    m_Audio->spatialBlend = 1.0f;
    m_Audio->pitch = fen::Time::timeScale();
}

fen::AudioClipPtr KVNAudio::GetRandomClip(const std::vector<fen::AudioClipPtr>& clipsArray) {
    if (clipsArray.empty())
        return nullptr;
    // The upper bound is exclusive: three clips give an index from 0 to 2.
    return clipsArray[static_cast<size_t>(fen::Random::Range(0, static_cast<int>(clipsArray.size())))];
}

fen::AudioClipPtr KVNAudio::GetRandomClip(const std::vector<fen::AssetRef<fen::AudioClip>>& clipsArray) {
    if (clipsArray.empty())
        return nullptr;
    return clipsArray[static_cast<size_t>(fen::Random::Range(0, static_cast<int>(clipsArray.size())))].asset;
}

} // namespace Korvane::Utils
