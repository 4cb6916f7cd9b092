#pragma once
// The hunter until the first-person player arrives: stands where the controller puts it
// and turns its view with the mouse (yaw on its own object, pitch on the camera child).
#include "platform/core/Component.h"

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

    void OnStart() override;
    void OnFrame() override;

    float yaw() const { return m_Yaw; }
    float pitch() const { return m_Pitch; }

    static void Reflect(fen::TypeBuilder<HuntPlayerStandIn>& t);

private:
    float m_Yaw = 0.0f;
    float m_Pitch = 0.0f;
};
