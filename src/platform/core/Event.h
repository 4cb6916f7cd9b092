#pragma once
// An event with listeners bound in scene data (a button's click, a death event) and
// listeners added by code. Persistent listeners call a registered method by name.
#include "platform/core/Handle.h"
#include "platform/core/Value.h"

#include <functional>
#include <string>
#include <vector>

namespace fen {

class Component;

struct PersistentListener {
    Handle<Component> target;
    std::string method;
    Value arg;
    // Passes the event's own argument instead of the stored one.
    bool dynamic = false;
};

class Event {
public:
    std::vector<PersistentListener> persistent;

    void AddListener(std::function<void()> listener) { m_Runtime.push_back(std::move(listener)); }
    void RemoveAllListeners() { m_Runtime.clear(); }
    int listenerCount() const { return static_cast<int>(persistent.size() + m_Runtime.size()); }
    // Persistent listeners first, in their order, then code listeners. Listeners whose
    // target was destroyed are skipped.
    void Invoke() const;

private:
    std::vector<std::function<void()>> m_Runtime;
};

// An event with one argument (a slider's value, a toggle's state).
template <class A> class EventOf {
public:
    std::vector<PersistentListener> persistent;

    void AddListener(std::function<void(A)> listener) { m_Runtime.push_back(std::move(listener)); }
    void RemoveAllListeners() { m_Runtime.clear(); }
    void Invoke(A value) const;

private:
    std::vector<std::function<void(A)>> m_Runtime;
};

void InvokePersistent(const PersistentListener& listener, const Value& dynamicArg);

template <class A> void EventOf<A>::Invoke(A value) const {
    auto listeners = persistent;
    for (const PersistentListener& l : listeners)
        InvokePersistent(l, Value(value));
    auto runtime = m_Runtime;
    for (const auto& f : runtime)
        f(value);
}

} // namespace fen
