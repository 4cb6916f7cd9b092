#pragma once
// Moves the player's body on its capsule character controller: walking, running,
// crouching and standing up, jumping, falling with fall damage, ladder climbing, pushing
// loose bodies, and surface-dependent movement sounds. Also turns the view (the look):
// a yaw on the body and a clamped pitch on the camera child, with the head bob added.
// Physics step: states and movement; frame: the look; after the frame: the move angle.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/physics/Physics.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace fen {
template <class T> class TypeBuilder;
class CharacterController;
class Transform;
} // namespace fen

namespace Korvane {

class CameraHeadBob;
class FirstPersonWeaponSway;
class FootstepSFXManager;
class Health;
class KVNInputManager;
class Ladder;

class FirstPersonController : public fen::Behaviour {
public:
    bool canWalk = true;
    float walkSpeed = 4.25f;
    float backwardsSpeed = 0.6f;
    float sidewaysSpeed = 0.7f;
    float inAirSpeed = 0.35f;
    bool canRun = true;
    float runSpeed = 8.75f;
    bool canCrouch = true;
    float crouchSpeed = 0.45f;
    float crouchHeight = 1.25f;
    bool canJump = true;
    float jumpForce = 5.0f;
    bool canClimb = true;
    float climbingSpeed = 0.8f;
    bool useHeadBob = true;
    float posForce = 0.65f;
    float tiltForce = 0.85f;
    float gravityMultiplier = 2.0f;
    float fallingDistanceToDamage = 3.0f;
    float fallingDamageMultiplier = 3.5f;
    float stepInterval = 0.5f;
    float lookSmooth = 1.0f;
    float maxLookAngleY = 65.0f;
    glm::vec3 cameraOffset{0.0f, 1.0f, 0.0f};

    static void Reflect(fen::TypeBuilder<FirstPersonController>& t);

    bool isGrounded() const { return m_IsGrounded; }
    bool isClimbing() const { return m_IsClimbing; }
    bool isMoving() const { return m_IsMoving; }
    bool isMoveForward() const { return m_IsMoveForward; }
    bool isRunning() const { return m_IsRunning; }
    bool isCrouched() const { return m_IsCrouched; }
    bool isJumping() const { return m_IsJumping; }
    bool isFalling() const { return m_IsFalling; }
    glm::vec3 velocity() const { return m_Velocity; }
    float velocitySize() const { return m_VelocitySize; }
    glm::vec2 deltaPosition() const { return m_DeltaPosition; }
    float deltaAngle() const { return m_DeltaAngle; }
    float speedPercent() const { return m_SpeedPercent; }
    const fen::RaycastHit& floorHit() const { return m_FloorHit; }
    float floorDistance() const { return m_FloorDistance; }
    fen::Transform& getTransform() const { return transform(); }
    glm::vec2 lookRotation() const { return m_LookRotation; }
    // Height fallen so far in the current fall, and the damage of the last landing.
    float fallingDist() const { return m_FallingDist; }
    int lastFallDamage() const { return m_LastFallDamage; }
    fen::CharacterController* characterController() const;

    // Turns the view at once to a yaw and a pitch (degrees, positive up; kept within the
    // pitch limit), for a spawn, a respawn or a scripted aim; the next look applies it.
    void SetLook(float yaw, float pitch);

    void Jump();
    void Crouch();
    // The current weapon's sway, handed over by the weapons manager; none is no weapon
    // (speed factor 1, running free).
    void SetCurrentFPWeapSway(FirstPersonWeaponSway* fpWeapSway);
    FirstPersonWeaponSway* currentFPWeapSway() const;
    void OnLadderEnter(fen::Collider& collider);
    void FromLadderExit();
    void PlayerDie();
    void PushObject(const fen::ControllerHit& hit);
    float GetMaxSpeed() const;
    void UpdateStates();
    void Movement();
    void PlayFootStepAudio();
    void UpdateMoveAngle();
    void CameraLook();
    // Turns the view toward a world point: the look targets at once, and with snap the body
    // and camera too (scripted aiming).
    void LookToward(const glm::vec3& point, bool snap);

    void OnCreate() override;
    void OnStart() override;
    void OnPhysicsStep() override { UpdateStates(); }
    void OnFrame() override { CameraLook(); }
    void OnAfterFrame() override { UpdateMoveAngle(); }
    void OnTriggerEnter(fen::Collider& other) override { OnLadderEnter(other); }
    void OnTriggerExit(fen::Collider& other) override;
    void OnControllerHit(const fen::ControllerHit& hit) override { PushObject(hit); }

private:
    fen::Routine SitDown();
    fen::Routine StandUp();
    bool PlayCrouchAnimation(const glm::vec3& targetCenter, float targetHeight);
    void LookInit();
    void DealFallDamage();

    bool m_IsGrounded = false;
    bool m_IsClimbing = false;
    bool m_IsMoving = false;
    bool m_IsMoveForward = true;
    bool m_IsRunning = false;
    bool m_IsCrouched = false;
    bool m_IsJumping = false;
    bool m_IsFalling = false;
    glm::vec3 m_Velocity{0.0f};
    float m_VelocitySize = 0.0f;
    glm::vec2 m_DeltaPosition{0.0f};
    float m_DeltaAngle = 0.0f;
    float m_SpeedPercent = 0.0f;
    fen::RaycastHit m_FloorHit;
    float m_FloorDistance = 0.0f;

    bool prevGrounded = false;
    bool jump = false;
    bool crouching = false;
    int collisionFlags = fen::CollisionNone;
    glm::vec3 moveDirection{0.0f};
    glm::vec3 crouchVelVec{0.0f};
    float crouchVel = 0.0f;
    float nextStep = 0.0f;
    float nativeCapsuleHeight = 2.0f;
    glm::vec3 nativeCapsuleCenter{0.0f, 1.0f, 0.0f};
    float fallingStartPos = 0.0f;
    float m_FallingDist = 0.0f;
    int m_LastFallDamage = 0;
    float deltaSin = 0.0f;
    float deltaCos = 1.0f;
    glm::vec2 m_LookRotation{0.0f};
    glm::quat nativeRotation{1.0f, 0.0f, 0.0f, 0.0f};

    fen::Handle<fen::CharacterController> m_Controller;
    fen::Handle<fen::Transform> cameraTransform;
    fen::Handle<Ladder> currentLadder;
    fen::Handle<FootstepSFXManager> m_FootstepSFXManager;
    fen::Handle<CameraHeadBob> m_HeadBob;
    fen::Handle<KVNInputManager> m_Input;
    // Takes the fall damage: the player character, or a plain Health on a bare body.
    fen::Handle<Health> m_Player;
    fen::Handle<FirstPersonWeaponSway> m_CurrentFPWeapSway;
};

} // namespace Korvane
