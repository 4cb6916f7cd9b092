#pragma once
// Drives the animator of the player's full-body model (the body seen in shadows and when
// looking down) from the movement controller after each frame: four state flags, turning
// in place, the direction of travel in radians, a signed speed and the height above the
// floor. Hides the body's upper arms, which the first-person weapon arms replace.
#include "platform/core/Component.h"

namespace fen {
template <class T> class TypeBuilder;
class Animator;
class Transform;
} // namespace fen

namespace Korvane {

class FirstPersonController;

class BodyAnimator : public fen::Behaviour {
public:
    static void Reflect(fen::TypeBuilder<BodyAnimator>& t);

    bool isMoving() const { return m_IsMoving; }
    bool isMovedForward() const { return m_IsMovedForward; }
    bool isCrouched() const { return m_IsCrouched; }
    bool isClimbing() const { return m_IsClimbing; }
    bool isFalling() const { return m_IsFalling; }
    // About 1 at the walking limit, 2 at the running limit, negative backwards.
    float normalizedSpeed() const { return m_NormalizedSpeed; }
    // Direction of travel relative to facing, within -pi/2..pi/2.
    float radians() const { return m_Radians; }
    float floorDistance() const { return m_FloorDistance; }
    // Turning in place, degrees per frame, within -2..2.
    float turn() const { return m_Turn; }

    void OnStart() override;
    void OnAfterFrame() override;

private:
    void UpdateValues();
    void UpdateSpeedAndDirection();
    void FeedAnimator();

    bool m_IsMoving = false;
    bool m_IsMovedForward = true;
    bool m_IsCrouched = false;
    bool m_IsClimbing = false;
    bool m_IsFalling = false;
    float m_NormalizedSpeed = 0.0f;
    float m_Radians = 0.0f;
    float m_FloorDistance = 0.0f;
    float m_Turn = 0.0f;
    float bodyYaw = 0.0f, prevBodyYaw = 0.0f;

    fen::Handle<fen::Transform> m_Root;
    fen::Handle<fen::Animator> m_Animator;
    fen::Handle<FirstPersonController> m_Controller;
    int m_IsMovingHash = 0, m_IsCrouchedHash = 0, m_IsClimbingHash = 0, m_IsFallingHash = 0;
    int m_TurnHash = 0, m_RadiansHash = 0, m_NormalizedSpeedHash = 0, m_FloorDistanceHash = 0;
};

} // namespace Korvane
