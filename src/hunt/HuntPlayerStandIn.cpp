#include "hunt/HuntPlayerStandIn.h"

#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/math/Math.h"
#include "platform/math/Rotation.h"

void HuntPlayerStandIn::OnStart() {
    m_Yaw = transform().eulerAngles().y;
    if (fen::Transform* pivot = cameraPivot.Get()) {
        float x = pivot->localEulerAngles().x;
        m_Pitch = x > 180.0f ? x - 360.0f : x;
    }
}

void HuntPlayerStandIn::OnFrame() {
    // The pause halts the view with everything else.
    if (fen::Time::timeScale() <= 0.0f)
        return;
    const float dx = fen::Input::GetAxis("Mouse X");
    const float dy = fen::Input::GetAxis("Mouse Y");
    if (dx == 0.0f && dy == 0.0f)
        return;
    m_Yaw += dx * sensitivity;
    m_Pitch = fen::Math::Clamp(m_Pitch - dy * sensitivity, minPitch, maxPitch);
    transform().rotation(fen::Rot::Euler(0.0f, m_Yaw, 0.0f));
    if (fen::Transform* pivot = cameraPivot.Get())
        pivot->localRotation(fen::Rot::Euler(m_Pitch, 0.0f, 0.0f));
}

void HuntPlayerStandIn::Reflect(fen::TypeBuilder<HuntPlayerStandIn>& t) {
    t.Field("cameraPivot", &HuntPlayerStandIn::cameraPivot);
    t.Field("sensitivity", &HuntPlayerStandIn::sensitivity);
    t.Field("minPitch", &HuntPlayerStandIn::minPitch);
    t.Field("maxPitch", &HuntPlayerStandIn::maxPitch);
}
