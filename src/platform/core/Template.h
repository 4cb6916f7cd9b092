#pragma once
// A copyable object tree stored as JSON under content/templates (ducks, effects, the HUD).
#include "platform/core/Resources.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace fen {

class Template {
public:
    std::string name;
    std::string file;
    nlohmann::json data; // one object entry, in the scene-file object format

    // Loads content/templates/<name>.json; null when it is missing or malformed, with the
    // reason in *error, or logged once when error is null.
    static std::shared_ptr<Template> Load(const std::string& name, std::string* error = nullptr);
    static std::shared_ptr<Template> FromJson(std::string name, nlohmann::json data);
};

using TemplateRef = AssetRef<Template>;

} // namespace fen
