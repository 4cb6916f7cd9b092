/*
 * Keeps one process-wide table of type descriptions, reachable by registered name or by C++ type,
 * and calls component methods by name through it. Add fills the table, and the lookups answer null
 * for something unregistered. A message goes from each component of the target to its runtime
 * type, then to the matching method entry.
 */
#include "platform/core/Types.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/LoadContext.h"

#include <map>
#include <unordered_map>

namespace fen {

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const FieldInfo& f : fields)
        if (f.name == fieldName)
            return &f;
    return nullptr;
}

// A negative argCount accepts any count, so among overloads the first one in methods wins.
const MethodInfo* TypeInfo::FindMethod(std::string_view methodName, int argCount, bool includeInherited) const {
    for (const MethodInfo& m : methods)
        if (m.name == methodName && (argCount < 0 || m.argCount == argCount) && (includeInherited || !m.inherited))
            return &m;
    return nullptr;
}

namespace Types {

namespace {
struct Registry {
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
};
// Built on first use, so registration code that runs during static initialisation finds it ready.
Registry& R() {
    static Registry r;
    return r;
}
} // namespace

// A name already present gets its existing entry back with the type updated. The unique_ptr keeps
// each TypeInfo at a fixed address, which the raw pointers in byType rely on.
TypeInfo& Add(std::string name, std::type_index type) {
    Registry& r = R();
    auto it = r.byName.find(name);
    if (it == r.byName.end()) {
        auto info = std::make_unique<TypeInfo>();
        info->name = name;
        it = r.byName.emplace(name, std::move(info)).first;
    }
    it->second->type = type;
    r.byType[type] = it->second.get();
    return *it->second;
}

const TypeInfo* Find(std::string_view name) {
    auto it = R().byName.find(name);
    return it == R().byName.end() ? nullptr : it->second.get();
}

const TypeInfo* Find(std::type_index type) {
    auto it = R().byType.find(type);
    return it == R().byType.end() ? nullptr : it->second;
}

const TypeInfo* Of(const Component& c) { return Find(std::type_index(typeid(c))); }

const MethodInfo* FindMethod(const Component& c, std::string_view method, bool includeInherited, int argCount) {
    const TypeInfo* info = Of(c);
    return info ? info->FindMethod(method, argCount, includeInherited) : nullptr;
}

void SendMessage(GameObject& target, std::string_view method, const Value& arg, bool withArg) {
    Handle<GameObject> keep(&target);
    // The list is taken before any call because a called method may change the object's
    // components; one that is gone or being destroyed by its turn is skipped.
    std::vector<Handle<Component>> components;
    for (const auto& c : target.components())
        components.emplace_back(c.get());
    for (const Handle<Component>& h : components) {
        Component* c = h.Get();
        if (!c || c->destroying())
            continue;
        if (const MethodInfo* m = FindMethod(*c, method, false, withArg ? 1 : 0); m && m->call)
            m->call(c, arg);
    }
}

std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (const auto& [name, info] : R().byName)
        out.push_back(name);
    return out;
}

} // namespace Types
} // namespace fen
