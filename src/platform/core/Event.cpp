#include "platform/core/Event.h"

#include "platform/base/Log.h"
#include "platform/core/Component.h"
#include "platform/core/Types.h"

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
    // Copies: a listener may change the listener lists.
    auto listeners = persistent;
    for (const PersistentListener& l : listeners)
        InvokePersistent(l, Value{});
    auto runtime = m_Runtime;
    for (const auto& f : runtime)
        f();
}

} // namespace fen
