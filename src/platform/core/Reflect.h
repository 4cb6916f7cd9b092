/*
 * Turns a class's static Reflect into a TypeInfo whose fields and methods work through type-erased
 * callables. Types::Register makes the entry and runs Reflect with a TypeBuilder, which captures
 * member pointers in lambdas for reading, writing, copying and calling by name. Plain structs take
 * the same path through StructInfo, and their Codec lets them nest as fields of other types.
 * Component objects must reach the field callables as pointers to their Component base, because
 * Cast starts from there.
 */
#pragma once
// Registration templates: include only from the .cpp files that register classes.
//   void Duck::Reflect(fen::TypeBuilder<Duck>& t) { t.Field("speed", &Duck::speed); t.Method("Kill", &Duck::Kill); }
//   fen::Types::Register<Duck>("Duck");
#include "platform/core/Codec.h"
#include "platform/core/FieldCopy.h"
#include "platform/core/Component.h"
#include "platform/core/Types.h"

#include <type_traits>

namespace fen {

template <class T> class TypeBuilder {
public:
    TypeBuilder(TypeInfo& info, bool inherited) : m_Info(info), m_Inherited(inherited) {}

    // A serialized field; C may be T or one of its bases.
    template <class C, class M> TypeBuilder& Field(const std::string& name, M C::*member) {
        // Rejects a member of an unrelated class at compile time; a base's member is reached
        // through T.
        static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>);
        FieldInfo f;
        f.name = name;
        f.typeName = Codec<M>::Name();
        f.read = [member](void* obj, const nlohmann::json& in, LoadContext& ctx) {
            return Codec<M>::Read(Cast(obj)->*member, in, ctx);
        };
        f.write = [member](const void* obj, SaveContext& ctx) {
            return Codec<M>::Write(Cast(const_cast<void*>(obj))->*member, ctx);
        };
        // InstancePool::Renew calls this to bring a prototype's value into a copy, with remap
        // redirecting references between parts.
        f.copy = [member](void* to, const void* from, const ObjectRemap& remap) {
            CopyField(Cast(to)->*member, Cast(const_cast<void*>(from))->*member, remap);
        };
        return AddField(std::move(f));
    }

    // A field reached through a getter and setter pair (properties).
    template <class V> TypeBuilder& Property(const std::string& name, V (T::*getter)() const, void (T::*setter)(V)) {
        using D = std::decay_t<V>;
        FieldInfo f;
        f.name = name;
        f.typeName = Codec<D>::Name();
        f.read = [setter](void* obj, const nlohmann::json& in, LoadContext& ctx) {
            // Read into a temporary first: if reading fails, the setter is not called and the
            // property keeps its value.
            D v{};
            if (!Codec<D>::Read(v, in, ctx))
                return false;
            (Cast(obj)->*setter)(v);
            return true;
        };
        f.write = [getter](const void* obj, SaveContext& ctx) {
            return Codec<D>::Write((Cast(const_cast<void*>(obj))->*getter)(), ctx);
        };
        // Copies through the getter and setter, so whatever the setter does besides storing also
        // happens on the target.
        f.copy = [getter, setter](void* to, const void* from, const ObjectRemap& remap) {
            D v{};
            CopyField(v, static_cast<const D&>((Cast(const_cast<void*>(from))->*getter)()), remap);
            (Cast(to)->*setter)(v);
        };
        return AddField(std::move(f));
    }

    // A method callable by name with 0 or 1 argument (int, float, bool, string, object);
    // one returning Routine can be started by name.
    template <class C, class R, class... A> TypeBuilder& Method(const std::string& name, R (C::*fn)(A...)) {
        static_assert(sizeof...(A) <= 1, "methods called by name take at most one argument");
        MethodInfo m;
        m.name = name;
        m.argCount = static_cast<int>(sizeof...(A));
        m.inherited = m_Inherited;
        // Without a parameter argKind keeps its default, and argCount is what tells callers that
        // there is none.
        if constexpr (sizeof...(A) == 1)
            m.argKind = KindOf<std::decay_t<A>...>();
        auto invoke = [fn](Component* self, const Value& arg) -> R {
            // Goes down to T and then to C, because the method may belong to a base of T.
            C* c = static_cast<C*>(static_cast<T*>(self));
            if constexpr (sizeof...(A) == 0) {
                (void)arg;
                return (c->*fn)();
            } else {
                return (c->*fn)(FromValue<std::decay_t<A>...>(arg));
            }
        };
        if constexpr (std::is_same_v<R, Routine>) {
            // This callable only creates the Routine and hands it back, while call also starts it
            // on the component and ignores a null one.
            m.routine = invoke;
            m.call = [invoke](Component* self, const Value& arg) {
                if (self)
                    self->StartRoutine(invoke(self, arg));
            };
        } else {
            m.call = [invoke](Component* self, const Value& arg) { (void)invoke(self, arg); };
        }
        m_Info.methods.push_back(std::move(m));
        return *this;
    }

    // Adds a base class's fields and methods; its methods are marked inherited, so
    // by-name messages (own class only) skip them.
    template <class B> TypeBuilder& Inherit() {
        static_assert(std::is_base_of_v<B, T>);
        // The base's Reflect gets a builder for B that writes into the same TypeInfo, so its
        // entries land beside those of T.
        TypeBuilder<B> base(m_Info, true);
        B::Reflect(base);
        return *this;
    }

