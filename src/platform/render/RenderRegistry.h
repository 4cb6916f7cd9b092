#pragma once
// The enabled render components, kept as they enable and disable, so that gathering
// a frame never walks the whole scene.
#include <algorithm>
#include <vector>

namespace fen {

template <class T>
class RenderRegistry {
public:
    static std::vector<T*>& All() {
        static std::vector<T*> items;
        return items;
    }
    static void Add(T* item) {
        auto& v = All();
        if (std::find(v.begin(), v.end(), item) == v.end())
            v.push_back(item);
    }
    static void Remove(T* item) {
        auto& v = All();
        v.erase(std::remove(v.begin(), v.end(), item), v.end());
    }
};

} // namespace fen
