#pragma once
// The nesting depth of parsed JSON, measured without recursion. Copying, printing and
// comparing nlohmann values recurse once per level, so every reader of outside JSON refuses
// documents deeper than kMaxJsonDepth right after parsing, before anything copies them.
#include <nlohmann/json_fwd.hpp>

namespace fen {

// Objects and arrays inside one another: a scene's 256 levels of children take about 520.
constexpr int kMaxJsonDepth = 1024;

// True when no value of the document lies deeper than maxDepth levels of objects and arrays.
bool JsonDepthAtMost(const nlohmann::json& document, int maxDepth = kMaxJsonDepth);

} // namespace fen