    // A void pointer keeps no type, so the cast must begin with the type it was made from. Casting
    // straight to T would give a wrong address where Component is not at the start of T.
    static T* Cast(void* obj) {
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<T*>(static_cast<Component*>(obj));
        else
            return static_cast<T*>(obj);
    }

private:
    // A base's field re-registered by a derived class replaces the entry.
    TypeBuilder& AddField(FieldInfo f) {
        // The later registration wins and keeps the earlier position. A derived class that
        // replaces a base's field has to call Inherit first, or the base's entry replaces its own.
        // Methods are not matched this way.
        for (FieldInfo& existing : m_Info.fields)
            if (existing.name == f.name) {
                existing = std::move(f);
                return *this;
            }
        m_Info.fields.push_back(std::move(f));
        return *this;
    }
    template <class V> static constexpr EValueKind KindOf() {
        // bool is tested before the integral types, since it is one of them and would otherwise be
        // reported as Int.
        if constexpr (std::is_same_v<V, bool>)
            return EValueKind::Bool;
        else if constexpr (std::is_integral_v<V> || std::is_enum_v<V>)
            return EValueKind::Int;
        else if constexpr (std::is_floating_point_v<V>)
            return EValueKind::Float;
        else if constexpr (std::is_same_v<V, std::string> || std::is_same_v<V, std::string_view>)
            return EValueKind::String;
        else
            return EValueKind::Object;
    }
    // Converts the argument to the parameter's type. An object of another class becomes null
    // through dynamic_cast, so a method with a pointer parameter has to expect null.
    template <class V> static V FromValue(const Value& v) {
        if constexpr (std::is_same_v<V, bool>)
            return v.AsBool();
        else if constexpr (std::is_enum_v<V>)
            return static_cast<V>(v.AsInt());
        else if constexpr (std::is_integral_v<V>)
            return static_cast<V>(v.AsInt());
        else if constexpr (std::is_floating_point_v<V>)
            return static_cast<V>(v.AsFloat());
        else if constexpr (std::is_same_v<V, std::string>)
            return v.AsString();
        else if constexpr (std::is_pointer_v<V>)
            return dynamic_cast<V>(v.AsObject());
        else
            static_assert(sizeof(V) == 0, "unsupported argument type");
    }

    TypeInfo& m_Info;
    // Copied into each method entry; fields are not marked.
    bool m_Inherited;
};

// Plain structs with a static Reflect (records such as an area's data) are read and
// written as JSON objects of their fields.
template <class S>
concept ReflectedStruct = !std::is_base_of_v<Component, S> && requires(TypeBuilder<S> & b) {
    // Satisfied when S has a static Reflect that accepts its own builder; components are excluded
    // and do not get the record Codec.
    S::Reflect(b);
};

template <class S> const TypeInfo& StructInfo() {
    // Built once, on first use, and shared by every later read and write of S.
    static const TypeInfo info = [] {
        TypeInfo i;
        i.name = typeid(S).name();
        TypeBuilder<S> b(i, false);
        S::Reflect(b);
        return i;
    }();
    return info;
}

namespace detail {
template <class S> const TypeInfo& RecordInfo() { return StructInfo<S>(); }
} // namespace detail

bool ReadStructFields(void* object, const TypeInfo& info, const nlohmann::json& in, LoadContext& ctx);
nlohmann::json WriteStructFields(const void* object, const TypeInfo& info, SaveContext& ctx);

// A reflected struct from a JSON object, its fields over the struct's defaults; a failure
// reads "file: /: field: reason".
template <class S> Loaded<S> ReadStruct(const nlohmann::json& in, const std::string& file) {
    LoadContext ctx;
    ctx.file = file;
    S out;
    if (!ReadStructFields(&out, StructInfo<S>(), in, ctx))
        return ctx.failure();
    return out;
}

template <ReflectedStruct S> struct Codec<S, void> {
    static std::string Name() { return "record"; }
    // Reads into the existing value instead of a fresh one.
    static bool Read(S& v, const nlohmann::json& in, LoadContext& ctx) {
        return ReadStructFields(&v, StructInfo<S>(), in, ctx);
    }
    static nlohmann::json Write(const S& v, SaveContext& ctx) { return WriteStructFields(&v, StructInfo<S>(), ctx); }
};

namespace Types {
template <class T> TypeInfo& Register(const std::string& name) {
    TypeInfo& info = Add(name, std::type_index(typeid(T)));
    // Registering a class again starts from empty lists, so no entries of the earlier registration
    // remain.
    info.fields.clear();
    info.methods.clear();
    if constexpr (std::is_base_of_v<Component, T>) {
        info.isComponent = true;
        info.phases = PhasesOf<T>();
        // An abstract class or one without a default constructor is still registered, but gets no
        // factory here.
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            info.create = [] { return std::unique_ptr<Component>(new T()); };
    }
    TypeBuilder<T> builder(info, false);
    // A class without a matching Reflect registers with no fields or methods. One that merely
    // inherits a Reflect taking the base's builder does not match, as TypeBuilder<T> is an
    // unrelated type.
    if constexpr (requires { T::Reflect(builder); })
        T::Reflect(builder);
    return info;
}
} // namespace Types

} // namespace fen
