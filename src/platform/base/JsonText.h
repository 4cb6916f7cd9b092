#pragma once
// JSON written for people and tools (reports, dumps, console replies). Text that came from
// outside (log lines, stored settings, names in content) may hold invalid UTF-8; those bytes
// become U+FFFD here instead of failing the whole document.
#include <nlohmann/json_fwd.hpp>

#include <string>

namespace fen {

// indent < 0: one line; otherwise pretty-printed with that many spaces.
std::string JsonText(const nlohmann::json& value, int indent = -1);

} // namespace fen
