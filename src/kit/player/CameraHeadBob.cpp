/*
 * Measures the body's speed from its change of position over a physics step and turns it into
 * camera shifts and tilts. A damped spring takes the vertical jolts, while a cycle counter and a
 * fade shape the walking part. The results are only stored here: FirstPersonController reads the
 * shifts and tilts in CameraLook and the cycle in PlayFootStepAudio.
 */
#include "kit/player/CameraHeadBob.h"

#include "kit/player/FirstPersonController.h"
#include "kit/utils/KVNMath.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Math.h"

#include <algorithm>
#include <cmath>

namespace Korvane {

void CameraHeadBob::Reflect(fen::TypeBuilder<CameraHeadBob>& t) {
    t.Field("headBobFrequency", &CameraHeadBob::headBobFrequency)
        .Field("headBobHeight", &CameraHeadBob::headBobHeight)
        .Field("headBobSwayAngle", &CameraHeadBob::headBobSwayAngle)
        .Field("headBobSideMovement", &CameraHeadBob::headBobSideMovement)
        .Field("bobHeightSpeedMultiplier", &CameraHeadBob::bobHeightSpeedMultiplier)
        .Field("bobStrideSpeedLengthen", &CameraHeadBob::bobStrideSpeedLengthen)
        .Field("jumpLandMove", &CameraHeadBob::jumpLandMove)
        .Field("jumpLandTilt", &CameraHeadBob::jumpLandTilt)
        .Field("springElastic", &CameraHeadBob::springElastic)
        .Field("springDampen", &CameraHeadBob::springDampen);
}

void CameraHeadBob::OnCreate() { m_Controller = GetComponent<FirstPersonController>(); }

void CameraHeadBob::OnPhysicsStep() { UpdateValues(fen::Time::fixedDeltaTime()); }

void CameraHeadBob::UpdateValues(float deltaTime) {
    // A zero step (nothing to measure) must not divide by zero.
    if (!(deltaTime > 0.0f))
        return;
    const FirstPersonController* controller = m_Controller.Get();
    const bool climbing = controller && controller->isClimbing();
    const bool grounded = controller && controller->isGrounded();

    const glm::vec3 position = transform().position();
    glm::vec3 velocity = (position - m_PrevPosition) / deltaTime;
    const float dvy = velocity.y - m_PrevVelocity.y;
    // Stored before the vertical part is cleared below, so that the next step's dvy still compares
    // real vertical speeds.
    m_PrevVelocity = velocity;
    m_PrevPosition = position;
    if (!climbing)
        velocity.y = 0.0f;

    // Landing at -8 gives dvy = 8, so a resting spring gets (0 - 8) * 0.77 = -6.16 and drops by
    // about 0.12 in a 0.02 s step. The damping acts per step, not per second.
    m_SpringVelocity = (m_SpringVelocity - dvy - m_SpringPos * springElastic) * springDampen;
    m_SpringPos += m_SpringVelocity * deltaTime;
    m_SpringPos = std::clamp(m_SpringPos, -0.32f, 0.32f);
    if (std::fabs(m_SpringPos) < 0.05f && std::fabs(m_SpringVelocity) < 0.05f) {
        m_SpringPos = 0.0f;
        m_SpringVelocity = 0.0f;
    }

    const float speed = std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y + velocity.z * velocity.z);
    const float cycleSpeed = climbing ? speed * 4.0f : grounded ? speed : speed * 0.25f;
    // The divisor grows with speed, so strides lengthen: at 4.25 on the ground the cycle gains
    // 4.25 / 2.4875 / 1.5, about 1.14 a second. A larger headBobFrequency slows it.
    m_HeadBobCycle += cycleSpeed / (cycleSpeed * bobStrideSpeedLengthen + 1.0f) * (deltaTime / headBobFrequency);

    const float theta = m_HeadBobCycle * 6.2831855f;
    // Works out to -0.5 * sin(theta), so the square runs from 0 to 0.25 and peaks twice per cycle.
    float bob = 1.0f - (0.5f * std::sin(theta) + 1.0f);
    bob *= bob;
    const float sway = std::sin(theta + 1.5707964f);

    m_HeadBobFade = fen::Math::Lerp(m_HeadBobFade, speed < 0.1f ? 0.0f : 1.0f, deltaTime);
    m_HeadBobFade = Utils::KVNMath::SnapToZero(m_HeadBobFade, 0.0001f);

    m_XPos = -(m_HeadBobFade * sway * headBobSideMovement);
    m_YPos = m_SpringPos * jumpLandMove +
             (cycleSpeed * bobHeightSpeedMultiplier + 1.0f) * m_HeadBobFade * bob * headBobHeight;
    m_XTilt = m_SpringPos * jumpLandTilt;
    m_YTilt = m_HeadBobFade * sway * headBobSwayAngle;
}

} // namespace Korvane
