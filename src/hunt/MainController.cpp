/*
 * Turns the menu's area and level selection into a running hunt. On start the selection is
 * checked, then resolved into shared static indices and a list of the area's paths; only a
 * playable selection goes on to spawn ducks, and the player is placed last. Ducks reach the
 * controller through the static instance to draw a path, so the list must be filled before they
 * start. The selection checks read the menu's values directly and do not depend on the resolved
 * indices.
 */
#include "hunt/MainController.h"

#include "hunt/HuntGuides.h"
#include "hunt/editFollowPath.h"
#include "kit/damage/Health.h"
#include "menus/gameUiManager.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/InstancePools.h"
#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"
#include "platform/math/Random.h"

#include <algorithm>

fen::Handle<MainController> MainController::instance;
// -1 means nothing has been resolved yet, so both current-data lookups return null until
// OnAreaSelected runs.
int MainController::s_Area = -1;
int MainController::s_Level = -1;
fen::Handle<MainController> MainController::s_Resolved;

void LevelData::Reflect(fen::TypeBuilder<LevelData>& t) {
    t.Field("levelTime", &LevelData::levelTime);
    t.Field("numberOfDucks", &LevelData::numberOfDucks);
    t.Field("arrayOfDucks", &LevelData::arrayOfDucks);
}

void AreaData::Reflect(fen::TypeBuilder<AreaData>& t) {
    t.Field("characterPosition", &AreaData::characterPosition);
    t.Field("pathsCollection", &AreaData::pathsCollection);
    t.Field("arrayOfLevels", &AreaData::arrayOfLevels);
    t.Field("areaPosition", &AreaData::areaPosition);
    t.Field("areaHeight", &AreaData::areaHeight);
    t.Field("areaWidth", &AreaData::areaWidth);
    t.Field("areaLength", &AreaData::areaLength);
}

// Looks the indices up in the controller that resolved them, through a handle, so the result is
// null once that controller is gone. The pointer leads into arrayOfAreas and must not be kept
// across a change of that list.
AreaData* MainController::currentAreaData() {
    MainController* c = s_Resolved.Get();
    if (!c || s_Area < 0 || static_cast<size_t>(s_Area) >= c->arrayOfAreas.size())
        return nullptr;
    return &c->arrayOfAreas[static_cast<size_t>(s_Area)];
}

LevelData* MainController::currentLevelData() {
    AreaData* area = currentAreaData();
    if (!area || s_Level < 0 || static_cast<size_t>(s_Level) >= area->arrayOfLevels.size())
        return nullptr;
    return &area->arrayOfLevels[static_cast<size_t>(s_Level)];
}

void MainController::OnCreate() { instance = this; }

// An unplayable selection is logged and spawns no ducks, but the area is still resolved and the
// player still placed, so the scene comes up either way.
void MainController::OnStart() {
    std::string why;
    bool playable = SelectionPlayable(&why);
    if (!playable)
        fen::Log::Error(why + " in: " + name());
    // Must come before CreateDucks, which reads the current area and level set here, and before
    // any duck asks for a path.
    OnAreaSelected();
    if (playable)
        CreateDucks();
    fen::GameObject* player = mainCharacter.Get();
    if (!player)
        return;
    // Without a characterPosition the player keeps the position it already has. It is moved before
    // being activated, so it is never active at the old spot.
    if (AreaData* area = currentAreaData())
        if (fen::Transform* spot = area->characterPosition.Get())
            player->transform().position(spot->position());
    player->SetActive(true);
}

// Copies the menu's selection and rebuilds the path list. Clearing comes before the early returns,
// so a bad selection leaves an empty list instead of paths from an earlier area.
void MainController::OnAreaSelected() {
    s_Resolved = this;
    s_Area = gameUiManager::currentSelectedArea;
    s_Level = gameUiManager::currentSelectedLevel;
    arrayOfDuckPaths.clear();
    AreaData* area = currentAreaData();
    if (!area)
        return;
    fen::GameObject* collection = area->pathsCollection.Get();
    if (!collection)
        return;
    collection->SetActive(true);
    for (editFollowPath* path : collection->GetComponentsInChildren<editFollowPath>(true))
        arrayOfDuckPaths.emplace_back(path);
}

// Picks a random template for each duck and a random point in the area's box, then reserves the
// death objects in one go after the loop, when the totals are known.
void MainController::CreateDucks() {
    AreaData* area = currentAreaData();
    LevelData* level = currentLevelData();
    if (!area || !level || level->arrayOfDucks.empty())
        return;
    glm::vec3 p = area->areaPosition.Get() ? area->areaPosition.Get()->position() : glm::vec3(0.0f);
    const int n = static_cast<int>(level->arrayOfDucks.size());
    std::vector<std::pair<const fen::Template*, std::size_t>> deaths;
    // The count is a float compared with the whole index: 3.0 runs for i = 0, 1 and 2.
    for (int i = 0; static_cast<float>(i) < level->numberOfDucks; ++i) {
        const fen::TemplateRef& source = level->arrayOfDucks[static_cast<size_t>(fen::Random::Range(0, n))];
        if (!source.get()) {
            fen::Log::Error("Duck template \"" + source.name + "\" is missing in: " + name());
            continue;
        }
        fen::GameObject* duck = engine().Instantiate(*source.get());
        // The box is centred on the anchor in x and z but rises from it in y. With p.x = 10 and
        // areaLength = 40, x falls between -10 and 30; with p.y = 2 and areaHeight = 6, y falls
        // between 2 and 8. areaWidth runs along z.
        float x = fen::Random::Range(p.x - area->areaLength * 0.5f, p.x + area->areaLength * 0.5f);
        float y = fen::Random::Range(p.y, p.y + area->areaHeight);
        float z = fen::Random::Range(p.z - area->areaWidth * 0.5f, p.z + area->areaWidth * 0.5f);
        if (duck) {
            duck->transform().position(glm::vec3(x, y, z));
            CountDeathObjects(*duck, deaths);
        }
    }
    // Every duck may leave what its death spawns once: those copies are made now, while the
    // level loads, instead of at the kills.
    for (const auto& [death, count] : deaths)
        engine().pools().Reserve(*death, count);
}

