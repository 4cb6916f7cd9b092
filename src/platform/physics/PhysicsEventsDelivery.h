#pragma once
// Hands a contact hook to the components of an object: enabled ones on an active
// object, in component order, safe against handlers that add or remove components.
#include <functional>

namespace fen {

class Component;
class GameObject;

namespace PhysicsEventsDelivery {
void ToObject(GameObject& object, const std::function<void(Component&)>& hook);
} // namespace PhysicsEventsDelivery

} // namespace fen
