/*
 * Works out a level's target straight from the hunting scene's JSON, without building the scene.
 * Read loads the file, finds the controller and timer components by type name, and picks the level
 * by area and level index. Text then turns the resulting numbers into the sentence shown to the
 * player.
 */
#include "hunt/LevelGoal.h"

#include "menus/all_Scen.h"
#include "platform/base/Log.h"
#include "platform/core/Resources.h"

#include <nlohmann/json.hpp>

namespace {

// The first component of a type anywhere in the scene's object trees.
const nlohmann::json* FindComponent(const nlohmann::json& objects, const std::string& type) {
    // A value that is not an array ends the search here, so callers can pass "objects" or
    // "children" unchecked. The returned pointer reaches into the caller's document and is valid
    // only while that lives.
    if (!objects.is_array())
        return nullptr;
    for (const nlohmann::json& o : objects) {
        if (auto c = o.find("components"); c != o.end() && c->is_array())
            for (const nlohmann::json& component : *c)
                if (component.value("type", "") == type)
                    return &component;
        // Depth first: an object's own components are tested before its children, and its whole
        // subtree before the next sibling.
        if (auto children = o.find("children"); children != o.end())
            if (const nlohmann::json* found = FindComponent(*children, type))
                return found;
    }
    return nullptr;
}

} // namespace

std::string LevelGoal::Text() const {
    // 65 seconds gives m = 1 and s = 5, and the padding below makes it "1:05".
    const int m = seconds / 60, s = seconds % 60;
    return "Shoot " + std::to_string(kills) + (kills == 1 ? " duck" : " ducks") + " in " + std::to_string(m) + ":" +
           (s < 10 ? "0" : "") + std::to_string(s);
}

std::optional<LevelGoal> LevelGoal::Read(int area, int level) {
    const std::string scene(SceneNameOf(all_Scen::fenlow));
    fen::Loaded<std::filesystem::path> file = fen::Resources::PathOf("scenes", scene, ".json");
    // A failed path lookup is passed on as the document's failure, so the one test below covers a
    // missing file, unreadable JSON and a document without "objects".
    fen::Loaded<nlohmann::json> doc = file ? fen::Resources::LoadJsonFile(*file) : file.failure();
    if (!doc || !doc->contains("objects")) {
        fen::Log::Error("Cannot read the level goals of the scene: " + scene + (doc ? "" : " (" + doc.error() + ")"));
        return std::nullopt;
    }
    const nlohmann::json& objects = (*doc)["objects"];
    const nlohmann::json* controller = FindComponent(objects, "MainController");
    const nlohmann::json* timer = FindComponent(objects, "TimerScript");
    const nlohmann::json* areas = controller ? &(*controller)["arrayOfAreas"] : nullptr;
    if (!areas || !areas->is_array() || area < 0 || static_cast<size_t>(area) >= areas->size()) {
        fen::Log::Error("No such area for the level goal in: " + scene);
        return std::nullopt;
    }
    const nlohmann::json& levels = (*areas)[static_cast<size_t>(area)]["arrayOfLevels"];
    if (!levels.is_array() || level < 0 || static_cast<size_t>(level) >= levels.size()) {
        fen::Log::Error("No such level for the level goal in: " + scene);
        return std::nullopt;
    }
    LevelGoal goal;
    // Truncated, as the HUD's kill counter does.
    goal.kills = static_cast<int>(levels[static_cast<size_t>(level)].value("numberOfDucks", 0.0));
    // A scene without a timer still yields a goal, with a time of 0:00; only a missing area or
    // level makes Read fail.
    goal.seconds = timer ? timer->value("startTime", 0) : 0;
    return goal;
}
