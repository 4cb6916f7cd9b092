#include "platform/physics/PhysicsEventsDelivery.h"

#include "platform/core/GameObject.h"

#include <array>
#include <vector>

namespace fen {

void PhysicsEventsDelivery::ToObject(GameObject& object, const std::function<void(Component&)>& hook) {
    if (!object.activeInHierarchy() || object.destroying())
        return;
    // Handles taken first, so a hook that adds or removes components cannot upset the walk.
    // A character controller delivers a hit for every contact of every move: objects with
    // few components take their handles from the stack, not the heap.
    constexpr size_t kInline = 16;
    const size_t n = object.components().size();
    std::array<Handle<Component>, kInline> inlineTargets;
    std::vector<Handle<Component>> heapTargets;
    Handle<Component>* targets = inlineTargets.data();
    if (n > kInline) {
        heapTargets.resize(n);
        targets = heapTargets.data();
    }
    for (size_t i = 0; i < n; ++i)
        targets[i] = object.components()[i].get();
    for (size_t i = 0; i < n; ++i) {
        Component* c = targets[i].Get();
        if (!c || c->destroying() || !c->enabled() || !c->gameObject().activeInHierarchy())
            continue;
        hook(*c);
    }
}

} // namespace fen
