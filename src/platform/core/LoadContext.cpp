/*
 * Builds located error texts, holds references back until their targets exist, and writes
 * references on saving. Later stores the current place with each callback, and ResolveAll runs the
 * callbacks once objects is filled.
 */
#include "platform/core/LoadContext.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

#include <nlohmann/json.hpp>

namespace fen {

bool LoadContext::Fail(const std::string& reason) {
    // Only the first failure is kept. With no file, path "Root/Child" and field "speed", the text
    // starts "<memory>: Root/Child: speed: ".
    if (m_Error.empty()) {
        m_Error = file.empty() ? std::string("<memory>") : file;
        m_Error += ": " + (objectPath.empty() ? std::string("/") : objectPath);
        if (!field.empty())
            m_Error += ": " + field;
        m_Error += ": " + reason;
    }
    return false;
}

bool LoadContext::Fail(const LoadError& located) {
    if (m_Error.empty())
        m_Error = located.text;
    return false;
}

void LoadContext::Later(std::string path, std::function<bool(GameObject*, std::string&)> apply) {
    m_Fixups.push_back({file, objectPath, field, std::move(path), std::move(apply)});
}

bool LoadContext::ResolveAll() {
    for (Fixup& f : m_Fixups) {
        // The reader has moved on since Later was called, so the place is put back for Fail to
        // name.
        objectPath = f.objectPath;
        field = f.field;
        auto it = objects.find(f.path);
        if (it == objects.end())
            return Fail("dangling reference \"@" + f.path + "\"");
        std::string reason;
        if (!f.apply(it->second, reason))
            return Fail(reason);
    }
    m_Fixups.clear();
    // Still false if an error was recorded before the references were resolved.
    return !failed();
}

nlohmann::json SaveContext::RefTo(const Object* target) const {
    if (!target)
        return nullptr;
    const GameObject* go = dynamic_cast<const GameObject*>(target);
    // A component is written as its object's path, so the path alone does not tell which component
    // was meant.
    if (!go)
        if (auto* c = dynamic_cast<const Component*>(target))
            go = &c->gameObject();
    if (go) {
        auto it = paths.find(go);
        if (it != paths.end())
            return "@" + it->second;
    }
    ObjectId id = target->id();
    // Outside the saved tree, index 3 with generation 1 becomes {"id": [3, 1]}.
    return nlohmann::json{{"id", {id.index, id.generation}}};
}

} // namespace fen
