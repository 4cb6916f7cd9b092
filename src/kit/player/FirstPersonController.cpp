/*
 * Steps the player's movement at the physics rate: UpdateStates reads the ground contact, opens or
 * closes a fall, runs Movement, then the step sounds, and finally stores the contact for the next
 * step to compare with. Jump and Crouch only accept requests: a jump is a flag that the next
 * grounded Movement consumes, a crouch is a routine that resizes the capsule over several frames.
 * Entering a ladder switches to a climbing mode that replaces ground and gravity handling.
 * moveDirection survives between steps, which is what carries speed through the air.
 */
#include "kit/player/FirstPersonController.h"

#include "kit/damage/PlayerCharacter.h"
#include "kit/hud/HudElements.h"
#include "kit/input/KVNInputManager.h"
#include "kit/player/CameraHeadBob.h"
#include "kit/player/PlayerCamera.h"
#include "kit/player/FirstPersonWeaponSway.h"
#include "kit/player/FootstepSFXManager.h"
#include "kit/player/Ladder.h"
#include "kit/player/PlayerReport.h"
#include "kit/utils/KVNMath.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/core/PhysicsEvents.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Math.h"
#include "platform/math/Rotation.h"
#include "platform/math/Vector.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"

#include <cmath>
#include <limits>

namespace Korvane {

using Utils::KVNMath;

void FirstPersonController::Reflect(fen::TypeBuilder<FirstPersonController>& t) {
    using C = FirstPersonController;
    t.Field("canWalk", &C::canWalk)
        .Field("walkSpeed", &C::walkSpeed)
        .Field("backwardsSpeed", &C::backwardsSpeed)
        .Field("sidewaysSpeed", &C::sidewaysSpeed)
        .Field("inAirSpeed", &C::inAirSpeed)
        .Field("canRun", &C::canRun)
        .Field("runSpeed", &C::runSpeed)
        .Field("canCrouch", &C::canCrouch)
        .Field("crouchSpeed", &C::crouchSpeed)
        .Field("crouchHeight", &C::crouchHeight)
        .Field("canJump", &C::canJump)
        .Field("jumpForce", &C::jumpForce)
        .Field("canClimb", &C::canClimb)
        .Field("climbingSpeed", &C::climbingSpeed)
        .Field("useHeadBob", &C::useHeadBob)
        .Field("posForce", &C::posForce)
        .Field("tiltForce", &C::tiltForce)
        .Field("gravityMultiplier", &C::gravityMultiplier)
        .Field("fallingDistanceToDamage", &C::fallingDistanceToDamage)
        .Field("fallingDamageMultiplier", &C::fallingDamageMultiplier)
        .Field("stepInterval", &C::stepInterval)
        .Field("lookSmooth", &C::lookSmooth)
        .Field("maxLookAngleY", &C::maxLookAngleY)
        .Field("cameraOffset", &C::cameraOffset);
    t.Method("Jump", &C::Jump)
        .Method("Crouch", &C::Crouch)
        .Method("FromLadderExit", &C::FromLadderExit)
        .Method("PlayerDie", &C::PlayerDie);
}

void FirstPersonController::OnCreate() {
    m_Controller = GetComponent<fen::CharacterController>();
    if (fen::CharacterController* c = m_Controller.Get()) {
        nativeCapsuleHeight = c->height();
        const glm::vec3 center = c->center();
        // Putting the centre at half the height sets the capsule's bottom at the transform's
        // origin: height 2 gives y = 1. The crouch targets follow the same rule, so the feet stay
        // in place while the height changes.
        nativeCapsuleCenter = glm::vec3(center.x, nativeCapsuleHeight * 0.5f, center.z);
        c->center(nativeCapsuleCenter);
    } else {
        fen::Log::Error("FirstPersonController has no character controller in: " + name());
    }
    m_FootstepSFXManager = GetComponent<FootstepSFXManager>();
    m_HeadBob = GetComponent<CameraHeadBob>();
    m_Input = GetComponent<KVNInputManager>();
    m_Player = GetComponent<Health>();
    if (!m_Player)
        fen::Log::Warning("FirstPersonController has no Health; falls do no damage in: " + name());
    if (!m_Input)
        fen::Log::Warning("FirstPersonController has no input manager; it stands still in: " + name());
    if (!m_FootstepSFXManager)
        fen::Log::Warning("FirstPersonController has no footstep sounds in: " + name());
    if (!m_HeadBob)
        fen::Log::Warning("FirstPersonController has no head bob in: " + name());
}

void FirstPersonController::OnStart() {
    PlayerReport::Track(*this);
    // The player camera when the player has one, else the first camera below the body.
    const auto* character = dynamic_cast<const PlayerCharacter*>(m_Player.Get());
    if (PlayerCamera* view = character ? character->getCamera() : nullptr)
        cameraTransform = &view->getTransform();
    else if (fen::Camera* camera = GetComponentInChildren<fen::Camera>(true))
        cameraTransform = &camera->transform();
    else
        fen::Log::Warning("FirstPersonController has no player camera; the view is not turned in: " + name());
    LookInit();
}

void FirstPersonController::UpdateStates() {
    fen::CharacterController* controller = m_Controller.Get();
    if (!controller)
        return;
    m_IsGrounded = controller->isGrounded();
    const float height = transform().position().y;
    // Landing, still falling and starting to fall are handled here. The start height is taken when
    // contact is first seen lost, not at the top of a jump, so a jump that lands on its own level
    // counts a fall of about 0, and the distance is negative while the body is above the start.
    if (m_IsGrounded && m_IsFalling) {
        m_IsFalling = false;
        // Measured here, at the landing: the last airborne step's figure misses the final
        // move onto the ground (up to a tenth of the fall), so a 4 m fall would read as 3.8.
        m_FallingDist = fallingStartPos - height;
        // Cleared at every landing from a fall, so a harmless one reports 0 instead of the damage
        // of an earlier one.
        m_LastFallDamage = 0;
        if (m_FallingDist > fallingDistanceToDamage)
            DealFallDamage();
        m_FallingDist = 0.0f;
    } else if (!m_IsGrounded && m_IsFalling) {
        m_FallingDist = fallingStartPos - height;
    } else if (!m_IsGrounded && !m_IsFalling && !m_IsClimbing) {
        m_IsFalling = true;
        fallingStartPos = height;
    }
    Movement();
    PlayFootStepAudio();
    // Grounded steps push down at -10. After walking off an edge that push is dropped, so the fall
    // builds up from zero from the next step on. A jump is exempt because its upward speed must
    // survive.
    if (!m_IsClimbing && !m_IsGrounded && !m_IsJumping && prevGrounded)
        moveDirection.y = 0.0f;
    // Has to stay last: both the landing test in PlayFootStepAudio and the edge test above need
    // the contact of the previous step.
    prevGrounded = m_IsGrounded;
}

void FirstPersonController::DealFallDamage() {
    // The whole distance counts, not just the part above the threshold. With the defaults, 4 m
    // gives 4 * 3.5 = 14, and a fall just over 3 m already costs 11.
    const int damage = fen::Math::RoundToInt(m_FallingDist * fallingDamageMultiplier);
    // Stored before the Health check, so the figure is available even on a body that cannot be
    // hurt.
    m_LastFallDamage = damage;
    Health* player = m_Player.Get();
    if (!player)
        return;
    // A fall has no source: the pain pointer stays hidden.
    if (auto* character = dynamic_cast<PlayerCharacter*>(player))
        if (HudElements* hud = character->hud())
            hud->healthBar().SetDamageTargetPosition(glm::vec3(0.0f));
    player->DecrementHealth(damage);
}

void FirstPersonController::Movement() {
    fen::CharacterController* controller = m_Controller.Get();
    // Scaling the axes by the time scale means a paused game (scale 0) sees no movement input.
    const float scale = fen::Time::timeScale();
    const KVNInputManager* input = m_Input.Get();
    const float h = input ? input->moveHorizontal() * scale : 0.0f;
    const float v = input ? input->moveVertical() * scale : 0.0f;
    // The tolerance makes standing still, pure strafing and slight backward input such as -0.05
    // count as forward; running and the climbing block below rely on that.
    m_IsMoveForward = v > -0.1f;
    const FirstPersonWeaponSway* sway = m_CurrentFPWeapSway.Get();
    const bool zoomed = sway && (sway->ironsightZoomed() || sway->ironsightZooming());
    m_IsRunning = m_IsMoveForward && canRun && !m_IsCrouched && !zoomed && input && input->runAction();
    // GetMaxSpeed reads m_IsRunning, so the flag must be settled first.
    const float maxSpeed = GetMaxSpeed();

    const fen::Transform* camera = cameraTransform.Get();
    const float cameraYaw = camera ? camera->eulerAngles().y : transform().eulerAngles().y;
    // Only the camera's yaw is used; with its pitch included, looking down would shorten the
    // horizontal step.
    const glm::quat yaw = fen::Rot::Euler(0.0f, cameraYaw, 0.0f);
    glm::vec3 desired = yaw * glm::vec3(0.0f, 0.0f, v) + yaw * glm::vec3(h, 0.0f, 0.0f);
    // Keeps diagonals from being faster: h = 1 and v = 1 have length 1.41 and are cut to 1, while
    // smaller analog input keeps its size.
    desired = fen::Vec::ClampMagnitude(desired, 1.0f);

    const float fixedStep = fen::Time::fixedDeltaTime();
    if (m_IsClimbing) {
        const float forwardY = camera ? camera->forward().y : 0.0f;
        // Clear backward input skips this block and keeps the horizontal vector from above, so the
        // player backs away from the ladder instead of climbing.
        if (v > -0.1f) {
            // A forward component of -0.4 is a view about 24 degrees below the horizon. Looking
            // lower than that turns forward input into climbing down.
            const float climb = forwardY > -0.4f ? v : -v;
            const glm::vec3 ladderUp = currentLadder ? currentLadder->m_Transform().up() : glm::vec3(0.0f, 1.0f, 0.0f);
            desired = yaw * glm::vec3(h, 0.0f, 0.0f) + climb * ladderUp;
            const bool lookingDown = forwardY <= -0.4f;
            // Adds a push in the facing direction in two cases: looking down with the feet on the
            // ground, which walks off the ladder's foot, and looking level or up while off the
            // ground, which holds the body toward the ladder and carries it over the top. No input
            // (v = 0) gets the push too.
            if ((lookingDown && m_IsGrounded) || (!lookingDown && !m_IsGrounded))
                desired += yaw * glm::vec3(0.0f, 0.0f, 1.0f);
        }
        moveDirection = desired * maxSpeed;
    } else if (m_IsGrounded) {
        if (controller) {
            // The sphere starts at the capsule's centre and travels half its height to find the
            // surface for the movement sounds. A miss clears the hit, so no sound is chosen from a
            // floor left behind.
            const glm::vec3 origin = transform().position() + controller->center();
            if (!fen::Physics::SphereCast(origin, controller->radius(), glm::vec3(0.0f, -1.0f, 0.0f), m_FloorHit,
                                          controller->height() * 0.5f))
                m_FloorHit = fen::RaycastHit{};
        }
        // The constant downward speed keeps the capsule on the floor over slopes and steps, where
        // a purely horizontal move would lift off and start a fall.
        moveDirection = glm::vec3(desired.x * maxSpeed, -10.0f, desired.z * maxSpeed);
        if (jump) {
            if (FootstepSFXManager* sfx = m_FootstepSFXManager.Get())
                sfx->PlayJumpingSound(m_FloorHit);
            m_IsJumping = true;
            jump = false;
            // Must follow the assignment above, which would otherwise overwrite the take-off speed
            // with -10. m_IsJumping stays set until PlayFootStepAudio sees the landing.
            moveDirection.y = jumpForce;
        }
        m_FloorDistance = 0.0f;
    } else {
        // Only gravity is added here. The desired direction is not applied, so the horizontal
        // speed of the last grounded step is kept until landing.
        moveDirection += fen::Physics::gravity() * gravityMultiplier * fixedStep;
        if (fen::Physics::Raycast(transform().position(), glm::vec3(0.0f, -1.0f, 0.0f), m_FloorHit))
            m_FloorDistance = KVNMath::SnapToZero(m_FloorHit.distance, 0.0001f);
        else
            m_FloorHit = fen::RaycastHit{};
    }

    // With canWalk off the capsule is not moved at all, by gravity either.
    if (canWalk && controller)
        collisionFlags = controller->Move(moveDirection * fixedStep);

    // The speed is what the controller achieved, not what was asked for, so walking against a wall
    // reads near 0. The vertical part counts only on a ladder; elsewhere the ground push or a fall
    // would pass for walking speed.
    const glm::vec3 measured = controller ? controller->velocity() : glm::vec3(0.0f);
    m_Velocity = glm::vec3(measured.x, m_IsClimbing ? measured.y : 0.0f, measured.z);
    m_VelocitySize = fen::Vec::Magnitude(m_Velocity);
    // No speed allowed means no share of it either (and no division by zero).
    m_SpeedPercent = maxSpeed > 0.0f ? m_VelocitySize / maxSpeed : 0.0f;
    m_IsMoving = m_VelocitySize > 0.01f && (m_IsClimbing || m_IsGrounded);
}

float FirstPersonController::GetMaxSpeed() const {
    // The first matching state wins, climbing before crouching before falling, and the direction
    // and weapon factors multiply on top. A crouched walk is 4.25 * 0.45, about 1.91, before
    // those. A jump is left out of the air factor and keeps the full limit.
    float speed = m_IsRunning ? runSpeed : walkSpeed;
    if (m_IsClimbing)
        speed *= climbingSpeed;
    else if (m_IsCrouched)
        speed *= crouchSpeed;
    else if (m_IsFalling && !m_IsJumping)
        speed *= inAirSpeed;
    if (deltaCos < 0.0f)
        speed *= KVNMath::Persent01(backwardsSpeed, deltaCos);
    speed *= KVNMath::Persent01(sidewaysSpeed, deltaSin);
    if (const FirstPersonWeaponSway* sway = m_CurrentFPWeapSway.Get())
        speed *= sway->moveSpeed();
    return speed;
}

void FirstPersonController::PlayFootStepAudio() {
    FootstepSFXManager* sfx = m_FootstepSFXManager.Get();
    const float cycle = m_HeadBob ? m_HeadBob->headBobCycle() : 0.0f;
    // prevGrounded starts false, so the first contact after a spawn counts as a landing too.
    // Moving nextStep one interval ahead keeps a footstep from sounding right on top of the
    // landing.
    if (!prevGrounded && m_IsGrounded) {
        if (sfx)
            sfx->PlayLandingSound(m_FloorHit);
        m_IsJumping = false;
        moveDirection.y = 0.0f;
        nextStep = cycle + stepInterval;
        return;
    }
    // With an interval of 0.5, a cycle of 2.3 passes a mark of 2.25, sounds once and sets the next
    // mark to 2.8. The mark advances in the air as well, so no overdue step waits for the landing.
    if (cycle > nextStep) {
        nextStep = cycle + stepInterval;
        if (m_IsGrounded) {
            if (sfx)
                sfx->PlayFootStepSound(m_FloorHit);
        } else if (m_IsClimbing) {
            if (Ladder* ladder = currentLadder.Get())
                ladder->PlayLadderFootstepSound();
        }
    }
}

void FirstPersonController::Jump() {
    if (m_IsClimbing || crouching || !m_IsGrounded)
        return;
    // A jump request while crouched stands the player up and is then spent; leaving the ground
    // takes a second request.
    if (m_IsCrouched) {
        Crouch();
        return;
    }
    // The flag holds the request until the next grounded physics step, and the last two tests stop
    // it from being queued twice.
    if (canJump && canWalk && !jump && !m_IsJumping)
        jump = true;
}

void FirstPersonController::Crouch() {
    fen::CharacterController* controller = m_Controller.Get();
    if (!canCrouch || m_IsClimbing || crouching || !m_IsGrounded || !controller)
        return;
    // Locks out further crouch and jump requests while the capsule is changing size. Every way out
    // must clear it again: both routines do so at their end, and the blocked stand-up below does
    // so at once.
    crouching = true;
    if (!m_IsCrouched) {
        StartRoutine(SitDown(), "SitDown");
        return;
    }
    // Tests the head room by sweeping a sphere upward from 0.75 above the feet; for a capsule 2
    // high it travels 0.5. A hit keeps the player crouched.
    const glm::vec3 origin = transform().position() + glm::vec3(0.0f, 0.75f, 0.0f);
    if (fen::Physics::SphereCast(origin, controller->radius(), glm::vec3(0.0f, 1.0f, 0.0f), m_FloorHit,
                                 nativeCapsuleHeight * 0.25f)) {
        crouching = false;
        return;
    }
    StartRoutine(StandUp(), "StandUp");
}

fen::Routine FirstPersonController::SitDown() {
    const glm::vec3 target(nativeCapsuleCenter.x, crouchHeight * 0.5f, nativeCapsuleCenter.z);
    // Set before the capsule shrinks, so the slower speed and the ban on running apply from the
    // start of the movement.
    m_IsCrouched = true;
    while (PlayCrouchAnimation(target, crouchHeight))
        co_await fen::NextFrame{};
    // The loop ends when the centre is merely close, so the exact size is written once more and no
    // remainder builds up over repeated crouches.
    if (fen::CharacterController* c = m_Controller.Get()) {
        c->height(crouchHeight);
        c->center(target);
    }
    crouching = false;
}

fen::Routine FirstPersonController::StandUp() {
    m_IsCrouched = false;
    while (PlayCrouchAnimation(nativeCapsuleCenter, nativeCapsuleHeight))
        co_await fen::NextFrame{};
    if (fen::CharacterController* c = m_Controller.Get()) {
        c->height(nativeCapsuleHeight);
        c->center(nativeCapsuleCenter);
    }
    crouching = false;
}

// Advances the resize by one frame and returns true while it must go on. Only the length of the
// centre vector is compared; the height eases with the same smoothing time and arrives alongside
// it. crouchVel and crouchVelVec carry the damping speed between calls. A lost controller returns
// false, which lets the routine finish and release the crouching lock.
bool FirstPersonController::PlayCrouchAnimation(const glm::vec3& targetCenter, float targetHeight) {
    fen::CharacterController* c = m_Controller.Get();
    if (!c)
        return false;
    const float smoothTime = fen::Time::fixedDeltaTime() * 5.0f;
    const float dt = fen::Time::deltaTime();
    const float inf = std::numeric_limits<float>::infinity();
    c->height(fen::Math::SmoothDamp(c->height(), targetHeight, crouchVel, smoothTime, inf, dt));
    const glm::vec3 center = fen::Math::SmoothDamp(c->center(), targetCenter, crouchVelVec, smoothTime, inf, dt);
    c->center(center);
    return KVNMath::Round(fen::Vec::Magnitude(center), 3) != KVNMath::Round(fen::Vec::Magnitude(targetCenter), 3);
}

void FirstPersonController::PushObject(const fen::ControllerHit& hit) {
    // Contact with nothing but the floor is ignored, so standing on a loose body does not shove
    // it.
    if (collisionFlags == fen::CollisionBelow)
        return;
    fen::Rigidbody* body = hit.collider ? hit.collider->attachedRigidbody() : nullptr;
    fen::CharacterController* c = m_Controller.Get();
    if (!body || body->isKinematic() || !c)
        return;
    // VelocityChange ignores mass, so the division puts it back: at speed 4 a body of mass 2 gets
    // 4 * 1.25 / 2 = 2.5, one of mass 10 gets 0.5.
    const float strength = fen::Vec::Magnitude(c->velocity()) * 1.25f / body->mass();
    body->AddForceAtPosition(hit.moveDirection * strength, hit.point, fen::EForceMode::VelocityChange);
}

void FirstPersonController::OnLadderEnter(fen::Collider& collider) {
    if (!canClimb)
        return;
    Ladder* ladder = collider.GetComponent<Ladder>();
    if (!ladder)
        return;
    currentLadder = ladder;
    // Standing up has to be requested before m_IsClimbing is set, because Crouch refuses while
    // climbing.
    if (m_IsCrouched)
        Crouch();
    ladder->AssignAudioSource(GetComponent<fen::AudioSource>());
    moveDirection = glm::vec3(0.0f);
    // Forgets a fall in progress, so catching a ladder in mid-air costs no health.
    m_IsFalling = false;
    m_IsClimbing = true;
    m_FallingDist = 0.0f;
}

void FirstPersonController::OnTriggerExit(fen::Collider&) {
    if (m_IsClimbing)
        FromLadderExit();
}

void FirstPersonController::FromLadderExit() {
    // As m_IsFalling was cleared on entering, leaving in mid-air starts a new fall at the current
    // height, and the distance climbed before does not count.
    m_IsClimbing = false;
    currentLadder = fen::Handle<Ladder>{};
}

fen::CharacterController* FirstPersonController::characterController() const { return m_Controller.Get(); }

void FirstPersonController::SetCurrentFPWeapSway(FirstPersonWeaponSway* fpWeapSway) {
    m_CurrentFPWeapSway = fpWeapSway;
}

FirstPersonWeaponSway* FirstPersonController::currentFPWeapSway() const { return m_CurrentFPWeapSway.Get(); }

void FirstPersonController::PlayerDie() {
    if (FirstPersonWeaponSway* sway = m_CurrentFPWeapSway.Get())
        sway->gameObject().SetActive(false);
    // Disabling the component ends the movement steps; the capsule remains in the world, so it is
    // shrunk to take up little room.
    enabled(false);
    if (fen::CharacterController* c = m_Controller.Get()) {
        c->height(0.1f);
        c->radius(0.1f);
    }
}

} // namespace Korvane
