/*
 * Delivers a named message to the behaviours on one object through their registered methods. Send
 * first gathers handles to the behaviours, then asks GetMethods for each live one's own methods
 * and calls the first that fits.
 */
#include "kit/utils/EventHandler.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Types.h"

namespace Korvane::Utils {

fen::GameObject& EventHandler::ObjectOf(const fen::Component& c) { return c.gameObject(); }

std::vector<const fen::MethodInfo*> EventHandler::GetMethods(const fen::Component& obj) {
    std::vector<const fen::MethodInfo*> out;
    // A component without type information yields an empty list. The pointers refer to entries
    // inside that type information and are not owned by the caller.
    if (const fen::TypeInfo* info = fen::Types::Of(obj))
        for (const fen::MethodInfo& m : info->methods)
            if (!m.inherited)
                out.push_back(&m);
    return out;
}

fen::GameObject& EventHandler::Send(fen::GameObject& obj, std::string_view methodName,
                                    const std::vector<fen::Value>& parameters) {
    // Handles: a handler may destroy components (or add them) while the message goes round.
    std::vector<fen::Handle<fen::Component>> targets;
    // The list is fixed before the first call, so a behaviour added by a handler does not get this
    // message.
    for (const auto& c : obj.components())
        if (dynamic_cast<fen::Behaviour*>(c.get()))
            targets.emplace_back(c.get());
    const int count = static_cast<int>(parameters.size());
    const fen::Value none;
    for (const auto& h : targets) {
        fen::Component* c = h.Get();
        if (!c || c->destroying())
            continue;
        for (const fen::MethodInfo* m : GetMethods(*c)) {
            if (m->name != methodName || m->argCount != count)
                continue;
            if (m->call)
                m->call(c, count == 1 ? parameters.front() : none);
            // Ends the search after the first match, so a second registration with the same name
            // and count is not called.
            break;
        }
    }
    return obj;
}

} // namespace Korvane::Utils
