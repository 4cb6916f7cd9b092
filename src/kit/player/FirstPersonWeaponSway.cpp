/*
 * Animates the held weapon by moving and turning its parent transform: idle drift, lag behind the
 * view, and lowered poses for running and for obstacles. It also scales the firearm's spread to
 * the player's state. OnCreate collects the companions from the root object and sets the pivot,
 * and OnStart fetches the camera. The physics step's wall test leaves a flag that Sway reads after
 * the frame, followed by the spread and the animator check. The zoomed and zooming flags are
 * shared by all of these and decide the rest position, the drift size and the spread.
 */
#include "kit/player/FirstPersonWeaponSway.h"
#include "kit/player/PlayerCamera.h"

#include "kit/damage/PlayerCharacter.h"
#include "kit/hud/HudElements.h"
#include "kit/input/KVNInputManager.h"
#include "kit/player/CameraHeadBob.h"
#include "kit/player/FirstPersonController.h"
#include "kit/player/PlayerCamera.h"
#include "kit/weapons/Firearms.h"
#include "kit/weapons/WeaponsManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Math.h"
#include "platform/math/Rotation.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

#include <cmath>

namespace Korvane {

void SwayBounds::Reflect(fen::TypeBuilder<SwayBounds>& t) {
    t.Field("center", &SwayBounds::center).Field("size", &SwayBounds::size);
}

void FirstPersonWeaponSway::Reflect(fen::TypeBuilder<FirstPersonWeaponSway>& t) {
    t.Field("useSway", &FirstPersonWeaponSway::useSway)
        .Field("swaySmoothing", &FirstPersonWeaponSway::swaySmoothing)
        .Field("borderSize", &FirstPersonWeaponSway::borderSize)
        .Field("fpMoveSpeed", &FirstPersonWeaponSway::fpMoveSpeed)
        .Field("dropoutSmoothing", &FirstPersonWeaponSway::dropoutSmoothing)
        .Field("dropoutRotation", &FirstPersonWeaponSway::dropoutRotation)
        .Field("runOffset", &FirstPersonWeaponSway::runOffset)
        .Field("outWallOffset", &FirstPersonWeaponSway::outWallOffset)
        .Field("useIronsighting", &FirstPersonWeaponSway::useIronsighting)
        .Field("ironsightSmoothing", &FirstPersonWeaponSway::ironsightSmoothing)
        .Field("ironsightDispersion", &FirstPersonWeaponSway::ironsightDispersion)
        .Field("addMove", &FirstPersonWeaponSway::addMove)
        .Field("addLook", &FirstPersonWeaponSway::addLook)
        .Field("addRunAndInAir", &FirstPersonWeaponSway::addRunAndInAir)
        .Field("crouched", &FirstPersonWeaponSway::crouched)
        .Field("zoomFOV", &FirstPersonWeaponSway::zoomFOV)
        .Field("ironsightMoveSpeed", &FirstPersonWeaponSway::ironsightMoveSpeed)
        .Field("zoomPos", &FirstPersonWeaponSway::zoomPos)
        .Field("crosshairView", &FirstPersonWeaponSway::crosshairView)
        .Field("pivotPosition", &FirstPersonWeaponSway::pivotPosition)
        .Field("bounds", &FirstPersonWeaponSway::bounds)
        .Field("scopeOverlay", &FirstPersonWeaponSway::scopeOverlay)
        .Field("scopeReach", &FirstPersonWeaponSway::scopeReach);
    t.Method("PlayFireAnimation", &FirstPersonWeaponSway::PlayFireAnimation)
        .Method("PlayReloadAnimation", &FirstPersonWeaponSway::PlayReloadAnimation)
        .Method("IronsightUnzoom", &FirstPersonWeaponSway::IronsightUnzoom)
        .Method("DropoutAnimation", &FirstPersonWeaponSway::DropoutAnimation)
        .Method("DropinAnimation", &FirstPersonWeaponSway::DropinAnimation)
        .Method("FullReset", &FirstPersonWeaponSway::FullReset)
        .Method("ResetBounds", &FirstPersonWeaponSway::ResetBounds);
}

namespace {
// Angles read back from a rotation lie in [0, 360); the drop animations smooth plain
// vectors, so the raised pose is kept in the signed range the authored angles use.
glm::vec3 Signed(const glm::vec3& angles) {
    auto one = [](float a) {
        // Shifting by 180 before wrapping gives the signed range: 350 becomes 530, wraps to 170
        // and ends as -10, while 90 stays 90.
        const float r = fen::Math::Repeat(a + 180.0f, 360.0f) - 180.0f;
        // Both 180 and -180 wrap to -180, so the half turn is given one fixed sign.
        return r == -180.0f ? 180.0f : r;
    };
    return {one(angles.x), one(angles.y), one(angles.z)};
}

float FrameTime() {
    // The smoothed time can be 0 before it has any history; the plain frame time then stands in,
    // so the damping below does not get a zero step while time is running.
    const float smooth = fen::Time::smoothDeltaTime();
    return smooth != 0.0f ? smooth : fen::Time::deltaTime();
}
} // namespace

// ------------------------------------------------------------------ set-up

void FirstPersonWeaponSway::OnCreate() {
    m_Transform = &transform();
    m_Parent = transform().parent();
    m_Animator = gameObject().GetComponentInChildren<fen::Animator>(true);
    fen::GameObject& root = transform().root().gameObject();
    m_Player = root.GetComponent<PlayerCharacter>();
    m_HeadBob = root.GetComponent<CameraHeadBob>();
    m_FPController = root.GetComponent<FirstPersonController>();
    m_InputManager = root.GetComponent<KVNInputManager>();
    halfBorderSize = borderSize / 2.75f;
    fullBorderSize = borderSize;
    // Read before anything animates this transform, so it records the authored raised pose.
    m_DropinRotation = Signed(transform().localEulerAngles());
    m_DropAngles = m_DropinRotation;
    fen::Transform* parent = m_Parent.Get();
    // Has to be read before ApplyPivot moves the parent. Later pivot changes are worked out from
    // this original position and so do not add up.
    parentPosition = parent ? parent->localPosition() : glm::vec3(0.0f);
    m_Firearm = parent ? parent->gameObject().GetComponent<Firearms>() : nullptr;
    if (Firearms* firearm = m_Firearm.Get()) {
        // Keeps the authored spread, because UpdadeDispersion overwrites the firearm's own value
        // every frame.
        m_NativeDispersion = firearm->dispersion;
    } else {
        // A parent without Firearms is taken for a melee weapon. Turning ironsighting off also
        // makes UpdadeDispersion return early.
        m_MeleeWeapon = true;
        useIronsighting = false;
    }
    ApplyPivot();
    // Sway writes noisePosition to the parent even with sway turned off, so it needs a valid rest
    // position before the first frame.
    noisePosition = m_NativePosition;
    if (parent)
        parent->localPosition(m_NativePosition);
    ShowScope(false);
}

void FirstPersonWeaponSway::ApplyPivot() {
    // Moves the point the weapon turns around without moving the weapon itself: the parent goes to
    // the pivot and this transform takes up the difference. With an unrotated, unscaled parent
    // first at z = 0.5 and a pivot at z = 0.2, this transform gets 0.3, and 0.2 + 0.3 is 0.5
    // again.
    transform().localPosition(parentPosition - pivotPosition);
    m_NativePosition = pivotPosition;
    if (fen::Transform* parent = m_Parent.Get())
        parent->localPosition(pivotPosition);
    // Marks this pivot as applied; OnFrame compares against it and repeats the work only after a
    // change.
    prevPivotPosition = pivotPosition;
}

void FirstPersonWeaponSway::OnEnable() { m_MoveSpeed = useSway ? fpMoveSpeed : 1.0f; }

// Switching the model off stops its routines; a zoom or a drop cut short that way would
// leave its flag set for good (the weapons manager busy, the ironsight refused), so the
// weapon is put at rest instead.
void FirstPersonWeaponSway::OnDisable() {
    if (m_IronsightZoomed || m_IronsightZooming || m_IsChanging)
        FullReset();
}

void FirstPersonWeaponSway::OnStart() {
    if (fen::Camera* camera = mainCamera()) {
        m_CameraTransform = &camera->transform();
        m_MainCamNativeFOV = camera->fieldOfView;
    }
}

void FirstPersonWeaponSway::ResetBounds() { bounds = SwayBounds{}; }

// ------------------------------------------------------------------ companions

fen::Camera* FirstPersonWeaponSway::mainCamera() const {
    PlayerCharacter* player = m_Player.Get();
    PlayerCamera* camera = player ? player->getCamera() : nullptr;
    return camera ? camera->mainCamera() : nullptr;
}

std::uint32_t FirstPersonWeaponSway::cameraHitMask() const {
    PlayerCharacter* player = m_Player.Get();
    PlayerCamera* camera = player ? player->getCamera() : nullptr;
    // Without a player camera the mask has just its lowest bit set, so the wall test checks a
    // single layer.
    return camera ? camera->hitMask : 1u;
}

KVNInputManager* FirstPersonWeaponSway::m_Input() const { return m_InputManager.Get(); }

FirstPersonController* FirstPersonWeaponSway::m_Controller() const { return m_FPController.Get(); }

WeaponsManager* FirstPersonWeaponSway::weaponsManager() const {
    PlayerCharacter* player = m_Player.Get();
    return player ? player->weaponsManager() : nullptr;
}

float FirstPersonWeaponSway::HeadBobX() const {
    const CameraHeadBob* bob = m_HeadBob.Get();
    return bob ? bob->xPos() : 0.0f;
}

float FirstPersonWeaponSway::HeadBobY() const {
    const CameraHeadBob* bob = m_HeadBob.Get();
    return bob ? bob->yPos() : 0.0f;
}

// The HUD the player's input manager woke for this player.
HudElements* FirstPersonWeaponSway::m_Hud() const {
    const KVNInputManager* input = m_Input();
    return input ? input->hud() : nullptr;
}

void FirstPersonWeaponSway::HideCrosshair() {
    if (HudElements* hud = m_Hud())
        hud->crosshair().SetActive(ECrosshair::EView::OFF);
}

void FirstPersonWeaponSway::ShowCrosshair() {
    HudElements* hud = m_Hud();
    if (!hud)
        return;
    hud->crosshair().SetActive(crosshairView);
    hud->crosshair().SetPointSprite(crosshairView == ECrosshair::EView::Point ? ECrosshair::EPointMode::BigPoint
                                                                              : ECrosshair::EPointMode::SmallPoint);
}

void FirstPersonWeaponSway::UpdateCrosshairSpread(float spread) {
    if (HudElements* hud = m_Hud())
        hud->crosshair().UpdatePosition(spread);
}

// ------------------------------------------------------------------ animator

void FirstPersonWeaponSway::PlayFireAnimation() {
    if (fen::Animator* animator = m_Animator.Get())
        animator->SetTrigger("Fire");
}

void FirstPersonWeaponSway::PlayReloadAnimation() {
    if (fen::Animator* animator = m_Animator.Get())
        animator->SetTrigger("Reload");
}

void FirstPersonWeaponSway::CheckAnimator() {
    const fen::Animator* animator = m_Animator.Get();
    // A normalized time below 1 means that the state on layer 0 has not yet run through once.
    // Without an animator the result is false, so a weapon with no animations can still use its
    // ironsight.
    m_IsPlaying =
        animator && (animator->GetCurrentAnimatorStateInfo(0).normalizedTime < 1.0f || animator->IsInTransition(0));
}

// ------------------------------------------------------------------ frame phases

void FirstPersonWeaponSway::OnFrame() {
    // m_IsPlaying was set after the previous frame, so the ironsight reacts one frame after a fire
    // or reload animation has ended.
    if (useIronsighting && !m_MeleeWeapon && !m_IsPlaying && !m_IsChanging)
        IronsightControl();
    if (pivotPosition != prevPivotPosition)
        ApplyPivot();
}

void FirstPersonWeaponSway::OnAfterFrame() {
    // Sway goes first because it may call IronsightUnzoom, and the spread depends on the zoom
    // flag.
    Sway();
    UpdadeDispersion();
    CheckAnimator();
}

void FirstPersonWeaponSway::OnPhysicsStep() { WallTest(); }

void FirstPersonWeaponSway::WallTest() {
    const fen::Transform* camera = m_CameraTransform.Get();
    const fen::Transform* parent = m_Parent.Get();
    if (!camera || !parent) {
        m_OutOfWall = false;
        return;
    }
    glm::vec3 centre = camera->TransformPoint(bounds.center);
    // Aiming shifts the parent away from its pivot, so the test box is moved by the same offset to
    // stay around the weapon.
    if (m_IronsightZoomed || m_IronsightZooming)
        centre += camera->TransformVector(parent->localPosition() - pivotPosition);
    // CheckBox takes half extents, hence the halved size. The flag is true when the box overlaps
    // something, and Sway then lowers the weapon; trigger volumes do not count.
    m_OutOfWall = fen::Physics::CheckBox(centre, bounds.size * 0.5f, camera->rotation(), cameraHitMask(),
                                         fen::EQueryTriggerInteraction::Ignore);
}

// ------------------------------------------------------------------ sway

void FirstPersonWeaponSway::Sway() {
    fen::Transform* parent = m_Parent.Get();
    if (!parent)
        return;
    // With sway off only the position is held, and neither rotation nor the lowered poses are
    // applied. During a zoom the position is left alone here, as it is further down, so that this
    // code does not overwrite the movement between the two rest positions.
    if (!useSway) {
        m_IdleX = m_IdleY = 0.0f;
        if (!m_IronsightZooming)
            parent->localPosition(noisePosition);
        return;
    }
    const float time = fen::Time::time();
    // Different rates for the two axes keep the drift from tracing the same short line. The head
    // bob is added before the division, so it is damped together with the drift.
    m_IdleX = std::sin(time * 1.25f) + 50.0f * HeadBobX();
    m_IdleY = std::cos(time * 1.5f) + 50.0f * HeadBobY();
    const float step = fen::Time::smoothDeltaTime() * 1000.0f;
    const FirstPersonController* controller = m_Controller();
    // A larger divider means less drift. It heads for 1600 when aiming, 800 when moving and 400 at
    // rest, at 1000 per second, so the amplitude changes gradually: from rest to aiming takes
    // about 1.2 s. The sine alone swings 0.0025 at 400 and about 0.0006 at 1600.
    if (m_IronsightZoomed) {
        if (m_Divider < 1600.0f)
            m_Divider += step;
    } else if (controller && controller->isMoving()) {
        if (m_Divider < 800.0f)
            m_Divider += step;
        else if (m_Divider > 800.0f)
            m_Divider -= step;
    } else if (m_Divider > 400.0f) {
        m_Divider -= step;
    }
    m_IdleX /= m_Divider;
    m_IdleY /= m_Divider;
    if (!m_IronsightZooming) {
        noisePosition = (m_IronsightZoomed ? zoomPos : m_NativePosition) + glm::vec3(m_IdleX, m_IdleY, 0.0f);
        parent->localPosition(noisePosition);
    }

    const fen::Transform* camera = m_CameraTransform.Get();
    const glm::vec3 bodyAngles = controller ? controller->getTransform().localEulerAngles() : glm::vec3(0.0f);
    // The body carries the yaw and the camera the pitch, so the sum of their local angles
    // describes the whole view.
    const glm::vec3 view = bodyAngles + (camera ? camera->localEulerAngles() : glm::vec3(0.0f));
    const float fixedStep = fen::Time::fixedDeltaTime();
    const glm::vec3 v = (view - prevRotation) / fixedStep;
    const glm::vec3 vPrev = prevVelocity;
    prevRotation = view;
    prevVelocity = v;
    // The fixed step cancels out, which leaves the negated turn of the last two frames in degrees.
    // For yaws of 10, 11 and 13 the target is -(2 + 1) = -3, so the weapon trails the view, and
    // using two frames evens out jerky input.
    const glm::vec3 target = -(v + vPrev) * fixedStep;

    const float dt = FrameTime();
    const float smooth = swaySmoothing * fen::Time::smoothDeltaTime();
    const glm::vec3 current = parent->localEulerAngles();
    // The current angles are read back as 0 to 360 while the targets are signed, so the angle
    // version is needed to go from 359 to -3 the short way. Each axis keeps its own damping speed
    // between frames.
    const glm::vec3 angles{fen::Math::SmoothDampAngle(current.x, target.x, vel01, smooth, fen::Math::Infinity, dt),
                           fen::Math::SmoothDampAngle(current.y, target.y, vel02, smooth, fen::Math::Infinity, dt),
                           fen::Math::SmoothDampAngle(current.z, target.z, vel03, smooth, fen::Math::Infinity, dt)};
    // Share of the remaining rotation covered in this frame: 0.02 s gives 0.5.
    const float factor = dt * 25.0f;

    // Obstacles take precedence over running, and running over plain sway; the early returns make
    // sure one pose is applied per frame. Both lowered poses leave the ironsight first, since
    // aiming and lowering would pull the weapon in different directions.
    if (m_OutOfWall) {
        IronsightUnzoom();
        parent->localRotation(fen::Rot::Slerp(parent->localRotation(), GetSwayOffset(angles, outWallOffset), factor));
        bodyYaw = prevBodyYaw = 0.0f;
        return;
    }
    if (controller && controller->isRunning()) {
        IronsightUnzoom();
        parent->localRotation(fen::Rot::Slerp(parent->localRotation(), GetSwayOffset(angles, runOffset), factor));
        bodyYaw = prevBodyYaw = 0.0f;
        return;
    }
    parent->localRotation(fen::Rot::Slerp(parent->localRotation(), fen::Rot::Euler(angles), factor));
    if (!camera)
        return;
    prevBodyYaw = bodyYaw;
    bodyYaw = camera->eulerAngles().y;
    // Applies when the camera turned by more than borderSize degrees since the last frame. The
    // weapon is then also drawn toward a direction borderSize degrees off the view, with the sign
    // opposite to the look input.
    if (std::fabs(fen::Math::DeltaAngle(prevBodyYaw, bodyYaw)) > borderSize) {
        const KVNInputManager* input = m_Input();
        // Without an input manager, or with no horizontal input, the positive side is used.
        const float s = (!input || input->lookHorizontal() >= 0.0f) ? 1.0f : -1.0f;
        const glm::vec3 forward = fen::Rot::AngleAxis(-s * borderSize, glm::vec3(0.0f, 1.0f, 0.0f)) * camera->forward();
        // The camera's forward is a world direction, so the world rotation is blended here, unlike
        // the local one above.
        parent->rotation(fen::Rot::Slerp(parent->rotation(), fen::Rot::LookRotation(forward), factor * 0.8f));
    }
}

// Builds a lowered pose from the sway angles: the offset is subtracted from pitch and yaw but
// added to roll. With no sway and no bob, an offset of (10, 20, 5) gives (-10, -20, 5). The head
// bob is mixed in as degrees, so the weapon keeps swinging with the steps in that pose.
glm::quat FirstPersonWeaponSway::GetSwayOffset(const glm::vec3& eulerAngles, const glm::vec3& targetOffset) const {
    return fen::Rot::Euler(eulerAngles.x - targetOffset.x - 10.0f * HeadBobY(),
                           eulerAngles.y - targetOffset.y + 15.0f * HeadBobX(), eulerAngles.z + targetOffset.z);
}

// ------------------------------------------------------------------ spread

void FirstPersonWeaponSway::UpdadeDispersion() {
    Firearms* firearm = m_Firearm.Get();
    // A firearm with ironsighting turned off keeps its dispersion untouched, and its crosshair
    // spread is not updated here.
    if (!firearm || !useIronsighting)
        return;
    const FirstPersonController* controller = m_Controller();
    const KVNInputManager* input = m_Input();
    // Moving, looking and running or being airborne add up, and crouching then scales the sum.
    // With addMove 0.5, addLook 0.2 and crouched 0.6, a crouched player who moves and looks gets
    // (1 + 0.5 + 0.2) * 0.6 = 1.02.
    float m = controller && controller->isMoving() ? 1.0f + addMove : 1.0f;
    if (input && (input->lookHorizontal() != 0.0f || input->lookVertical() != 0.0f))
        m += addLook;
    if (controller && (controller->isRunning() || !controller->isGrounded()))
        m += addRunAndInAir;
    if (controller && controller->isCrouched())
        m *= crouched;
    // Eased so that the spread and the crosshair widen and close gradually instead of jumping when
    // a state changes.
    m_DispersionMultiplier =
        fen::Math::SmoothDamp(m_DispersionMultiplier, m, magVel, fen::Time::smoothDeltaTime() * 5.0f,
                              fen::Math::Infinity, fen::Time::deltaTime());
    // Computed from the authored spread each time; multiplying the firearm's current value would
    // compound from frame to frame. A dispersion written from elsewhere lasts only until the next
    // pass through here.
    firearm->dispersion =
        m_DispersionMultiplier * m_NativeDispersion * (m_IronsightZoomed ? ironsightDispersion : 1.0f);
    UpdateCrosshairSpread(firearm->dispersion);
}

} // namespace Korvane
