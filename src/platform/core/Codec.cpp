/*
 * Converts fields between JSON and engine values: number lists, colours, rotations, object
 * references and event listeners. Readers report bad input through ctx.Fail. A text reference
 * starting with @ is handed to ctx.Later with a callback that receives the object, while an id
 * reference is looked up at once with Object::Find. The struct functions walk a TypeInfo and leave
 * each value to that field's own read or write function, with ctx.field carrying the dotted path
 * while reading.
 */
#include "platform/core/Codec.h"

#include "platform/core/Reflect.h"
#include "platform/math/Rotation.h"

namespace fen {

namespace {
// Drops the first character unseen, so callers check for the '@' first; an empty string would
// throw. "@/Path/To" and "@Path/To" both give "Path/To".
std::string StripRef(const std::string& s) {
    std::string p = s.substr(1);
    while (!p.empty() && p.front() == '/')
        p.erase(p.begin());
    return p;
}
} // namespace

namespace detail {

// A failure partway leaves the earlier slots of out overwritten, which is why the colour and
// rotation readers pass local arrays and copy them only on success.
bool ReadFloats(float* out, int n, const nlohmann::json& in, LoadContext& ctx) {
    if (!in.is_array() || static_cast<int>(in.size()) != n)
        return ctx.Fail("expected a list of " + std::to_string(n) + " numbers");
    for (int i = 0; i < n; ++i)
        if (!FiniteNumber(in[static_cast<size_t>(i)], out[i]))
            return ctx.Fail("expected a list of " + std::to_string(n) + " finite numbers");
    return true;
}

bool ReadColor(Color& out, const nlohmann::json& in, LoadContext& ctx) {
    if (in.is_string()) {
        std::string s = in.get<std::string>();
        if (s.size() == 7 || s.size() == 9) {
            if (s[0] != '#')
                return ctx.Fail("expected a colour \"#RRGGBB\" or [r, g, b, a]");
            // Alpha starts at 255, so the three bytes of "#FF8000" give an opaque 255, 128, 0,
            // 255.
            unsigned v[4] = {0, 0, 0, 255};
            const size_t bytes = (s.size() - 1) / 2; // RGB or RGBA
            for (size_t i = 0; i < bytes; ++i) {
                char* end = nullptr;
                std::string byte = s.substr(1 + i * 2, 2);
                v[i] = static_cast<unsigned>(std::strtoul(byte.c_str(), &end, 16));
                if (!end || *end)
                    return ctx.Fail("expected a colour \"#RRGGBB\" or [r, g, b, a]");
            }
            out = Color::FromBytes(static_cast<std::uint8_t>(v[0]), static_cast<std::uint8_t>(v[1]),
                                   static_cast<std::uint8_t>(v[2]), static_cast<std::uint8_t>(v[3]));
            return true;
        }
        return ctx.Fail("expected a colour \"#RRGGBB\" or [r, g, b, a]");
    }
    float f[4] = {0, 0, 0, 1};
    // Three numbers keep the default alpha of 1. Every other shape goes to the four-number read,
    // which rejects wrong sizes and non-lists.
    if (in.is_array() && in.size() == 3) {
        if (!ReadFloats(f, 3, in, ctx))
            return false;
    } else if (!ReadFloats(f, 4, in, ctx)) {
        return false;
    }
    out = Color{f[0], f[1], f[2], f[3]};
    return true;
}

bool ReadQuat(glm::quat& out, const nlohmann::json& in, LoadContext& ctx) {
    if (in.is_array() && in.size() == 3) {
        glm::vec3 e;
        if (!ReadFloats(&e[0], 3, in, ctx))
            return false;
        out = Rot::Euler(e);
        return true;
    }
    float q[4];
    if (!ReadFloats(q, 4, in, ctx))
        return ctx.Fail("expected Euler angles [x, y, z] or a quaternion [x, y, z, w]");
    // glm's constructor takes w first while the JSON has it last: [0, 0, 0, 1] becomes quat(1, 0,
    // 0, 0), the identity. Normalising absorbs rounding in written values, and glm turns an
    // all-zero quaternion into the identity.
    out = glm::normalize(glm::quat(q[3], q[0], q[1], q[2]));
    return true;
}

// set stores the result and may refuse it with a reason; pick chooses what the field wants from a
// GameObject, null if it has none. Null and "" both clear the field through set(nullptr).
bool ReadRef(const nlohmann::json& in, LoadContext& ctx, std::function<bool(Object*, std::string&)> set,
             std::function<Object*(GameObject*)> pick) {
    std::string reason;
    if (in.is_null())
        return set(nullptr, reason);
    if (in.is_string()) {
        std::string s = in.get<std::string>();
        if (s.empty())
            return set(nullptr, reason);
        if (s[0] != '@')
            return ctx.Fail("expected a reference \"@Path/To/Object\"");
        // set and pick are copied into the callback, so it does not depend on this call's locals.
        // Whatever they point to themselves must still live when it runs.
        ctx.Later(StripRef(s), [set, pick](GameObject* go, std::string& why) {
            Object* o = pick(go);
            if (!o) {
                why = "the referenced object has no component of the field's type";
                return false;
            }
            return set(o, why);
        });
        return true;
    }
    if (in.is_object() && in.contains("id") && in["id"].is_array() && in["id"].size() == 2 &&
        in["id"][0].is_number_unsigned() && in["id"][1].is_number_unsigned()) {
        ObjectId id{in["id"][0].get<std::uint32_t>(), in["id"][1].get<std::uint32_t>()};
        Object* o = Object::Find(id);
        if (o) {
            // Only a GameObject goes through pick; a component found by its id is passed to set as
            // it is.
            if (auto* go = dynamic_cast<GameObject*>(o))
                o = pick(go);
        }
        // An outside object destroyed since the copy was taken reads as empty.
        if (!set(o, reason))
            return ctx.Fail(reason);
        return true;
    }
    return ctx.Fail("expected a reference \"@Path/To/Object\"");
}

bool ReadListeners(std::vector<PersistentListener>& out, const nlohmann::json& in, LoadContext& ctx) {
    if (!in.is_array())
        return ctx.Fail("expected a list of listeners");
    out.clear();
    // Sized once, before the loop, because the callbacks below keep pointers to elements. Resizing
    // the list before they have run would leave those pointers dangling.
    out.resize(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        const nlohmann::json& l = in[i];
        if (!l.is_object() || !l.contains("target") || !l.contains("method") || !l["method"].is_string() ||
            !(l["target"].is_string() || l["target"].is_object()))
            return ctx.Fail("a listener needs \"target\" and \"method\"");
        std::string method = l["method"].get<std::string>();
        auto componentField = l.find("component");
        auto dynamicField = l.find("dynamic");
        if (componentField != l.end() && !componentField->is_string())
            return ctx.Fail("a listener's \"component\" must be a type name (text)");
        if (dynamicField != l.end() && !dynamicField->is_boolean())
            return ctx.Fail("a listener's \"dynamic\" must be true or false");
        std::string component = componentField != l.end() ? componentField->get<std::string>() : std::string();
        bool dynamic = dynamicField != l.end() && dynamicField->get<bool>();
        out[i].method = method;
        out[i].dynamic = dynamic;
        bool hasArg = l.contains("arg");
        if (hasArg) {
            const nlohmann::json& a = l["arg"];
            // The JSON type decides the argument's kind: 3 becomes an int, 3.0 a float and "@Door"
            // a reference. 3000000000 is too large for an int, matches no later branch and ends in
            // the error.
            if (a.is_boolean())
                out[i].arg = Value(a.get<bool>());
            else if (int whole = 0; a.is_number_integer() && WholeNumber(a, whole))
                out[i].arg = Value(whole);
            else if (float number = 0; a.is_number_float() && FiniteNumber(a, number))
                out[i].arg = Value(number);
            else if (a.is_string() && !a.get<std::string>().empty() && a.get<std::string>()[0] == '@') {
                PersistentListener* target = &out[i];
                // The argument is set when the callback runs, and holds the object's id, not a
                // pointer to it.
                ctx.Later(StripRef(a.get<std::string>()), [target](GameObject* go, std::string&) {
                    target->arg = Value(ObjectRef{go->id()});
                    return true;
                });
            } else if (a.is_string())
                out[i].arg = Value(a.get<std::string>());
            else
                return ctx.Fail("a listener's argument must be a number, bool, text or reference");
        }
        // A dynamic listener needs a method with one parameter even without "arg"; having both
        // still counts as one.
        int argCount = (hasArg || dynamic) ? 1 : 0;
        PersistentListener* target = &out[i];
        // Binds to the first component, in the object's order, whose type has the method with this
        // argument count; a "component" name skips all other types. Captures are by value, since
        // the callback may outlive this loop pass.
        auto bind = [target, method, component, argCount](GameObject* go, std::string& why) {
            for (const auto& c : go->components()) {
                const TypeInfo* info = Types::Of(*c);
                if (!info || (!component.empty() && info->name != component))
                    continue;
                if (info->FindMethod(method, argCount, true)) {
                    target->target = Handle<Component>(c.get());
                    return true;
                }
            }
            why = "listener method \"" + method + "\" with " + std::to_string(argCount) + " argument(s) not found on " +
                  go->name();
            return false;
        };
        if (l["target"].is_object()) {
            // A listener on an object outside a copied tree: bound to that live object now.
            GameObject* outside = nullptr;
            // Capturing locals by reference works here because an object target takes ReadRef's id
            // branch, which calls set before it returns.
            bool ok = ReadRef(
                l["target"], ctx,
                [&](Object* o, std::string&) {
                    outside = dynamic_cast<GameObject*>(o);
                    // A component is widened to its owner, since bind searches the whole object
                    // for the method.
                    if (auto* c = dynamic_cast<Component*>(o))
                        outside = &c->gameObject();
                    return true;
                },
                [](GameObject* go) -> Object* { return go; });
            if (!ok)
                return false;
            std::string why;
            // When the id finds no live object, the listener stays in the list unbound and loading
            // goes on.
            if (outside && !bind(outside, why))
                return ctx.Fail(why);
            continue;
        }
        std::string targetPath = l["target"].get<std::string>();
        if (targetPath.empty() || targetPath[0] != '@')
            return ctx.Fail("expected a reference \"@Path/To/Object\"");
        ctx.Later(StripRef(targetPath), bind);
    }
    return true;
}

nlohmann::json WriteListeners(const std::vector<PersistentListener>& in, SaveContext& ctx) {
    nlohmann::json a = nlohmann::json::array();
    for (const PersistentListener& l : in) {
        nlohmann::json j;
        Component* c = l.target.Get();
        j["target"] = ctx.RefTo(c);
        // The type name lets ReadListeners find the same type again when several components on the
        // object have a method of that name.
        if (c)
            if (const TypeInfo* info = Types::Of(*c))
                j["component"] = info->name;
        j["method"] = l.method;
        switch (l.arg.kind()) {
        case EValueKind::Int: j["arg"] = l.arg.AsInt(); break;
        // nlohmann keeps a whole float such as 3.0 apart from the integer 3, so it reads back as a
        // float.
        case EValueKind::Float: j["arg"] = l.arg.AsFloat(); break;
        case EValueKind::Bool: j["arg"] = l.arg.AsBool(); break;
        case EValueKind::String: j["arg"] = l.arg.AsString(); break;
        case EValueKind::Object: j["arg"] = ctx.RefTo(l.arg.AsObject()); break;
        // Without "arg" the reader looks for a method with no parameters, unless the listener is
        // dynamic.
        case EValueKind::None: break;
        }
        // Left out when false, which is what the reader assumes for a missing field.
        if (l.dynamic)
            j["dynamic"] = true;
        a.push_back(std::move(j));
    }
    return a;
}

} // namespace detail

// Goes by the keys in the JSON, not by the type's fields: a field the record omits keeps its
// value, and a key the type does not know is an error.
bool ReadStructFields(void* object, const TypeInfo& info, const nlohmann::json& in, LoadContext& ctx) {
    if (!in.is_object())
        return ctx.Fail("expected a record {\"field\": value}");
    std::string outer = ctx.field;
    for (auto it = in.begin(); it != in.end(); ++it) {
        const FieldInfo* f = info.FindField(it.key());
        // Inside "light", the key "color" makes the path "light.color"; at the top level the path
        // is the key alone.
        ctx.field = outer.empty() ? it.key() : outer + "." + it.key();
        if (!f)
            return ctx.Fail("unknown field");
        if (!f->read(object, it.value(), ctx))
            return false;
    }
    // Restored only on success, so after a failure the path still names the field that was
    // refused.
    ctx.field = outer;
    return true;
}

// Writes every field of the type, defaults included. The object must really be of the type info
// describes, as the void pointer cannot be checked.
nlohmann::json WriteStructFields(const void* object, const TypeInfo& info, SaveContext& ctx) {
    nlohmann::json j = nlohmann::json::object();
    for (const FieldInfo& f : info.fields)
        j[f.name] = f.write(object, ctx);
    return j;
}

} // namespace fen
