/*
 * Prints JSON as text, replacing invalid UTF-8 where dump would otherwise throw.
 */
#include "platform/base/JsonText.h"

#include <nlohmann/json.hpp>

namespace fen {

std::string JsonText(const nlohmann::json& value, int indent) {
    return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace fen
