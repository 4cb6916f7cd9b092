#include "platform/core/Event.h"

#include "platform/base/Log.h"
#include "platform/core/Component.h"
#include "platform/core/Types.h"

#include <array>

namespace fen {

void InvokePersistent(const PersistentListener& listener, const Value& dynamicArg) {
    Component* target = listener.target.Get();
    if (!target)
        return;
    const MethodInfo* m = Types::FindMethod(*target, listener.method, true);
    if (!m || !m->call) {
        Log::Error("Event listener method not found: " + listener.method + " on " + target->name());
        return;
    }
    m->call(target, listener.dynamic ? dynamicArg : listener.arg);
}

void Event::Invoke() const {
    // A listener may change the listener lists: what is called is taken first. A few are
    // taken on the stack (an event with one listener runs at every hit on a duck), more into
    // a copy of the list.
    constexpr std::size_t kOnStack = 4;
    if (persistent.size() <= kOnStack) {
        struct Call {
            Handle<Component> target;
            const MethodInfo* method = nullptr;
            Value arg;
        };
        std::array<Call, kOnStack> calls;
        std::size_t n = 0;
        for (const PersistentListener& l : persistent) {
            Component* target = l.target.Get();
            if (!target)
                continue;
            const MethodInfo* m = Types::FindMethod(*target, l.method, true);
            if (!m || !m->call) {
                Log::Error("Event listener method not found: " + l.method + " on " + target->name());
                continue;
            }
            calls[n++] = {l.target, m, l.dynamic ? Value{} : l.arg};
        }
        for (std::size_t i = 0; i < n; ++i)
            if (Component* target = calls[i].target.Get())
                calls[i].method->call(target, calls[i].arg);
    } else {
        auto listeners = persistent;
        for (const PersistentListener& l : listeners)
            InvokePersistent(l, Value{});
    }
    auto runtime = m_Runtime;
    for (const auto& f : runtime)
        f();
}

} // namespace fen
