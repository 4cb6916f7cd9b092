#pragma once
// The key an object has in "@Root/Child" references: its path of names, with "#2", "#3"
// for a repeated name among siblings (in file order). Shared by the loader and by tools
// that edit scene files.
#include <string>

namespace fen {

template <class Map> std::string UniqueReferenceKey(const Map& taken, const std::string& base) {
    if (!taken.count(base))
        return base;
    for (int n = 2;; ++n) {
        std::string k = base + "#" + std::to_string(n);
        if (!taken.count(k))
            return k;
    }
}

} // namespace fen
