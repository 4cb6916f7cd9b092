/*
 * Turns the movement controller's state into smoothed pose values and writes them to the animator
 * once per frame. OnStart resolves the handles and parameter hashes; after that OnAfterFrame
 * copies the flags, derives speed and direction, and feeds the animator, in that order because the
 * later steps read members set by the earlier ones. Without a controller on the root object
 * nothing updates, while without an animator the values are still computed for the getters.
 */
#include "kit/player/BodyAnimator.h"

#include "kit/player/FirstPersonController.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Math.h"

#include <algorithm>
#include <cmath>

namespace Korvane {

namespace {
constexpr float kHalfPi = 1.5707964f;
constexpr float kPi = 3.1415927f;

float Snap(float value) { return std::fabs(value) < 0.0001f ? 0.0f : value; }
} // namespace

// Nothing is set in the scene: everything is read from the controller.
void BodyAnimator::Reflect(fen::TypeBuilder<BodyAnimator>&) {}

void BodyAnimator::OnStart() {
    m_Root = &transform().root();
    m_Controller = m_Root.Get()->gameObject().GetComponent<FirstPersonController>();
    fen::Animator* animator = GetComponent<fen::Animator>();
    m_Animator = animator;
    if (animator) {
        animator->applyRootMotion = false;
        animator->cullingMode = fen::EAnimatorCullingMode::CullUpdateTransforms;
        animator->updateMode = fen::EAnimatorUpdateMode::Normal;
        // Scaling the bone to zero collapses everything parented below it too, so the forearm and
        // hand vanish with it. A rig without the bone is skipped.
        for (fen::EHumanBodyBones bone : {fen::EHumanBodyBones::RightUpperArm, fen::EHumanBodyBones::LeftUpperArm})
            if (fen::Transform* arm = animator->GetBoneTransform(bone))
                arm->localScale(glm::vec3(0.0f));
    }
    m_IsMovingHash = fen::Animator::StringToHash("IsMoving");
    m_IsCrouchedHash = fen::Animator::StringToHash("IsCrouched");
    m_IsClimbingHash = fen::Animator::StringToHash("IsClimbing");
    m_IsFallingHash = fen::Animator::StringToHash("IsFalling");
    m_TurnHash = fen::Animator::StringToHash("Turn");
    m_RadiansHash = fen::Animator::StringToHash("Radians");
    m_NormalizedSpeedHash = fen::Animator::StringToHash("NormalizedSpeed");
    m_FloorDistanceHash = fen::Animator::StringToHash("FloorDistance");
}

void BodyAnimator::OnAfterFrame() {
    if (!m_Controller || !m_Root)
        return;
    UpdateValues();
    UpdateSpeedAndDirection();
    FeedAnimator();
}

void BodyAnimator::UpdateValues() {
    const FirstPersonController& c = *m_Controller.Get();
    m_IsMoving = c.isMoving();
    m_IsMovedForward = c.isMoveForward();
    m_IsCrouched = c.isCrouched();
    m_IsClimbing = c.isClimbing();
    m_IsFalling = c.isFalling();
    m_FloorDistance = c.floorDistance();
    if (m_IsMoving) {
        m_Turn = 0.0f;
        bodyYaw = prevBodyYaw = 0.0f;
        return;
    }
    // The first still frame after moving compares against a yaw of 0; the value settles.
    prevBodyYaw = bodyYaw;
    bodyYaw = m_Root.Get()->eulerAngles().y;
    // DeltaAngle takes the short way round, so a turn from 359 to 1 counts as 2 degrees, not -358.
    const float d = fen::Math::DeltaAngle(prevBodyYaw, bodyYaw);
    m_Turn = fen::Math::Lerp(m_Turn, d, fen::Time::smoothDeltaTime() * 10.0f);
    if (std::fabs(m_Turn) < 0.01f)
        m_Turn = 0.0f;
    m_Turn = std::clamp(m_Turn, -2.0f, 2.0f);
}

void BodyAnimator::UpdateSpeedAndDirection() {
    const FirstPersonController& c = *m_Controller.Get();
    const float k = fen::Time::smoothDeltaTime() * 10.0f;
    // In the air or on a ladder this block is skipped, and both values fade to zero at the bottom.
    if (c.isGrounded() && !m_IsClimbing) {
        // The share is measured against the current limit, which already includes the run speed,
        // so a full run also reads about 1 and needs the doubling to stand apart from a walk.
        float s = c.speedPercent();
        if (c.isRunning())
            s *= 2.0f;
        if (!m_IsMovedForward)
            s = -s;
        m_NormalizedSpeed = fen::Math::Lerp(m_NormalizedSpeed, s, k);
        // When standing still, control falls through to the fade below, so the speed is eased
        // twice in that frame: with k = 0.2, 1 becomes 0.8 and then 0.64.
        if (s != 0.0f) {
            float d = c.deltaAngle();
            if (m_IsMovedForward) {
                d = std::clamp(d, -kHalfPi, kHalfPi);
            } else {
                // A backward diagonal shows as the mirrored forward angle, played backwards.
                if (d > kHalfPi)
                    d -= kPi;
                else if (d < -kHalfPi)
                    d += kPi;
                // Traced for a backward diagonal of 2.356 (135 degrees): minus pi gives -0.785,
                // and the flip gives 0.785.
                d = -d;
            }
            m_Radians = Snap(fen::Math::Lerp(m_Radians, d, k));
            m_NormalizedSpeed = Snap(m_NormalizedSpeed);
            return;
        }
    }
    m_Radians = Snap(fen::Math::Lerp(m_Radians, 0.0f, k));
    m_NormalizedSpeed = Snap(fen::Math::Lerp(m_NormalizedSpeed, 0.0f, k));
}

void BodyAnimator::FeedAnimator() {
    fen::Animator* animator = m_Animator.Get();
    if (!animator)
        return;
    animator->SetBool(m_IsMovingHash, m_IsMoving);
    animator->SetBool(m_IsCrouchedHash, m_IsCrouched);
    animator->SetBool(m_IsClimbingHash, m_IsClimbing);
    animator->SetBool(m_IsFallingHash, m_IsFalling);
    animator->SetFloat(m_TurnHash, m_Turn);
    animator->SetFloat(m_RadiansHash, m_Radians);
    animator->SetFloat(m_FloorDistanceHash, m_FloorDistance);
    animator->SetFloat(m_NormalizedSpeedHash, m_NormalizedSpeed);
}

} // namespace Korvane
