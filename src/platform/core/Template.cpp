#include "platform/core/Template.h"

#include "platform/base/Log.h"

namespace fen {

std::shared_ptr<Template> Template::Load(const std::string& name) {
    auto path = Resources::PathOf("templates", name, ".json");
    if (!path)
        return nullptr;
    std::string error;
    auto j = Resources::LoadJsonFile(*path, error);
    if (!j) {
        Log::Error("Template \"" + name + "\" not loaded: " + error);
        return nullptr;
    }
    if (!j->is_object()) {
        Log::Error("Template \"" + name + "\" not loaded: " + path->string() + ": the file must hold one object");
        return nullptr;
    }
    auto t = std::make_shared<Template>();
    t->name = name;
    t->file = path->string();
    t->data = std::move(*j);
    return t;
}

std::shared_ptr<Template> Template::FromJson(std::string name, nlohmann::json data) {
    auto t = std::make_shared<Template>();
    t->name = std::move(name);
    t->file = "<" + t->name + ">";
    t->data = std::move(data);
    return t;
}

} // namespace fen
