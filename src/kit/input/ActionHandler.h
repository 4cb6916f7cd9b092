#pragma once
// The registry's callback types and the lists that hold them. A callback knows the object
// that owns it: once that object is destroyed the callback is never called again, and a
// list drops it the next time it runs. Two callbacks are the same when they have the same
// owner and the same key (for a member function, the function itself).
#include "platform/core/Object.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Korvane::Events {

template <class... A> class Callback {
public:
    Callback() = default;
    // Any callable. key tells apart the callbacks of one owner; a null owner never expires.
    Callback(const fen::Object* owner, std::uintptr_t key, std::function<void(A...)> fn)
        : m_Owner(owner ? owner->id() : fen::ObjectId{}) {
        m_Key[0] = key;
        if (fn)
            m_Fn = std::make_shared<const std::function<void(A...)>>(std::move(fn));
    }

    // A member function of an object (a component), called on it.
    template <class C> static Callback Of(C* owner, void (C::*method)(A...)) {
        static_assert(sizeof(method) <= sizeof(m_Key), "member function pointer does not fit the key");
        Callback c;
        if (!owner)
            return c;
        c.m_Owner = owner->id();
        std::memcpy(c.m_Key, &method, sizeof(method));
        c.m_Fn = std::make_shared<const std::function<void(A...)>>(
            [owner, method](A... args) { (owner->*method)(args...); });
        return c;
    }

    explicit operator bool() const { return static_cast<bool>(m_Fn); }
    bool operator==(const Callback& other) const {
        return m_Owner == other.m_Owner && m_Key[0] == other.m_Key[0] && m_Key[1] == other.m_Key[1];
    }
    // False once the owner was destroyed.
    bool alive() const { return !m_Owner || fen::Object::Find(m_Owner) != nullptr; }
    fen::ObjectId owner() const { return m_Owner; }
    // Shared, so a list can keep the function alive while a call changes the list.
    const std::shared_ptr<const std::function<void(A...)>>& function() const { return m_Fn; }

private:
    fen::ObjectId m_Owner;
    std::uintptr_t m_Key[2] = {0, 0};
    std::shared_ptr<const std::function<void(A...)>> m_Fn;
};

// Callbacks of an action's events: no arguments.
using ActionHandler = Callback<>;
// Callbacks of an axis: the axis value of this step.
using AxisHandler = Callback<float>;

// Callbacks called in the order they were added.
template <class H> class HandlerList {
public:
    bool empty() const { return m_Items.empty(); }
    size_t size() const { return m_Items.size(); }
    const H& operator[](size_t i) const { return m_Items[i]; }
    // The list taken as a whole is this one callback.
    bool IsOnly(const H& h) const { return m_Items.size() == 1 && m_Items[0] == h; }
    void Add(H h) { m_Items.push_back(std::move(h)); }
    // Removes the last added occurrence; false when there is none.
    bool RemoveLast(const H& h) {
        for (size_t i = m_Items.size(); i-- > 0;)
            if (m_Items[i] == h) {
                m_Items.erase(m_Items.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        return false;
    }
    void RemoveOwner(fen::ObjectId owner) {
        std::erase_if(m_Items, [owner](const H& h) { return h.owner() == owner; });
    }
    void Clear() { m_Items.clear(); }

    // Calls every live callback once and drops those whose owner is gone. A callback may
    // bind or unbind on this list while it runs.
    template <class... A> void Invoke(A... args) {
        for (size_t i = 0; i < m_Items.size();) {
            if (!m_Items[i].alive()) {
                m_Items.erase(m_Items.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            // Held here: the callback may change the list under it. When it took out
            // itself or one before it, the next callback is now at i.
            const auto fn = m_Items[i].function();
            (*fn)(args...);
            if (i < m_Items.size() && m_Items[i].function() == fn)
                ++i;
        }
    }

private:
    std::vector<H> m_Items;
};

} // namespace Korvane::Events
