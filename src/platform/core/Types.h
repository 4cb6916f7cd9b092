#pragma once
// The registry of reflected classes: fields (for scene files, copies and dumps) and
// callable methods (messages, events and routines by name). Light header; the
// templates that fill it live in Reflect.h, included only by registration code.
#include "platform/core/Routine.h"
#include "platform/core/Value.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace fen {

class Component;
class GameObject;
class LoadContext;
class Object;
class SaveContext;

// Where a copied reference should point: the object's counterpart in the copy, or the object
// itself when it lies outside what is being copied.
class ObjectRemap {
public:
    virtual ~ObjectRemap() = default;
    virtual Object* Map(Object* object) const = 0;
};

struct FieldInfo {
    std::string name;
    std::string typeName; // for error texts: "float", "vec3", "Handle<Button>"...
    // Reads the JSON value into the field; false with the reason in the context.
    std::function<bool(void* object, const nlohmann::json& in, LoadContext& ctx)> read;
    std::function<nlohmann::json(const void* object, SaveContext& ctx)> write;
    // Copies the field from another object of the same class without going through JSON,
    // reusing the destination's storage (a pooled copy restored from its template).
    std::function<void(void* to, const void* from, const ObjectRemap& remap)> copy;
};

struct MethodInfo {
    std::string name;
    int argCount = 0;
    EValueKind argKind = EValueKind::None;
    bool inherited = false; // registered by a base class's Reflect
    std::function<void(Component* self, const Value& arg)> call;
    std::function<Routine(Component* self, const Value& arg)> routine; // set for routine methods
};

class TypeInfo {
public:
    std::string name;
    std::type_index type = std::type_index(typeid(void));
    bool isComponent = false;
    unsigned phases = 0;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const FieldInfo* FindField(std::string_view fieldName) const;
    // Own-class methods only unless includeInherited.
    const MethodInfo* FindMethod(std::string_view methodName, int argCount, bool includeInherited) const;
};

namespace Types {
TypeInfo& Add(std::string name, std::type_index type);
const TypeInfo* Find(std::string_view name);
const TypeInfo* Find(std::type_index type);
const TypeInfo* Of(const Component& c);
// The method by name on the component's own registered class (routines and Invoke
// also look at inherited ones).
const MethodInfo* FindMethod(const Component& c, std::string_view method, bool includeInherited, int argCount = -1);
// By-name message: every component of the object whose own class (not a base) has a
// method of exactly this name and argument count gets one call, in component order.
// Misses are silent.
void SendMessage(GameObject& target, std::string_view method, const Value& arg = {}, bool withArg = false);
std::vector<std::string> Names();
} // namespace Types

} // namespace fen