// Adds to the totals of earlier ducks, so one list serves the whole level: three ducks that each
// name the same template once give a single entry with count 3. A template named twice by one duck
// counts twice.
void MainController::CountDeathObjects(const fen::GameObject& duck,
                                       std::vector<std::pair<const fen::Template*, std::size_t>>& deaths) {
    for (const Korvane::Health* health : duck.GetComponentsInChildren<Korvane::Health>(true))
        for (const fen::TemplateRef& death : health->deathObjects) {
            if (!death)
                continue;
            // Templates are matched by address; a linear search keeps the entries in the order
            // they were first met.
            auto it = std::find_if(deaths.begin(), deaths.end(), [&](const auto& d) { return d.first == death.get(); });
            if (it == deaths.end())
                deaths.emplace_back(death.get(), 1);
            else
                ++it->second;
        }
}

// Each call draws anew, so several ducks can share a path and a duck can get the same one again.
// The result is also null when the drawn path no longer exists.
editFollowPath* MainController::GetARandomPath() {
    if (arrayOfDuckPaths.empty())
        return nullptr;
    int index = fen::Random::Range(0, static_cast<int>(arrayOfDuckPaths.size()));
    return arrayOfDuckPaths[static_cast<size_t>(index)].Get();
}

// Uses the menu's selection and this controller's own lists, so it answers correctly even before
// OnAreaSelected has run.
const LevelData* MainController::SelectedLevel() const {
    int a = gameUiManager::currentSelectedArea;
    int l = gameUiManager::currentSelectedLevel;
    if (a < 0 || static_cast<size_t>(a) >= arrayOfAreas.size())
        return nullptr;
    const AreaData& area = arrayOfAreas[static_cast<size_t>(a)];
    if (l < 0 || static_cast<size_t>(l) >= area.arrayOfLevels.size())
        return nullptr;
    return &area.arrayOfLevels[static_cast<size_t>(l)];
}

// Stops at the first failed check, and each check makes the next lookup valid: the area index
// before its levels and paths, the level index before its ducks. On success *why is left
// untouched.
bool MainController::SelectionPlayable(std::string* why) const {
    int a = gameUiManager::currentSelectedArea;
    int l = gameUiManager::currentSelectedLevel;
    auto fail = [why](std::string text) {
        if (why)
            *why = std::move(text);
        return false;
    };
    // Indices start at 0, so with 3 areas a selected 3 fails as "Selected area 3 is past the 3
    // areas".
    if (a < 0 || static_cast<size_t>(a) >= arrayOfAreas.size())
        return fail("Selected area " + std::to_string(a) + " is past the " + std::to_string(arrayOfAreas.size()) +
                    " areas");
    const AreaData& area = arrayOfAreas[static_cast<size_t>(a)];
    if (l < 0 || static_cast<size_t>(l) >= area.arrayOfLevels.size())
        return fail("Selected level " + std::to_string(l) + " is past the " +
                    std::to_string(area.arrayOfLevels.size()) + " levels of area " + std::to_string(a));
    fen::GameObject* collection = area.pathsCollection.Get();
    // One path is enough to know (asked at every kill: no list of them all).
    if (!collection || !collection->GetComponentInChildren<editFollowPath>(true))
        return fail("Area " + std::to_string(a) + " has no duck path");
    const LevelData& level = area.arrayOfLevels[static_cast<size_t>(l)];
    // A level with zero ducks passes without templates, since nothing would be drawn from the
    // empty list.
    if (level.numberOfDucks > 0.0f && level.arrayOfDucks.empty())
        return fail("Level " + std::to_string(l) + " of area " + std::to_string(a) + " has ducks but no duck template");
    return true;
}

void MainController::DrawGuides(HuntGuides& out) const {
    const fen::Color green{0.0f, 1.0f, 0.0f, GizmosColorAlpha};
    for (const AreaData& area : arrayOfAreas) {
        fen::Transform* anchor = area.areaPosition.Get();
        if (!anchor)
            continue;
        glm::vec3 p = anchor->position();
        // The centre is raised by half the height so the drawn box stands on the anchor, matching
        // the range CreateDucks spawns in; keep the two in step.
        out.boxes.push_back({glm::vec3(p.x, p.y + area.areaHeight * 0.5f, p.z),
                             glm::vec3(area.areaLength, area.areaHeight, area.areaWidth), green});
    }
}

void MainController::Reflect(fen::TypeBuilder<MainController>& t) {
    t.Field("mainCharacter", &MainController::mainCharacter);
    t.Field("arrayOfAreas", &MainController::arrayOfAreas);
    t.Field("arrayOfDuckPaths", &MainController::arrayOfDuckPaths);
    t.Field("GizmosColorAlpha", &MainController::GizmosColorAlpha);
    t.Method("OnAreaSelected", &MainController::OnAreaSelected);
    t.Method("CreateDucks", &MainController::CreateDucks);
}
