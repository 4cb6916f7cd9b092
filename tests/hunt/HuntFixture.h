/*
 * Turns a HuntSetup into scene JSON, loads it as "fenlow" and hands tests short ways to reach the
 * live objects. Data runs one way: the setup structs feed HuntSceneJson, LoadHunt loads the text
 * and then adds the duck template to the levels, and the first engine step after that spawns the
 * ducks. The selected area, level and gun are static values that outlive an engine, so they are
 * reset around each engine. A test therefore sets its selection after construction or Fresh() and
 * before it steps the loaded scene.
 */
#pragma once
// A small hunting scene built in code: areas with a spawn box, paths of three waypoints
// and levels; the game state holder with its timer; the HUD with its texts and panels;
// an inactive player; optionally an ad facade whose loading canvas shows each request.
#include "ads/AdsManager.h"
#include "ads/AdsTypes.h"
#include "hunt/GamePlay.h"
#include "hunt/HuntTypes.h"
#include "hunt/MainController.h"
#include "hunt/MoveOnPointScript.h"
#include "hunt/TimerScript.h"
#include "hunt/editFollowPath.h"
#include "hunt/gameplayUiManager.h"
#include "menus/MenuTypes.h"
#include "menus/gameUiManager.h"
#include "platform/anim/AnimTypes.h"
#include "platform/audio/AudioTypes.h"
#include "platform/core/Prefs.h"
#include "platform/services/AdsSdk.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "support/SceneFixture.h"

#include <string>
#include <vector>

namespace hunt::test {

// The anchor is the centre of the box's floor: length runs along x, height upwards from the anchor
// and width along z. Each entry of levels makes one level with that many ducks, as a float so that
// a fraction such as 2.5 can be tried. Tests fill this struct by position, so the order of the
// fields matters.
struct AreaSetup {
    glm::vec3 anchor{0.0f};
    float length = 8.0f, height = 4.0f, width = 6.0f;
    glm::vec3 spot{0.0f, 0.0f, -5.0f};
    int paths = 1;
    std::vector<float> levels{3.0f};
};

struct HuntSetup {
    std::vector<AreaSetup> areas{AreaSetup{}};
    int startTime = 90;
    bool withAds = true;
};

// Writes a JSON array, so the components must be finite numbers.
inline std::string Vec(const glm::vec3& v) {
    return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + "]";
}

// The name and text go into the JSON unescaped; a quote or backslash in either would break the
// scene.
inline std::string TextObject(const std::string& name, const std::string& text = "") {
    return R"({"name": ")" + name + R"(", "components": [{"type": "Text", "text": ")" + text + R"("}]})";
}

// Objects refer to each other by "@" paths built from the names given here, so a renamed object
// needs its references renamed too. Every object but the controller ends with a comma; the
// controller must stay last to keep the array valid.
inline std::string HuntSceneJson(const HuntSetup& setup) {
    std::string objects;
    objects += R"({"name": "Game", "components": [{"type": "GamePlay"}, {"type": "TimerScript", "startTime": )" +
               std::to_string(setup.startTime) + R"(, "displayText": "@HUD/Timer"}]},)";
    objects +=
        R"({"name": "HUD", "components": [{"type": "gameplayUiManager", "PausePanel": "@HUD/Pause", "gameWin": "@HUD/Win",
        "gameLoos": "@HUD/Lose", "killCountText": "@HUD/Kills", "PointCountText": "@HUD/Coins",
        "TotalDuckCounterWin": "@HUD/Win/Kills", "PointCountTextwinpopup": "@HUD/Win/Coins",
        "pointsObjectiveWinpopup": "@HUD/Win/Objective"}], "children": [)" +
        TextObject("Timer") + "," + TextObject("Kills") + "," + TextObject("Coins", "--") +
        R"(, {"name": "Pause", "active": false}, {"name": "Lose", "active": false},
                  {"name": "Win", "active": false, "children": [)" +
        TextObject("Kills") + "," + TextObject("Coins") + "," + TextObject("Objective") + "]}]},";
    // The 30 degree turn lets a test tell whether placing the player keeps its own rotation.
    objects += R"({"name": "Player", "active": false, "rotation": [0, 30, 0]},)";
    std::string areas;
    for (size_t a = 0; a < setup.areas.size(); ++a) {
        const AreaSetup& area = setup.areas[a];
        std::string root = "Area" + std::to_string(a);
        std::string paths;
        for (int p = 0; p < area.paths; ++p) {
            std::string name = "P" + std::to_string(p);
            std::string at = "@" + root + "/Paths/" + name + "/";
            // Paths lie 10 apart in z: path 1 runs (0, 5, 10), (10, 5, 10), (10, 5, 20). Even
            // paths are marked flying and odd ones swimming.
            float z = 10.0f * static_cast<float>(p);
            paths += std::string(p ? "," : "") + R"({"name": ")" + name +
                     R"(", "components": [{"type": "editFollowPath",
                "isFlyingPath": )" +
                     (p % 2 == 0 ? "true" : "false") + R"(, "isSwimingPath": )" + (p % 2 == 1 ? "true" : "false") +
                     R"(, "path_objs": [")" + at + R"(A", ")" + at + R"(B", ")" + at + R"(C"]}],
                "children": [{"name": "A", "position": [0, 5, )" +
                     std::to_string(z) + R"(]}, {"name": "B", "position": [10, 5, )" + std::to_string(z) +
                     R"(]}, {"name": "C", "position": [10, 5, )" + std::to_string(z + 10.0f) + "]}]}";
        }
        // Paths start inactive, so a test can see which area's paths the controller switches on.
        objects += R"({"name": ")" + root + R"(", "children": [{"name": "Spot", "position": )" + Vec(area.spot) +
                   R"(}, {"name": "Box", "position": )" + Vec(area.anchor) +
                   R"(}, {"name": "Paths", "active": false, "children": [)" + paths + "]}]},";
        std::string levels;
        for (size_t l = 0; l < area.levels.size(); ++l)
            levels += std::string(l ? "," : "") + R"({"levelTime": 60, "numberOfDucks": )" +
                      std::to_string(area.levels[l]) + "}";
        areas += std::string(a ? "," : "") + R"({"characterPosition": "@)" + root + R"(/Spot", "pathsCollection": "@)" +
                 root + R"(/Paths", "areaPosition": "@)" + root + R"(/Box", "areaLength": )" +
                 std::to_string(area.length) + R"(, "areaHeight": )" + std::to_string(area.height) +
                 R"(, "areaWidth": )" + std::to_string(area.width) + R"(, "arrayOfLevels": [)" + levels + "]}";
    }
    if (setup.withAds)
        objects +=
            R"({"name": "Ads", "components": [{"type": "AdsManager", "settingsAsset": "", "LoadingBeforeInterstitial": true,
            "loadingTime": 1000, "loadingCanvas": "@Ads/Loading"}], "children": [{"name": "Loading", "active": false,
            "children": [{"name": "Panel", "children": [{"name": "Bar", "components": [{"type": "RectTransform"}, {"type": "Slider"}]}]}]}]},)";
    objects +=
        R"({"name": "Controller", "components": [{"type": "MainController", "mainCharacter": "@Player", "arrayOfAreas": [)" +
        areas + "]}]}";
    return R"({"objects": [)" + objects + "]}";
}

