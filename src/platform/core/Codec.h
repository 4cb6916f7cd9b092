/*
 * Converts field values to and from scene JSON, with one Codec specialisation per kind of type,
 * picked by the compiler from the field's declared type. Each offers a readable type name, a Read
 * that fills the field or reports through the LoadContext, and a Write that produces the JSON
 * form. The list codec calls its element's codec, so lists nest without extra code, and it keeps
 * ctx.field pointing at the element being read. References may be filled in after Read has
 * returned, so a field being loaded has to stay at its address until they are resolved.
 */
#pragma once
// How one field type is read from and written to scene JSON. Included only by
// registration code (through Reflect.h).
#include "platform/base/JsonNumber.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/LoadContext.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/core/Types.h"
#include "platform/math/Color.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include <limits>
#include <string>
#include <type_traits>
#include <vector>

namespace fen {

// Enable exists only for the partial specialisations below: an enable_if_t in that position lets
// one codec serve a whole family, such as all integers and enums, and drops out for other types.
template <class T, class Enable = void> struct Codec; // no codec for this field type: register it or change the field

template <> struct Codec<bool> {
    static std::string Name() { return "bool"; }
    static bool Read(bool& v, const nlohmann::json& in, LoadContext& ctx) {
        if (!in.is_boolean())
            return ctx.Fail("expected a bool");
        v = in.get<bool>();
        return true;
    }
    static nlohmann::json Write(bool v, SaveContext&) { return v; }
};

template <class T>
struct Codec<T, std::enable_if_t<(std::is_integral_v<T> && !std::is_same_v<T, bool>) || std::is_enum_v<T>>> {
    static std::string Name() { return std::is_enum_v<T> ? "enum" : "int"; }
    static bool Read(T& v, const nlohmann::json& in, LoadContext& ctx) {
        if constexpr (std::is_enum_v<T>) {
            // The number is read into the enum's underlying type, so the storage type sets the
            // accepted range. It is not compared with the named enumerators: an integer that fits
            // but names none of them is still stored.
            std::underlying_type_t<T> raw{};
            if (!WholeNumber(in, raw))
                return ctx.Fail("expected an enum value (an integer in range)");
            v = static_cast<T>(raw);
        } else if (!WholeNumber(in, v)) {
            return ctx.Fail("expected an integer from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
                            std::to_string(std::numeric_limits<T>::max()));
        }
        return true;
    }
    static nlohmann::json Write(T v, SaveContext&) { return static_cast<long long>(v); }
};

template <class T> struct Codec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static std::string Name() { return "float"; }
    static bool Read(T& v, const nlohmann::json& in, LoadContext& ctx) {
        if (!FiniteNumber(in, v))
            return ctx.Fail("expected a number");
        return true;
    }
    static nlohmann::json Write(T v, SaveContext&) { return v; }
};

template <> struct Codec<std::string> {
    static std::string Name() { return "string"; }
    static bool Read(std::string& v, const nlohmann::json& in, LoadContext& ctx) {
        if (!in.is_string())
            return ctx.Fail("expected a string");
        v = in.get<std::string>();
        return true;
    }
    static nlohmann::json Write(const std::string& v, SaveContext&) { return v; }
};

namespace detail {
bool ReadFloats(float* out, int n, const nlohmann::json& in, LoadContext& ctx);
bool ReadColor(Color& out, const nlohmann::json& in, LoadContext& ctx);
bool ReadQuat(glm::quat& out, const nlohmann::json& in, LoadContext& ctx);
// "@path" -> a reference resolved later, {"id": [index, generation]} -> a live object, null -> none.
bool ReadRef(const nlohmann::json& in, LoadContext& ctx, std::function<bool(Object*, std::string&)> set,
             std::function<Object*(GameObject*)> pick);
bool ReadListeners(std::vector<PersistentListener>& out, const nlohmann::json& in, LoadContext& ctx);
nlohmann::json WriteListeners(const std::vector<PersistentListener>& in, SaveContext& ctx);
} // namespace detail

template <int N> struct Codec<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static std::string Name() { return "vec" + std::to_string(N); }
    // Hands the helper a pointer to the first component and the count N, which relies on glm
    // storing a vector's floats next to each other.
    static bool Read(V& v, const nlohmann::json& in, LoadContext& ctx) { return detail::ReadFloats(&v[0], N, in, ctx); }
    static nlohmann::json Write(const V& v, SaveContext&) {
        nlohmann::json a = nlohmann::json::array();
        for (int i = 0; i < N; ++i)
            a.push_back(v[i]);
        return a;
    }
};

template <> struct Codec<glm::quat> {
    static std::string Name() { return "rotation"; }
    static bool Read(glm::quat& v, const nlohmann::json& in, LoadContext& ctx) { return detail::ReadQuat(v, in, ctx); }
    // The four numbers become a JSON array in the order x, y, z, w. glm's own constructor usually
    // takes w first, so keep the order in mind when comparing the two.
    static nlohmann::json Write(const glm::quat& q, SaveContext&) { return {q.x, q.y, q.z, q.w}; }
};

template <> struct Codec<Color> {
    static std::string Name() { return "color"; }
    static bool Read(Color& v, const nlohmann::json& in, LoadContext& ctx) { return detail::ReadColor(v, in, ctx); }
    static nlohmann::json Write(const Color& c, SaveContext&) { return {c.r, c.g, c.b, c.a}; }
};

