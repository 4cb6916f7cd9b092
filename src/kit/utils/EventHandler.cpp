/*
 * Calls registered methods by name on the behaviours of one object, using the type registry. The
 * Send forms reduce their arguments to a pointer and a count for Deliver, which first lists the
 * behaviours and then calls them.
 */
#include "kit/utils/EventHandler.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Types.h"

#include <array>

namespace Korvane::Utils {

fen::GameObject& EventHandler::ObjectOf(const fen::Component& c) { return c.gameObject(); }

// The pointers lead into the type's own method list and are not copies. A component whose type is
// not registered gives an empty list.
std::vector<const fen::MethodInfo*> EventHandler::GetMethods(const fen::Component& obj) {
    std::vector<const fen::MethodInfo*> out;
    if (const fen::TypeInfo* info = fen::Types::Of(obj))
        for (const fen::MethodInfo& m : info->methods)
            if (!m.inherited)
                out.push_back(&m);
    return out;
}

fen::GameObject& EventHandler::Send(fen::GameObject& obj, std::string_view methodName,
                                    const std::vector<fen::Value>& parameters) {
    return Deliver(obj, methodName, parameters.data(), static_cast<int>(parameters.size()));
}

fen::GameObject& EventHandler::Send(fen::GameObject& obj, std::string_view methodName, const fen::Value& parameter) {
    return Deliver(obj, methodName, &parameter, 1);
}

fen::GameObject& EventHandler::Deliver(fen::GameObject& obj, std::string_view methodName, const fen::Value* parameters,
                                       int count) {
    // Handles: a handler may destroy components (or add them) while the message goes round.
    // A few sit on the stack: a death sends its spawned objects messages at every kill.
    constexpr std::size_t kOnStack = 8;
    std::array<fen::Handle<fen::Component>, kOnStack> few;
    std::vector<fen::Handle<fen::Component>> many;
    std::size_t n = 0;
    // The list is complete before the first call, so a behaviour added by a handler does not get
    // this message.
    for (const auto& c : obj.components())
        if (dynamic_cast<fen::Behaviour*>(c.get())) {
            if (n < kOnStack)
                few[n] = fen::Handle<fen::Component>(c.get());
            else
                many.emplace_back(c.get());
            ++n;
        }
    const fen::Value none;
    for (std::size_t i = 0; i < n; ++i) {
        // The first eight are in few and the rest in many, in one running index: with ten
        // behaviours, index 9 is many[1].
        fen::Component* c = i < kOnStack ? few[i].Get() : many[i - kOnStack].Get();
        // An earlier handler may have destroyed this component, or marked it for destruction while
        // it still exists; both are passed over.
        if (!c || c->destroying())
            continue;
        const fen::TypeInfo* info = fen::Types::Of(*c);
        if (!info)
            continue;
        for (const fen::MethodInfo& m : info->methods) {
            // The count must match too: "ExplodeCam" sent with one argument does not reach a
            // method that takes none.
            if (m.inherited || m.name != methodName || m.argCount != count)
                continue;
            if (m.call)
                m.call(c, count == 1 ? parameters[0] : none);
            // The first match ends the search, so a component gets at most one call per message.
            break;
        }
    }
    return obj;
}

} // namespace Korvane::Utils
