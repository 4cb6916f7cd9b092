#pragma once
// By-name messages to every behaviour of a scene object: each component whose own class
// (not a base class) registered a method of that exact name and argument count gets one
// call, in component order. A message nobody answers is dropped silently.
#include "platform/core/Value.h"

#include <string_view>
#include <type_traits>
#include <vector>

namespace fen {
class Component;
class GameObject;
struct MethodInfo;
} // namespace fen

namespace Korvane::Utils {

class EventHandler {
public:
    static fen::GameObject& Send(fen::GameObject& obj, std::string_view methodName,
                                 const std::vector<fen::Value>& parameters = {});
    // One argument, without a list to build for it.
    static fen::GameObject& Send(fen::GameObject& obj, std::string_view methodName, const fen::Value& parameter);
    template <class T>
    requires std::is_base_of_v<fen::Component, T>
    static T* Send(T* obj, std::string_view methodName, const std::vector<fen::Value>& parameters = {}) {
        if (obj)
            Send(ObjectOf(*obj), methodName, parameters);
        return obj;
    }

    // The methods a message can reach on this component: its own class's, in registration order.
    static std::vector<const fen::MethodInfo*> GetMethods(const fen::Component& obj);

private:
    static fen::GameObject& ObjectOf(const fen::Component& c);
    static fen::GameObject& Deliver(fen::GameObject& obj, std::string_view methodName, const fen::Value* parameters,
                                    int count);
};

} // namespace Korvane::Utils
