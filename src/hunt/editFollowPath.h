#pragma once
// A duck path: the waypoints a duck visits in order, and how ducks move along it.
// The waypoint list is rebuilt from the path object's children by the content tool
// (fenlow --bake-paths) and saved with the scene; the running game only reads it.
#include "platform/core/Component.h"
#include "platform/math/Color.h"

#include <vector>

namespace fen {
template <class T> class TypeBuilder;
}
struct HuntGuides;

class editFollowPath : public fen::Behaviour {
public:
    fen::Color raycolor{1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<fen::Handle<fen::Transform>> path_objs;
    std::vector<fen::Handle<fen::Transform>> theArray;
    bool isFlyingPath = false;
    bool isSwimingPath = false;
    bool isLandingDown = false;

    // The editor step: the object and its active descendants (by their own flags, so a
    // path under a not yet chosen area still counts) in hierarchy order become theArray;
    // all but the object itself become the waypoints.
    void RebuildWaypoints();
    // Lines between consecutive waypoints and a sphere around each but the first.
    void DrawGuides(HuntGuides& out) const;

    static void Reflect(fen::TypeBuilder<editFollowPath>& t);
};
