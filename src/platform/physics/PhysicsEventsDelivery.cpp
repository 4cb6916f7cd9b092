#include "platform/physics/PhysicsEventsDelivery.h"

#include "platform/core/GameObject.h"

#include <vector>

namespace fen {

void PhysicsEventsDelivery::ToObject(GameObject& object, const std::function<void(Component&)>& hook) {
    if (!object.activeInHierarchy() || object.destroying())
        return;
    std::vector<Handle<Component>> targets;
    targets.reserve(object.components().size());
    for (const auto& c : object.components())
        targets.emplace_back(c.get());
    for (const Handle<Component>& h : targets) {
        Component* c = h.Get();
        if (!c || c->destroying() || !c->enabled() || !c->gameObject().activeInHierarchy())
            continue;
        hook(*c);
    }
}

} // namespace fen
