// The ironsight zoom and the drop animations of FirstPersonWeaponSway: the routines that
// span frames, their control and the full reset.
#include "kit/damage/PlayerCharacter.h"
#include "kit/input/KVNInputManager.h"
#include "kit/player/FirstPersonController.h"
#include "kit/player/FirstPersonWeaponSway.h"
#include "kit/utils/KVNMath.h"
#include "kit/weapons/Firearms.h"
#include "kit/weapons/WeaponsManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Math.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

#include <glm/geometric.hpp>
#include <utility>

namespace Korvane {

namespace {
// The smoothing closes in on its target by ever smaller steps, so the routines end on rounded
// lengths instead of waiting for exact equality. Fewer digits end a move sooner.
bool SameLength(const glm::vec3& a, const glm::vec3& b, int digits) {
    return Utils::KVNMath::Round(glm::length(a), digits) == Utils::KVNMath::Round(glm::length(b), digits);
}
} // namespace

// Follows the overlay, not the zoom: with a scopeReach it can turn true before ironsightZoomed()
// does.
bool FirstPersonWeaponSway::scoped() const { return m_Scoped; }

void FirstPersonWeaponSway::IronsightControl() {
    const FirstPersonController* controller = m_Controller();
    // Input is ignored while a zoom move is under way, so a press or release that lasts a single
    // frame is lost if it falls inside the move. The modes below differ in how they cope with
    // that.
    if ((controller && controller->isRunning()) || m_IronsightZooming || m_OutOfWall)
        return;
    const KVNInputManager* input = m_Input();
    if (!input)
        return;
    const WeaponsManager* manager = weaponsManager();
    // Without a weapons manager the control falls back to Mixed.
    switch (manager ? manager->ironsightingMode : EIronsightingMode::Mixed) {
    case EIronsightingMode::Press:
        // Compares the held state with the zoom state, so a button let go in the middle of the
        // zoom is still noticed on the first free frame after it, and the weapon goes back.
        if (input->zoomAction() && !m_IronsightZoomed)
            StartZoom();
        else if (!input->zoomAction() && m_IronsightZoomed)
            StartUnzoom();
        break;
    case EIronsightingMode::Click:
        if (input->zoomActionDown())
            m_IronsightZoomed ? StartUnzoom() : StartZoom();
        break;
    case EIronsightingMode::Mixed:
        // A tap shorter than the zoom has its release ignored above, so the weapon stays zoomed
        // until the next press. A button held until the zoom is complete unzooms on release.
        if (input->zoomActionDown())
            m_IronsightZoomed ? StartUnzoom() : StartZoom();
        else if (input->zoomActionUp() && m_IronsightZoomed)
            StartUnzoom();
        break;
    }
}

// Goes ahead even while running or against a wall, where IronsightControl() does nothing. At rest
// or during a move in either direction it has no effect.
void FirstPersonWeaponSway::IronsightUnzoom() {
    if (m_IronsightZoomed && !m_IronsightZooming)
        StartUnzoom();
}

void FirstPersonWeaponSway::StartZoom() {
    HideCrosshair();
    // Both routines write the weapon object's position, the field of view and the same smoothing
    // velocities, so neither may still run when one of them starts.
    StopRoutine(UnzoomRoutine);
    StopRoutine(ZoomRoutine);
    StartRoutine(IronsightZoomming(), ZoomRoutine);
}

void FirstPersonWeaponSway::StartUnzoom() {
    StopRoutine(ZoomRoutine);
    StopRoutine(UnzoomRoutine);
    // The eye leaves the glass as the weapon starts back (with a reach, once it is out of it).
    if (!(scopeReach > 0.0f))
        ShowScope(false);
    StartRoutine(IronsightUnzoomming(), UnzoomRoutine);
}

fen::Routine FirstPersonWeaponSway::IronsightZoomming() {
    m_IronsightZooming = true;
    while (m_IronsightZooming) {
        fen::Transform* parent = m_Parent.Get();
        if (!parent)
            co_return;
        const float smooth = ironsightSmoothing * fen::Time::smoothDeltaTime();
        const float dt = fen::Time::deltaTime();
        // Worked out anew each frame because the idle drift keeps moving; the weapon homes in on
        // the drifting point and meets no jump when the zoom ends.
        const glm::vec3 target = zoomPos + glm::vec3(m_IdleX, m_IdleY, 0.0f);
        noisePosition = target;
        // With the default values this is 60 - 20 = 40 degrees.
        const float fov = m_MainCamNativeFOV - zoomFOV;
        fen::Camera* camera = mainCamera();
        if (camera)
            camera->fieldOfView =
                fen::Math::SmoothDamp(camera->fieldOfView, fov, camFovVel, smooth, fen::Math::Infinity, dt);
        const glm::vec3 position =
            fen::Math::SmoothDamp(parent->localPosition(), target, zoomVel, smooth, fen::Math::Infinity, dt);
        parent->localPosition(position);
        ShowScopeNear(position, target);
        // The position alone decides when the zoom is done. The field of view is then set to its
        // end value, wherever its own smoothing had got to.
        if (SameLength(position, target, ironsightingDigits)) {
            m_IronsightZoomed = true;
            m_IronsightZooming = false;
            parent->localPosition(target);
            if (camera)
                camera->fieldOfView = fov;
            borderSize = halfBorderSize;
            if (Firearms* firearm = m_Firearm.Get())
                firearm->dispersion = ironsightDispersion;
            m_MoveSpeed = fpMoveSpeed * ironsightMoveSpeed;
            ShowScope(true);
        }
        co_await fen::NextFrame{};
    }
}

fen::Routine FirstPersonWeaponSway::IronsightUnzoomming() {
    // m_IronsightZoomed stays true until the weapon is back at rest, so both flags are set on the
    // way back.
    m_IronsightZooming = true;
    while (m_IronsightZooming) {
        fen::Transform* parent = m_Parent.Get();
        if (!parent)
            co_return;
        const float smooth = ironsightSmoothing * fen::Time::smoothDeltaTime();
        const float dt = fen::Time::deltaTime();
        const glm::vec3 target = m_NativePosition + glm::vec3(m_IdleX, m_IdleY, 0.0f);
        noisePosition = target;
        fen::Camera* camera = mainCamera();
        if (camera)
            camera->fieldOfView = fen::Math::SmoothDamp(camera->fieldOfView, m_MainCamNativeFOV, camFovVel, smooth,
                                                        fen::Math::Infinity, dt);
        const glm::vec3 position =
            fen::Math::SmoothDamp(parent->localPosition(), target, zoomVel, smooth, fen::Math::Infinity, dt);
        parent->localPosition(position);
        // Measured from the zoom position, not from this routine's target, so the overlay goes
        // once the weapon has moved farther than scopeReach from the eye.
        ShowScopeNear(position, zoomPos + glm::vec3(m_IdleX, m_IdleY, 0.0f));
        if (SameLength(position, target, ironsightingDigits)) {
            m_IronsightZoomed = false;
            m_IronsightZooming = false;
            parent->localPosition(target);
            if (camera)
                camera->fieldOfView = m_MainCamNativeFOV;
            borderSize = fullBorderSize;
            if (Firearms* firearm = m_Firearm.Get())
                firearm->dispersion = m_NativeDispersion;
            m_MoveSpeed = fpMoveSpeed;
            // Needed when scopeReach exceeds the distance between rest and zoom position: with 0.1
            // against 0.08 the distance test would keep the overlay up even at rest.
            if (m_Scoped)
                ShowScope(false);
            // The crosshair returns only at the end of the way back, though it was hidden at the
            // very start of the zoom.
            ShowCrosshair();
        }
        co_await fen::NextFrame{};
    }
}

// ------------------------------------------------------------------ weapon change

void FirstPersonWeaponSway::DropoutAnimation() { StartDrop(Dropout(), dropoutRotation); }

void FirstPersonWeaponSway::DropinAnimation() { StartDrop(Dropin(), m_DropinRotation); }

// A switched-off model runs no routine: it takes the end pose at once, so the weapon
// change never waits on a drop that cannot play.
void FirstPersonWeaponSway::StartDrop(fen::Routine routine, const glm::vec3& to) {
    m_IsChanging = true;
    // A drop stopped here never reaches its last line, so m_IsChanging stays true until the new
    // one finishes.
    StopRoutine(DropRoutine);
    if (gameObject().activeInHierarchy()) {
        StartRoutine(std::move(routine), DropRoutine);
        return;
    }
    m_DropAngles = to;
    transform().localEulerAngles(m_DropAngles);
    m_IsChanging = false;
}

fen::Routine FirstPersonWeaponSway::Dropout() { return DropTo(m_DropinRotation, dropoutRotation); }

fen::Routine FirstPersonWeaponSway::Dropin() { return DropTo(dropoutRotation, m_DropinRotation); }

// The angles are smoothed and compared as the values written here: read back from the
// rotation they come in [0, 360) or flipped (-30 reads 330) and would never match the
// target, leaving the weapon change waiting for ever.
fen::Routine FirstPersonWeaponSway::DropTo(glm::vec3 from, glm::vec3 to) {
    // Starts from the given pose, not the present one: a drop that interrupts another first jumps
    // to its own start.
    m_DropAngles = from;
    transform().localEulerAngles(m_DropAngles);
    // A stopped drop leaves its speed behind, which would otherwise carry over into this one.
    velRotation = glm::vec3(0.0f);
    while (!SameLength(m_DropAngles, to, 2)) {
        co_await fen::NextFrame{};
        m_DropAngles =
            fen::Math::SmoothDamp(m_DropAngles, to, velRotation, dropoutSmoothing * fen::Time::smoothDeltaTime(),
                                  fen::Math::Infinity, fen::Time::deltaTime());
        transform().localEulerAngles(m_DropAngles);
    }
    // Removes the small remainder that the two-digit comparison lets through. If both poses
    // already match, the loop is skipped and the change ends without waiting a frame.
    m_DropAngles = to;
    transform().localEulerAngles(m_DropAngles);
    m_IsChanging = false;
}

void FirstPersonWeaponSway::FullReset() {
    // Stopped routines can no longer finish their work, so everything they would have restored or
    // cleared is settled below.
    StopAllRoutines();
    // A zoom caught halfway counts too, since position and field of view have already moved.
    if (m_IronsightZoomed || m_IronsightZooming) {
        if (fen::Transform* parent = m_Parent.Get())
            parent->localPosition(m_NativePosition);
        noisePosition = m_NativePosition;
        // A reset view: the zoom's narrower field of view, spread and speed go with it.
        if (fen::Camera* camera = mainCamera())
            camera->fieldOfView = m_MainCamNativeFOV;
        borderSize = fullBorderSize;
        if (Firearms* firearm = m_Firearm.Get())
            firearm->dispersion = m_NativeDispersion;
        m_MoveSpeed = useSway ? fpMoveSpeed : 1.0f;
        ShowScope(false);
        // A dead player's HUD keeps its crosshair hidden.
        if (const PlayerCharacter* player = m_Player.Get(); !player || player->isAlive())
            ShowCrosshair();
    }
    // A reset during a weapon change leaves the model lowered, even if it was on its way up.
    if (m_IsChanging) {
        m_DropAngles = dropoutRotation;
        transform().localEulerAngles(m_DropAngles);
    }
    if (m_IsPlaying)
        if (fen::Animator* animator = m_Animator.Get())
            animator->Rebind();
    m_IsChanging = false;
    m_IronsightZoomed = false;
    m_IronsightZooming = false;
}

void FirstPersonWeaponSway::ShowScopeNear(const glm::vec3& position, const glm::vec3& zoomTarget) {
    if (!(scopeReach > 0.0f) || !scopeOverlay)
        return;
    const bool near = glm::distance(position, zoomTarget) <= scopeReach;
    // Switches only on a change, so the overlay and renderers are not set again every frame. With
    // a reach of 0.03, a distance of 0.02 shows the scope and 0.05 hides it.
    if (near != m_Scoped)
        ShowScope(near);
}

void FirstPersonWeaponSway::ShowScope(bool show) {
    fen::GameObject* overlay = scopeOverlay.Get();
    if (!overlay) {
        // Without an overlay scoped() stays false and the renderers are left alone, even when a
        // finished zoom asks for the scope.
        m_Scoped = false;
        return;
    }
    // Collected on first use and kept, so a renderer added to the model later is not hidden with
    // the rest.
    if (m_ScopeHides.empty())
        for (fen::MeshRenderer* r : gameObject().GetComponentsInChildren<fen::MeshRenderer>(true))
            m_ScopeHides.emplace_back(r);
    m_Scoped = show;
    overlay->SetActive(show);
    for (const fen::Handle<fen::MeshRenderer>& h : m_ScopeHides)
        if (fen::MeshRenderer* r = h.Get())
            r->enabled(!show);
}

} // namespace Korvane
