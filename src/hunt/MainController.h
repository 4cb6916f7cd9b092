#pragma once
// The hunting scene's controller: resolves the area and level chosen in the menu,
// spawns the level's ducks in the area's box, places and activates the player, and
// hands every duck a random path of the area.
#include "hunt/AreaData.h"
#include "platform/core/Component.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace fen {
template <class T> class TypeBuilder;
class Template;
} // namespace fen
class editFollowPath;
struct HuntGuides;

class MainController : public fen::Behaviour {
public:
    static fen::Handle<MainController> instance;

    fen::Handle<fen::GameObject> mainCharacter;
    std::vector<AreaData> arrayOfAreas;
    std::vector<fen::Handle<editFollowPath>> arrayOfDuckPaths;
    float GizmosColorAlpha = 0.5f;

    // The area and level being played (through the controller now loaded), or null.
    static AreaData* currentAreaData();
    static LevelData* currentLevelData();

    void OnCreate() override;
    void OnStart() override;

    void OnAreaSelected();
    void CreateDucks();
    // Null (with an error) when the area has no path.
    editFollowPath* GetARandomPath();

    // The level the menu selection points at, or null when it points past the lists.
    const LevelData* SelectedLevel() const;
    // Whether the selection names a level that can be played: area and level exist, the
    // area has a path, and a level with ducks has templates. Otherwise *why says which.
    bool SelectionPlayable(std::string* why = nullptr) const;

    // Spawn boxes of every anchored area, green with GizmosColorAlpha.
    void DrawGuides(HuntGuides& out) const;

    static void Reflect(fen::TypeBuilder<MainController>& t);

private:
    // Adds the duck's death templates to the counts, one per death.
    static void CountDeathObjects(const fen::GameObject& duck,
                                  std::vector<std::pair<const fen::Template*, std::size_t>>& deaths);
    static int s_Area;
    static int s_Level;
    static fen::Handle<MainController> s_Resolved;
};
