#pragma once
// One holder object per scene, "KVN_LevelCache", under which short-lived service objects
// (sounds, timers, spawned effects) are collected. It dies with the scene and is made
// again on the next use.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <type_traits>

namespace fen {
class Engine;
class GameObject;
class Transform;
} // namespace fen

namespace Korvane::Utils {

class LevelCache {
public:
    static constexpr const char* HolderName = "KVN_LevelCache";

    // The engine's holder transform, created first when there is none.
    static fen::Transform* cache(fen::Engine& engine);

    // Moves the object under its engine's holder, keeping its world placement; returns it.
    static fen::GameObject* MoveToCache(fen::GameObject* obj);
    template <class T>
    requires std::is_base_of_v<fen::Component, T>
    static T* MoveToCache(T* obj) {
        if (obj)
            MoveToCache(&obj->gameObject());
        return obj;
    }

private:
    static fen::Handle<fen::Transform> m_Cache;
};

} // namespace Korvane::Utils
