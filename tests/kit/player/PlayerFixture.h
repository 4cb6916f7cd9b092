#pragma once
// The input fixture with physics, rendering and the player's components registered, the
// real input registry and surface registry, and one physics step per frame. Builds the
// player from the game's own template on a floor described in JSON.
#include "../input/InputFixture.h"

#include "kit/ballistics/KitBallisticsTypes.h"
#include "kit/ballistics/SurfaceDetector.h"
#include "kit/damage/Health.h"
#include "kit/hud/KitHudTypes.h"
#include "kit/player/CameraHeadBob.h"
#include "kit/player/FirstPersonController.h"
#include "kit/player/FootstepSFXManager.h"
#include "kit/player/KitPlayerTypes.h"
#include "kit/player/Ladder.h"
#include "kit/weapons/KitWeaponsTypes.h"
#include "platform/anim/AnimTypes.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsRegistration.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/UiSystem.h"

#include <string>

namespace Korvane::test {

class PlayerFixture : public InputFixture {
public:
    static constexpr float kStep = 0.02f;

    PlayerFixture() {
        fen::RegisterInputTypes();
        fen::RegisterUiTypes();
        fen::RegisterPhysicsTypes();
        fen::RegisterRenderTypes();
        // The guns' models carry their animators.
        fen::RegisterAnimTypes();
        fen::AnimationSystem::Ensure(*engine);
        RegisterKitBallisticsTypes();
        RegisterKitPlayerTypes();
        // The player template carries the guns.
        RegisterKitWeaponsTypes();
        // And its HUD.
        RegisterKitHudTypes();
        SurfaceDetector::Unload();
        fen::Time::fixedDeltaTime(kStep);
    }
    ~PlayerFixture() override { SurfaceDetector::Unload(); }

    // A scene of the given objects (JSON entries, comma separated) and the player template
    // standing at `at`; the player is found and settled on what is below it.
    bool Build(const std::string& objects, const std::string& at = "[0, 0.05, 0]") {
        const std::string scene = R"({"objects": [)" + objects + (objects.empty() ? "" : ",") +
                                  R"({"template": "Player", "name": "Player", "position": )" + at + "}]}";
        if (!LoadScene(scene))
            return false;
        Frames(1);
        player = Find("Player");
        return player && controller();
    }
    // Flat ground of a material, top at y = 0.
    static std::string Floor(const std::string& name, const std::string& material, float x0, float x1, float z0,
                             float z1) {
        return Box(name, material, {(x0 + x1) / 2, -0.25f, (z0 + z1) / 2}, {x1 - x0, 0.5f, z1 - z0});
    }
    static std::string Box(const std::string& name, const std::string& material, glm::vec3 c, glm::vec3 s,
                           const std::string& extra = "") {
        return R"({"name": ")" + name + R"(", "position": [)" + V(c) + R"(], "scale": [)" + V(s) +
               R"(], "components": [{"type": "MeshFilter", "mesh": "Cube"}, {"type": "MeshRenderer", "materials": [")" +
               material + R"("]}, {"type": "BoxCollider"})" + extra + "]}";
    }
    static std::string V(glm::vec3 v) {
        return std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z);
    }

    void Frames(int n) { Step(n, kStep); }
    FirstPersonController* controller() const { return player->GetComponent<FirstPersonController>(); }
    fen::CharacterController* capsule() const { return player->GetComponent<fen::CharacterController>(); }
    CameraHeadBob* bob() const { return player->GetComponent<CameraHeadBob>(); }
    FootstepSFXManager* steps() const { return player->GetComponent<FootstepSFXManager>(); }
    Health* health() const { return player->GetComponent<Health>(); }
    fen::Transform& camera() const { return *player->transform().Find("Camera"); }
    glm::vec3 position() const { return player->transform().position(); }
    void Teleport(glm::vec3 p) { player->transform().position(p); }
    // The move stick, as a pad gives it: x right, y forward.
    void Move(float x, float y) {
        Do("axis Gamepad Left X " + std::to_string(x));
        Do("axis Gamepad Left Y " + std::to_string(y));
    }
    void Look(float x, float y) {
        Do("axis Gamepad Right X " + std::to_string(x));
        Do("axis Gamepad Right Y " + std::to_string(y));
    }

    fen::GameObject* player = nullptr;
};

} // namespace Korvane::test
