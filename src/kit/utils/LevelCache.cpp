#include "kit/utils/LevelCache.h"

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

namespace Korvane::Utils {

fen::Handle<fen::Transform> LevelCache::m_Cache;

fen::Transform* LevelCache::cache() {
    fen::Transform* holder = m_Cache.Get();
    // A holder already condemned (its scene is going) counts as gone, so nothing new
    // is parented into an object about to disappear.
    if (holder && !holder->gameObject().destroying())
        return holder;
    fen::Engine* engine = fen::Engine::Current();
    if (!engine)
        return nullptr;
    holder = &engine->CreateObject(HolderName)->transform();
    m_Cache = holder;
    return holder;
}

fen::GameObject* LevelCache::MoveToCache(fen::GameObject* obj) {
    if (!obj)
        return obj;
    if (fen::Transform* holder = cache())
        obj->transform().SetParent(holder, true);
    return obj;
}

} // namespace Korvane::Utils
