// The per-frame half of FirstPersonController: the look, and after the frame the angle
// of travel that the next step's speed factors use.
#include "kit/input/KVNInputManager.h"
#include "kit/player/CameraHeadBob.h"
#include "kit/player/FirstPersonController.h"
#include "kit/utils/KVNMath.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Math.h"
#include "platform/math/Rotation.h"
#include "platform/math/Vector.h"
#include "platform/physics/CharacterController.h"

#include <cmath>

namespace Korvane {

using Utils::KVNMath;

void FirstPersonController::LookInit() {
    m_LookRotation.x = transform().eulerAngles().y;
    const fen::Transform* camera = cameraTransform.Get();
    m_LookRotation.y = camera ? camera->localEulerAngles().y : 0.0f;
    // The base rotation that CameraLook and LookToward build the body and camera angles on; it is
    // the identity when the camera has no yaw of its own.
    nativeRotation = fen::Rot::Euler(0.0f, m_LookRotation.y, 0.0f);
}

void FirstPersonController::SetLook(float yaw, float pitch) {
    m_LookRotation = glm::vec2(yaw, fen::Math::Clamp(pitch, -maxLookAngleY, maxLookAngleY));
}

// Adds this frame's input to the stored angles, then rebuilds both rotations from them. The bob
// tilts are never added to the stored angles, so they cannot pile up.
void FirstPersonController::CameraLook() {
    const float scale = fen::Time::timeScale();
    if (const KVNInputManager* input = m_Input.Get()) {
        m_LookRotation.x += input->lookHorizontal() * scale;
        m_LookRotation.y += input->lookVertical() * scale;
    }
    // Clamping the stored angle drops input past the limit, so turning back responds at once. The
    // bob tilt is added later and may exceed it: 65 plus at most 0.32 * 35 * 0.85, about 9.5
    // degrees.
    m_LookRotation.y = fen::Math::Clamp(m_LookRotation.y, -maxLookAngleY, maxLookAngleY);

    const CameraHeadBob* bob = useHeadBob ? m_HeadBob.Get() : nullptr;
    const float pitchTilt = bob ? bob->xTilt() * tiltForce : 0.0f;
    const float yawTilt = bob ? bob->yTilt() * tiltForce : 0.0f;

    // The axis is negative X so that a positive pitch looks up.
    const glm::quat cameraTarget =
        nativeRotation * fen::Rot::AngleAxis(m_LookRotation.y + pitchTilt, glm::vec3(-1.0f, 0.0f, 0.0f));
    const glm::quat bodyTarget =
        nativeRotation * fen::Rot::AngleAxis(m_LookRotation.x + yawTilt, glm::vec3(0.0f, 1.0f, 0.0f));

    fen::Transform& body = transform();
    // A lookSmooth of 1 reaches the target at once; a smaller value covers that share of the gap
    // per frame, whatever the frame's length.
    body.localRotation(fen::Rot::Slerp(body.localRotation(), bodyTarget, lookSmooth));

    fen::Transform* camera = cameraTransform.Get();
    if (!camera)
        return;
    const glm::vec3 c = m_Controller ? m_Controller->center() : glm::vec3(0.0f);
    const float bx = bob ? bob->xPos() * posForce : 0.0f;
    const float by = bob ? bob->yPos() * posForce : 0.0f;
    // Twice the centre's height is the capsule's top, so the view sinks with a crouch: 2.0
    // standing at a height of 2, 1.25 crouched, before the offset and the bob.
    camera->SetLocalPositionAndRotation(
        glm::vec3(c.x + cameraOffset.x + bx, cameraOffset.y + 2.0f * c.y + by, c.z + cameraOffset.z),
        fen::Rot::Slerp(camera->localRotation(), cameraTarget, lookSmooth));
}

void FirstPersonController::LookToward(const glm::vec3& point, bool snap) {
    fen::Transform* camera = cameraTransform.Get();
    const glm::vec3 eye = camera ? camera->position() : transform().position();
    // The direction in the frame the look angles are measured in.
    const glm::vec3 d = fen::Rot::Inverse(nativeRotation) * (point - eye);
    const float horizontal = std::sqrt(d.x * d.x + d.z * d.z);
    // A point exactly at the eye gives no direction, so the old look stays.
    if (horizontal <= 0.0f && d.y == 0.0f)
        return;
    constexpr float toDegrees = 57.29578f;
    m_LookRotation.x = std::atan2(d.x, d.z) * toDegrees;
    // A point straight above has no horizontal part and gives 90 degrees, which is cut to 65 by
    // default.
    m_LookRotation.y = fen::Math::Clamp(std::atan2(d.y, horizontal) * toDegrees, -maxLookAngleY, maxLookAngleY);
    if (!snap)
        return;
    // Writes the rotations directly, without smoothing or bob tilt; otherwise the next CameraLook
    // turns toward the new angles.
    transform().localRotation(nativeRotation * fen::Rot::AngleAxis(m_LookRotation.x, glm::vec3(0.0f, 1.0f, 0.0f)));
    if (camera)
        camera->localRotation(nativeRotation * fen::Rot::AngleAxis(m_LookRotation.y, glm::vec3(-1.0f, 0.0f, 0.0f)));
}

void FirstPersonController::UpdateMoveAngle() {
    const fen::Transform& body = transform();
    m_DeltaPosition = glm::vec2(fen::Vec::Dot(body.right(), m_Velocity), fen::Vec::Dot(body.forward(), m_Velocity));
    // The sideways part comes first, so 0 is straight ahead and a quarter turn is to the right.
    // Standing still gives 0, hence a cosine of 1 and no slowdown in GetMaxSpeed.
    m_DeltaAngle = std::atan2(m_DeltaPosition.x, m_DeltaPosition.y);
    // Straight backwards, the sine of a rounded pi is tiny but not zero; snapping keeps it from
    // counting as sideways travel.
    deltaSin = KVNMath::SnapToZero(std::sin(m_DeltaAngle), 0.0001f);
    deltaCos = KVNMath::SnapToZero(std::cos(m_DeltaAngle), 0.0001f);
}

} // namespace Korvane
