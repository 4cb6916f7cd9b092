#pragma once
// The player's gun until the player carries weapons: on the "Fire" action of the player's
// input manager it shoots along the player camera, hurting a duck's Health as a bullet
// would: at the crosshair, or where the pointer is while the cursor is free. The player's
// own controller walks and turns the view. Mouse, gamepad and touch all arrive through the
// input registry.
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Resources.h"

#include <cstdint>

namespace fen {
template <class T> class TypeBuilder;
}
namespace Korvane {
class KVNInputManager;
}

class HuntPlayerStandIn : public fen::Behaviour {
public:
    // The player whose input manager and camera are used.
    fen::Handle<fen::GameObject> player;
    fen::Handle<fen::Transform> cameraPivot;
    float shotDamage = 100.0f;
    float shotRange = 250.0f;
    // Layers a shot can hit (the ducks' and the scenery's).
    std::uint32_t hitMask = 0xFFFFFFFBu;
    fen::AssetRef<fen::AudioClip> shotSound;

    // After the frame, so the input manager of the player has published this frame's input.
    void OnAfterFrame() override;

    // A shot along the camera ray through a screen point (pixels, y up); true when it
    // hit something that can be hurt.
    bool ShootAt(glm::vec2 screen, glm::vec2 screenSize);

    static void Reflect(fen::TypeBuilder<HuntPlayerStandIn>& t);

    int shotsFired() const { return m_ShotsFired; }
    // The view the shots follow: the player's yaw and the camera's pitch (positive up).
    float yaw() const;
    float pitch() const;

private:
    // The hunt's pause panel stands in for the kit's pause menu: it shows while the input
    // manager is paused, and its resume button resumes the manager.
    void FollowPause(Korvane::KVNInputManager& input);

    int m_ShotsFired = 0;
    bool m_PanelForPause = false;
};
