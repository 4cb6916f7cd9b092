#include "platform/core/Template.h"

#include "platform/base/Log.h"

namespace fen {

std::shared_ptr<Template> Template::Load(const std::string& name, std::string* error) {
    auto fail = [&](const std::string& reason) -> std::shared_ptr<Template> {
        if (error)
            *error = reason;
        else
            Log::Error("Template \"" + name + "\" not loaded: " + reason);
        return nullptr;
    };
    std::string reason;
    // Refuses paths, and symbolic links that lead out of the templates folder.
    auto path = Resources::PathOf("templates", name, ".json", &reason);
    if (!path)
        return fail(reason);
    auto j = Resources::LoadJsonFile(*path, reason);
    if (!j)
        return fail(reason);
    if (!j->is_object())
        return fail(path->string() + ": the file must hold one object");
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