class HuntFixture : public fen::test::SceneFixture {
public:
    // Types are registered before any scene or template names them. The raised delta time limit
    // lets a test take one long step without having it cut short.
    HuntFixture() {
        fen::RegisterUiTypes();
        fen::RegisterAnimTypes();
        fen::RegisterAudioTypes();
        fen::RegisterAdsTypes();
        RegisterHuntTypes();
        RegisterMenuTypes();
        ResetStatics();
        fen::Time::maximumDeltaTime(100.0f);
        duck = fen::Template::FromJson(
            "TestDuck",
            nlohmann::json::parse(
                R"({"name": "Duck", "components": [{"type": "MoveOnPointScript", "speed": 4, "reachDistance": 1}]})"));
    }
    ~HuntFixture() override {
        // The engine goes first, so that the scene's components are destroyed while the ad SDK and
        // the statics are still there.
        engine.reset();
        fen::AdsSdk::Shutdown();
        ResetStatics();
    }

    // A new engine for the next case of a table.
    void Fresh() {
        // The old engine is destroyed before the new one is made; assigning the new one directly
        // would have both alive for a moment. The reset also clears the selection, so a case must
        // choose its area and level after this call.
        engine.reset();
        ResetStatics();
        engine = std::make_unique<fen::Engine>();
        fen::Time::maximumDeltaTime(100.0f);
    }

    static void ResetStatics() {
        gameUiManager::currentSelectedArea = 0;
        gameUiManager::currentSelectedLevel = 0;
        gameUiManager::currentSelectGun = 0;
        AdsManager::instance.Reset();
    }

    // Loads the scene and gives every level of every area the test duck (unless noTemplates).
    bool LoadHunt(const HuntSetup& setup, bool noTemplates = false) {
        // Returns false when the scene does not load, and tests assert on it. No frame has run yet
        // on return, so a test can still read the state from before the spawn.
        if (!LoadScene(HuntSceneJson(setup), "fenlow"))
            return false;
        if (!noTemplates)
            for (AreaData& area : controller()->arrayOfAreas)
                for (LevelData& level : area.arrayOfLevels) {
                    // All levels share the one template asset, one reference per level. A level
                    // left without it has ducks to spawn but nothing to make them from.
                    fen::TemplateRef ref;
                    ref.name = "TestDuck";
                    ref.asset = duck;
                    level.arrayOfDucks.push_back(ref);
                }
        return true;
    }

    // These pointers belong to the current engine's scene; fetch them again after Fresh().
    MainController* controller() { return MainController::instance.Get(); }
    gameplayUiManager* hud() { return gameplayUiManager::instance.Get(); }
    GamePlay* game() { return GamePlay::instance.Get(); }
    std::vector<MoveOnPointScript*> ducks() { return engine->FindObjectsOfType<MoveOnPointScript>(); }
    std::string TextAt(const std::string& path) {
        fen::GameObject* go = Find(path);
        fen::Text* t = go ? go->GetComponent<fen::Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    // Asks for the whole hierarchy: a panel that is active itself still counts as hidden under an
    // inactive parent. A missing object counts as hidden too.
    bool Shown(const std::string& path) {
        fen::GameObject* go = Find(path);
        return go && go->activeInHierarchy();
    }
    // Each interstitial request shows the ad facade's loading canvas; this reads and clears it.
    bool TakeInterstitialRequest() {
        // Hiding the canvas rearms the check for the next request. Two requests between reads
        // count as one, and a scene built without ads gives false.
        fen::GameObject* canvas = Find("Ads/Loading");
        bool shown = canvas && canvas->activeSelf();
        if (canvas)
            canvas->SetActive(false);
        return shown;
    }

    // Built once and kept across Fresh(), so every case of a table spawns from the same asset.
    std::shared_ptr<fen::Template> duck;
};

} // namespace hunt::test
