#pragma once
// A reference to a scene object or component that reads as empty once the target is
// destroyed. Keep handles, never raw pointers, across frames.
#include "platform/core/Object.h"

#include <cstddef>
#include <type_traits>

namespace fen {

template <class T> class Handle {
public:
    using element_type = T;
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : m_Id(IdOf(target)) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other) : Handle(other.Get()) {}

    // The target, or null when it was destroyed (or never set). Destruction is
    // deferred to the end of a frame, so a pointer got now stays valid for this step.
    T* Get() const {
        Object* o = m_Id ? Object::Find(m_Id) : nullptr;
        if constexpr (std::is_base_of_v<Object, T>)
            return static_cast<T*>(o);
        else
            return dynamic_cast<T*>(o);
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    ObjectId id() const { return m_Id; }
    bool operator==(const Handle& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() { m_Id = {}; }

private:
    static ObjectId IdOf(T* target) {
        if (!target)
            return {};
        if constexpr (std::is_base_of_v<Object, T>)
            return static_cast<const Object*>(target)->id();
        else {
            auto* o = dynamic_cast<const Object*>(target);
            return o ? o->id() : ObjectId{};
        }
    }
    ObjectId m_Id;
};

} // namespace fen
