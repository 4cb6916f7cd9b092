#pragma once
// A copyable object tree stored as JSON under content/templates (ducks, effects, the HUD).
// Components name one through a TemplateRef (platform/core/AssetRef.h).
#include "platform/base/Loaded.h"
#include "platform/core/AssetRef.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>

namespace fen {

class Template {
public:
    std::string name;
    std::string file;
    nlohmann::json data; // one object entry, in the scene-file object format
    // Tells templates apart for as long as the program runs, also one made where a freed one was.
    std::uint64_t serial = NextSerial();

    // Reads content/templates/<name>.json; fails when the name is refused or the file is
    // missing, malformed or not one object.
    static Loaded<std::shared_ptr<Template>> Load(const std::string& name);
    static std::shared_ptr<Template> FromJson(std::string name, nlohmann::json data);

private:
    static std::uint64_t NextSerial();
};

} // namespace fen