template <class V> struct Codec<std::vector<V>> {
    static std::string Name() { return "list of " + Codec<V>::Name(); }
    static bool Read(std::vector<V>& v, const nlohmann::json& in, LoadContext& ctx) {
        if (!in.is_array())
            return ctx.Fail("expected a list");
        // Clearing before resizing gives every element a fresh default value; resize alone would
        // keep old contents in the slots that survive. The full size is set before any element is
        // read because the Handle codec keeps a pointer to its element, and growing the list later
        // could move the elements and leave that pointer dangling.
        v.clear();
        v.resize(in.size());
        std::string field = ctx.field;
        for (size_t i = 0; i < in.size(); ++i) {
            // Names the element for error messages: in a field "doors" the third entry is read as
            // "doors[2]", and a list inside a list gives "doors[2][0]". The saved name is the base
            // each time, so indices do not pile up. After a failed element the indexed name stays
            // in ctx.field; only a complete read puts the plain name back.
            ctx.field = field + "[" + std::to_string(i) + "]";
            if (!Codec<V>::Read(v[i], in[i], ctx))
                return false;
        }
        ctx.field = field;
        return true;
    }
    static nlohmann::json Write(const std::vector<V>& v, SaveContext& ctx) {
        nlohmann::json a = nlohmann::json::array();
        for (const V& e : v)
            a.push_back(Codec<V>::Write(e, ctx));
        return a;
    }
};

template <class T> struct Codec<Handle<T>> {
    static std::string Name() { return "reference"; }
    static bool Read(Handle<T>& v, const nlohmann::json& in, LoadContext& ctx) {
        // The handle is emptied first, so it refers to nothing until the setter below succeeds,
        // rather than still naming the previous object.
        v.Reset();
        // The setter captures this address, not the value, because it can run after Read has
        // returned.
        Handle<T>* target = &v;
        return detail::ReadRef(
            in, ctx,
            [target](Object* o, std::string& reason) {
                // A null object casts to null and is accepted, which leaves the handle empty. Only
                // a real object of the wrong type is refused, with the reason filled in and the
                // handle untouched.
                T* t = dynamic_cast<T*>(o);
                if (o && !t) {
                    reason = "the referenced object has no component of the field's type";
                    return false;
                }
                *target = Handle<T>(t);
                return true;
            },
            [](GameObject* go) -> Object* {
                // Chooses what a reference to a game object means for this field type: the object
                // itself, its transform through the accessor, or its component of type T, looked
                // up with GetComponent.
                if constexpr (std::is_same_v<T, GameObject>)
                    return go;
                else if constexpr (std::is_same_v<T, Transform>)
                    return &go->transform();
                else
                    return go->GetComponent<T>();
            });
    }
    static nlohmann::json Write(const Handle<T>& v, SaveContext& ctx) { return ctx.RefTo(v.Get()); }
};

template <class T> struct Codec<AssetRef<T>> {
    static std::string Name() { return "asset name"; }
    static bool Read(AssetRef<T>& v, const nlohmann::json& in, LoadContext& ctx) {
        if (in.is_null()) {
            v = {};
            return true;
        }
        if (!in.is_string())
            return ctx.Fail("expected an asset name");
        std::string name = in.get<std::string>();
        // An empty name counts as no asset, just like null, and Write turns an empty name back
        // into null.
        if (name.empty()) {
            v = {};
            return true;
        }
        // The check comes before Load, so a refused name never reaches the resource loader and the
        // field keeps its earlier value.
        if (!Resources::IsSafeName(name))
            return ctx.Fail("refused asset name \"" + name + "\": a name is not a path");
        auto asset = Resources::Load<T>(name);
        // The name is kept even if loading failed and the asset pointer is null, so saving the
        // scene writes the same name again instead of losing it.
        v.name = name;
        v.asset = asset.ValueOr(nullptr);
        // Other missing assets leave the field empty; their loaders substitute and report them.
        if constexpr (std::is_same_v<T, Template>)
            if (!asset)
                return ctx.Fail("unknown template \"" + name + "\" (" + asset.error() + ")");
        return true;
    }
    static nlohmann::json Write(const AssetRef<T>& v, SaveContext&) {
        // Both branches are wrapped in json because the conditional operator needs a common type
        // for null and a string.
        return v.name.empty() ? nlohmann::json(nullptr) : nlohmann::json(v.name);
    }
};

template <> struct Codec<Event> {
    static std::string Name() { return "event"; }
    static bool Read(Event& v, const nlohmann::json& in, LoadContext& ctx) {
        // Only the persistent listeners pass through the codec, in both directions; nothing else
        // in the event is read, written or cleared here.
        return detail::ReadListeners(v.persistent, in, ctx);
    }
    static nlohmann::json Write(const Event& v, SaveContext& ctx) { return detail::WriteListeners(v.persistent, ctx); }
};

template <class A> struct Codec<EventOf<A>> {
    static std::string Name() { return "event"; }
    static bool Read(EventOf<A>& v, const nlohmann::json& in, LoadContext& ctx) {
        return detail::ReadListeners(v.persistent, in, ctx);
    }
    static nlohmann::json Write(const EventOf<A>& v, SaveContext& ctx) {
        return detail::WriteListeners(v.persistent, ctx);
    }
};

} // namespace fen
