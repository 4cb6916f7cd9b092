#pragma once
// A hunting area: the player's shooting position, the box ducks appear in, the paths
// they fly and the area's levels.
#include "hunt/LevelData.h"
#include "platform/core/Handle.h"

#include <vector>

namespace fen {
class GameObject;
class Transform;
} // namespace fen

struct AreaData {
    fen::Handle<fen::Transform> characterPosition;
    fen::Handle<fen::GameObject> pathsCollection;
    std::vector<LevelData> arrayOfLevels;
    // Centre of the spawn box's bottom face.
    fen::Handle<fen::Transform> areaPosition;
    // Up from the anchor (Y).
    float areaHeight = 0.0f;
    // Along Z, centred on the anchor.
    float areaWidth = 0.0f;
    // Along X, centred on the anchor.
    float areaLength = 0.0f;

    static void Reflect(fen::TypeBuilder<AreaData>& t);
};
