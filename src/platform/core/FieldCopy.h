#pragma once
// Field-by-field copies between two objects of one class, for a pooled copy put back to its
// template's values: the destination's strings and lists keep their storage, references into
// the copied tree are redirected by the remap. Included only by registration code.
#include "platform/core/Event.h"
#include "platform/core/Handle.h"
#include "platform/core/Types.h"

#include <type_traits>
#include <vector>

namespace fen {

template <class T> void CopyField(T& to, const T& from, const ObjectRemap& remap);

namespace detail {
template <class T> struct IsHandle : std::false_type {};
template <class T> struct IsHandle<Handle<T>> : std::true_type {};
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsEventOf : std::false_type {};
template <class A> struct IsEventOf<EventOf<A>> : std::true_type {};

// The fields of a plain record, when it registers them (defined with the struct readers).
template <class S>
concept HasReflect = requires {
    &S::Reflect;
};
template <class S> const TypeInfo& RecordInfo();

template <class T> Handle<T> Remapped(const Handle<T>& from, const ObjectRemap& remap) {
    T* target = from.Get();
    if (!target)
        return {};
    Object* o;
    if constexpr (std::is_base_of_v<Object, T>)
        o = target;
    else
        o = dynamic_cast<Object*>(target);
    Object* mapped = remap.Map(o);
    if constexpr (std::is_base_of_v<Object, T>)
        return Handle<T>(static_cast<T*>(mapped));
    else
        return Handle<T>(dynamic_cast<T*>(mapped));
}

inline void CopyListeners(std::vector<PersistentListener>& to, const std::vector<PersistentListener>& from,
                          const ObjectRemap& remap) {
    to.resize(from.size());
    for (size_t i = 0; i < from.size(); ++i) {
        to[i].target = Remapped(from[i].target, remap);
        to[i].method = from[i].method;
        to[i].arg = from[i].arg;
        to[i].dynamic = from[i].dynamic;
    }
}
} // namespace detail

template <class T> void CopyField(T& to, const T& from, const ObjectRemap& remap) {
    if constexpr (detail::IsHandle<T>::value) {
        to = detail::Remapped(from, remap);
    } else if constexpr (detail::IsVector<T>::value) {
        to.resize(from.size());
        for (size_t i = 0; i < from.size(); ++i)
            CopyField(to[i], from[i], remap);
    } else if constexpr (std::is_same_v<T, Event> || detail::IsEventOf<T>::value) {
        // Listeners added by code belong to the old life: the hooks add theirs again.
        detail::CopyListeners(to.persistent, from.persistent, remap);
        to.RemoveAllListeners();
    } else if constexpr (!std::is_base_of_v<Object, T> && detail::HasReflect<T>) {
        for (const FieldInfo& f : detail::RecordInfo<T>().fields)
            f.copy(&to, &from, remap);
    } else {
        to = from;
    }
}

} // namespace fen
