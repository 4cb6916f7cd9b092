/*
 * Makes templates either from a file, where Load passes on the reason of the first step that fails
 * and accepts only a JSON object, or from JSON in memory, which FromJson takes as it is.
 */
#include "platform/core/Template.h"

#include "platform/core/Resources.h"

namespace fen {

Loaded<std::shared_ptr<Template>> Template::Load(const std::string& name) {
    // Refuses paths, and symbolic links that lead out of the templates folder.
    auto path = Resources::PathOf("templates", name, ".json");
    if (!path)
        return path.failure();
    auto j = Resources::LoadJsonFile(*path);
    if (!j)
        return j.failure();
    if (!j->is_object())
        return LoadError{path->string() + ": the file must hold one object"};
    auto t = std::make_shared<Template>();
    t->name = name;
    t->file = path->string();
    t->data = std::move(*j);
    return t;
}

std::uint64_t Template::NextSerial() {
    // Raised before it is returned, so the first serial is 1, not 0.
    static std::uint64_t next = 0;
    return ++next;
}

std::shared_ptr<Template> Template::FromJson(std::string name, nlohmann::json data) {
    auto t = std::make_shared<Template>();
    t->name = std::move(name);
    // Built from t->name because name has already been moved from; "duck" gives "<duck>".
    t->file = "<" + t->name + ">";
    t->data = std::move(data);
    return t;
}

} // namespace fen
