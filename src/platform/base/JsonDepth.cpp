/*
 * Walks the document with its own stack of container and depth pairs, so deep nesting uses heap
 * memory, not the call stack.
 */
#include "platform/base/JsonDepth.h"

#include <nlohmann/json.hpp>

#include <utility>
#include <vector>

namespace fen {

bool JsonDepthAtMost(const nlohmann::json& document, int maxDepth) {
    std::vector<std::pair<const nlohmann::json*, int>> stack{{&document, 0}};
    while (!stack.empty()) {
        auto [value, depth] = stack.back();
        stack.pop_back();
        if (!value->is_structured())
            continue;
        // With maxDepth 1, [1] passes at depth 0, but [[1]] fails once the inner array is popped
        // at depth 1.
        if (depth + 1 > maxDepth)
            return false;
        for (const nlohmann::json& inner : *value)
            if (inner.is_structured())
                stack.emplace_back(&inner, depth + 1);
    }
    return true;
}

} // namespace fen
