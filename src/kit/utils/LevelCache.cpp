#include "kit/utils/LevelCache.h"

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

namespace Korvane::Utils {

fen::Handle<fen::Transform> LevelCache::m_Cache;

fen::Transform* LevelCache::cache(fen::Engine& engine) {
    fen::Transform* holder = m_Cache.Get();
    // A holder already condemned (its scene is going) counts as gone, so nothing new
    // is parented into an object about to disappear; one of another engine is not this one's.
    if (holder && !holder->gameObject().destroying() && holder->gameObject().engine() == &engine)
        return holder;
    holder = &engine.CreateObject(HolderName)->transform();
    m_Cache = holder;
    return holder;
}

fen::GameObject* LevelCache::MoveToCache(fen::GameObject* obj) {
    // A staged object has no engine and no cache to go to.
    if (!obj || !obj->engine())
        return obj;
    obj->transform().SetParent(cache(*obj->engine()), true);
    return obj;
}

} // namespace Korvane::Utils
