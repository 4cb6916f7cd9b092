#pragma once
// The hunter until the first-person player arrives: stands where the controller puts it,
// turns its view by the look values its input manager publishes (yaw on its own object,
// pitch on the camera child) and shoots on the "Fire" action, hurting a duck's Health as
// a bullet would: at the crosshair, or where the pointer is while the cursor is free.
// Mouse, gamepad and touch all arrive through the input registry.
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/AssetRef.h"

#include <cstdint>

namespace fen {
template <class T> class TypeBuilder;
}
namespace Korvane {
class KVNInputManager;
}

class HuntPlayerStandIn : public fen::Behaviour {
public:
    fen::Handle<fen::Transform> cameraPivot;
    // Degrees per unit of the published look values.
    float sensitivity = 2.0f;
    float minPitch = -60.0f;
    float maxPitch = 70.0f;
    float shotDamage = 100.0f;
    float shotRange = 250.0f;
    // Layers a shot can hit (the ducks' and the scenery's).
    std::uint32_t hitMask = 0xFFFFFFFBu;
    fen::AssetRef<fen::AudioClip> shotSound;

    void OnStart() override;
    void OnFrame() override;

    // A shot along the camera ray through a screen point (pixels, y up); true when it
    // hit something that can be hurt.
    bool ShootAt(glm::vec2 screen, glm::vec2 screenSize);
    // Turns the view (yaw and pitch, within the pitch limits) to look at a world point.
    void AimAt(const glm::vec3& point);
    // Keeps the view on a target, frame by frame, until the next shot (the browser test's
    // aim helper: the duck flies on between the command and the shot).
    void FollowUntilShot(fen::Transform& target) { m_Follow = fen::Handle<fen::Transform>(&target); }

    static void Reflect(fen::TypeBuilder<HuntPlayerStandIn>& t);

    int shotsFired() const { return m_ShotsFired; }
    float yaw() const { return m_Yaw; }
    float pitch() const { return m_Pitch; }

private:
    void Look(const Korvane::KVNInputManager& input);
    // The hunt's pause panel stands in for the kit's pause menu: it shows while the input
    // manager is paused, and its resume button resumes the manager.
    void FollowPause(Korvane::KVNInputManager& input);

    float m_Yaw = 0.0f;
    float m_Pitch = 0.0f;
    int m_ShotsFired = 0;
    fen::Handle<fen::Transform> m_Follow;
    bool m_PanelForPause = false;
};
