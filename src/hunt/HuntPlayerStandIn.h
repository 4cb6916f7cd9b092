#pragma once
// The hunter until the first-person player arrives: stands where the controller puts it,
// turns its view with the mouse (while the right button is held or the cursor is locked;
// yaw on its own object, pitch on the camera child) and shoots where the pointer is with
// the left button, hurting a duck's Health as a bullet would.
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/AssetRef.h"

#include <cstdint>

namespace fen {
template <class T> class TypeBuilder;
}

class HuntPlayerStandIn : public fen::Behaviour {
public:
    fen::Handle<fen::Transform> cameraPivot;
    // Degrees per unit of the mouse axes.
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

    static void Reflect(fen::TypeBuilder<HuntPlayerStandIn>& t);

private:
    void Look();

    float m_Yaw = 0.0f;
    float m_Pitch = 0.0f;
};
