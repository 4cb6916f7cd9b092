/*
 * Turns a path object's hierarchy into an ordered waypoint list and draws that list as guide
 * lines. RebuildWaypoints fills the list, and DrawGuides only reads it.
 */
#include "hunt/editFollowPath.h"

#include "hunt/HuntGuides.h"
#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"

namespace {

// Adds a parent before its children, which sets the visiting order. An inactive child is skipped
// with its whole subtree; the starting object is added without a test.
void CollectActive(fen::Transform& t, std::vector<fen::Handle<fen::Transform>>& out) {
    out.emplace_back(&t);
    for (fen::Transform* child : t.children())
        if (child->gameObject().activeSelf())
            CollectActive(*child, out);
}

} // namespace

void editFollowPath::RebuildWaypoints() {
    theArray.clear();
    CollectActive(transform(), theArray);
    path_objs.clear();
    for (const auto& t : theArray)
        if (t.Get() != &transform())
            path_objs.push_back(t);
}

void editFollowPath::DrawGuides(HuntGuides& out) const {
    // Starts at 1 to pair each waypoint with the one before, so three waypoints give two lines,
    // and fewer than two draw nothing.
    for (size_t i = 1; i < path_objs.size(); ++i) {
        fen::Transform* a = path_objs[i - 1].Get();
        fen::Transform* b = path_objs[i].Get();
        if (!a || !b)
            continue;
        out.lines.push_back({a->position(), b->position(), raycolor});
        out.spheres.push_back({b->position(), 0.3f, raycolor});
    }
}

void editFollowPath::Reflect(fen::TypeBuilder<editFollowPath>& t) {
    t.Field("raycolor", &editFollowPath::raycolor);
    t.Field("path_objs", &editFollowPath::path_objs);
    t.Field("theArray", &editFollowPath::theArray);
    t.Field("isFlyingPath", &editFollowPath::isFlyingPath);
    t.Field("isSwimingPath", &editFollowPath::isSwimingPath);
    t.Field("isLandingDown", &editFollowPath::isLandingDown);
    t.Method("RebuildWaypoints", &editFollowPath::RebuildWaypoints);
}
