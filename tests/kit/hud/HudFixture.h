/*
 * Builds a two-component player and the HUD template in a test engine and gives tests access to
 * the HUD's parts by path. The constructor registers the types and sets up the UI system and
 * screen; Build then loads the scene, instantiates the template and wakes the HUD, in that order.
 * The hud and player pointers are null until Build reaches them, so its result must be checked
 * before they are used.
 */
#pragma once
// The shipped player HUD, woken with a small player (its character and head bob), on a
// phone-shaped screen, stepped with frames of a quarter second so times add up exactly.
#include "kit/input/InputFixture.h"

#include "kit/damage/PlayerCharacter.h"
#include "kit/hud/HudElements.h"
#include "kit/hud/KitHudTypes.h"
#include "kit/player/KitPlayerTypes.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include <string>

namespace Korvane::test {

class HudFixture : public InputFixture {
public:
    static constexpr float kFrame = 0.25f;
    static constexpr const char* kRoot = "/PlayerHUD/";

    HudFixture() {
        fen::RegisterUiTypes();
        fen::RegisterRenderTypes();
        RegisterKitPlayerTypes();
        RegisterKitHudTypes();
        fen::UiSystem::Ensure(*engine);
        input->state().SetScreenSize({2400.0f, 1080.0f});
    }

    // The player at `position` turned by `yaw`, and the HUD made from its template and woken.
    bool Build(glm::vec3 position = glm::vec3(0.0f), float yaw = 0.0f) {
        // std::to_string writes six decimals, so a coordinate of 0.0000001 reaches the scene as
        // 0.000000.
        const std::string scene = R"({"objects": [{"name": "Player", "position": [)" + std::to_string(position.x) +
                                  ", " + std::to_string(position.y) + ", " + std::to_string(position.z) +
                                  R"(], "rotation": [0, )" + std::to_string(yaw) +
                                  R"(, 0], "components": [{"type": "PlayerCharacter", "maxHealth": 100,
            "currentHealth": 100}, {"type": "CameraHeadBob"}]}]})";
        if (!LoadScene(scene))
            return false;
        auto t = fen::Template::Load("PlayerHUD");
        EXPECT_TRUE(t) << (t ? "" : t.error());
        if (!t)
            return false;
        fen::GameObject* copy = engine->Instantiate(**t);
        hud = copy ? copy->GetComponent<HudElements>() : nullptr;
        player = Find("Player");
        if (!hud || !player)
            return false;
        hud->AwakeHUD(player);
        // One quarter-second frame has already run when Build returns, so timed checks count from
        // there.
        Frames(1);
        return true;
    }
    void Frames(int n) { Step(n, kFrame); }

    template <class T> T* At(const std::string& path) {
        fen::GameObject* go = Find(kRoot + path);
        // A missing object is recorded as a failure; a missing component only comes back as null.
        EXPECT_NE(go, nullptr) << path;
        return go ? go->GetComponent<T>() : nullptr;
    }
    bool Shown(const std::string& path) {
        // A path that finds nothing counts as hidden and records no failure.
        fen::GameObject* go = Find(kRoot + path);
        return go && go->activeInHierarchy();
    }
    float Alpha(const std::string& path) { return At<fen::Image>(path)->color.a; }
    PlayerCharacter* character() const { return player->GetComponent<PlayerCharacter>(); }

    HudElements* hud = nullptr;
    fen::GameObject* player = nullptr;
};

} // namespace Korvane::test
