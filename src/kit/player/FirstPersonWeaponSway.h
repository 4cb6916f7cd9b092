#pragma once
// A held weapon's first-person life: idle drift and walking bob of the weapon object, a
// lagging rotation when the view turns, a lowered pose while running or against a wall,
// the ironsight zoom (weapon to the eye, narrower view, tighter spread), the weapon's
// spread as the player moves, the drop-in and drop-out of a weapon change, and the "Fire"
// and "Reload" triggers of the model's animator. Sits on the weapon model, a child of the
// weapon object, which it moves; it turns its own object only for the drop animations.
// Frame: the ironsight control; after the frame: sway, spread, animator check; physics
// step: the wall test.
#include "kit/hud/ECrosshair.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

#include <cstdint>
#include <vector>
#include <glm/vec3.hpp>

namespace fen {
template <class T> class TypeBuilder;
class Animator;
class Camera;
class MeshRenderer;
class Transform;
} // namespace fen

namespace Korvane {

class CameraHeadBob;
class Firearms;
class FirstPersonController;
class HudElements;
class KVNInputManager;
class PlayerCamera;
class PlayerCharacter;
class WeaponsManager;

// The weapon's volume in camera space (centre, full size), for the wall test.
struct SwayBounds {
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

    static void Reflect(fen::TypeBuilder<SwayBounds>& t);
};

class FirstPersonWeaponSway : public fen::Behaviour {
public:
    static constexpr int ironsightingDigits = 4;
    static constexpr const char* ZoomRoutine = "IronsightZoomming";
    static constexpr const char* UnzoomRoutine = "IronsightUnzoomming";
    static constexpr const char* DropRoutine = "DropAnimation";

    bool useSway = true;
    // Smooth times below are in frames: multiplied by the smoothed frame time.
    float swaySmoothing = 2.2f;
    // View yaw change per frame above which the weapon is dragged behind the view.
    float borderSize = 25.0f;
    float fpMoveSpeed = 1.0f;
    float dropoutSmoothing = 4.5f;
    // Local Euler angles of the model when lowered out of view.
    glm::vec3 dropoutRotation{0.0f};
    glm::vec3 runOffset{0.0f};
    glm::vec3 outWallOffset{0.0f};
    bool useIronsighting = true;
    float ironsightSmoothing = 3.5f;
    float ironsightDispersion = 0.5f;
    float addMove = 0.85f;
    float addLook = 0.4f;
    float addRunAndInAir = 1.15f;
    float crouched = 0.55f;
    // Degrees taken off the camera's field of view while zoomed.
    float zoomFOV = 20.0f;
    float ironsightMoveSpeed = 1.0f;
    // Position of the weapon object while zoomed.
    glm::vec3 zoomPos{0.0f};
    ECrosshair::EView crosshairView = ECrosshair::EView::ALL;
    // Rest position of the weapon object, the point the rotation sway turns it about.
    glm::vec3 pivotPosition{0.0f};
    SwayBounds bounds;
    // A scope: shown while fully zoomed (a full-screen image), with the weapon's renderers
    // hidden meanwhile, since the eye is at the glass. Empty for open sights.
    fen::Handle<fen::GameObject> scopeOverlay;
    // The overlay already shows while the weapon is within this distance of its zoom position,
    // on the way in and on the way out: that close the scope's eyepiece would fill the view with
    // its black. 0 shows it only once fully zoomed. The zoom's timing is the same either way.
    float scopeReach = 0.0f;

    static void Reflect(fen::TypeBuilder<FirstPersonWeaponSway>& t);

    float moveSpeed() const { return m_MoveSpeed; }
    // Written by the weapons manager when nothing is in hand.
    void moveSpeed(float value) { m_MoveSpeed = value; }
    bool isChanging() const { return m_IsChanging; }
    bool isPlaying() const { return m_IsPlaying; }
    bool ironsightZoomed() const { return m_IronsightZoomed; }
    bool ironsightZooming() const { return m_IronsightZooming; }
    bool outOfWall() const { return m_OutOfWall; }
    bool meleeWeapon() const { return m_MeleeWeapon; }
    bool scoped() const;
    float dispersionMultiplier() const { return m_DispersionMultiplier; }
    // The firearm's spread when the sway took it over.
    float nativeDispersion() const { return m_NativeDispersion; }
    float divider() const { return m_Divider; }
    float idleX() const { return m_IdleX; }
    float idleY() const { return m_IdleY; }
    glm::vec3 nativePosition() const { return m_NativePosition; }
    glm::vec3 dropinRotation() const { return m_DropinRotation; }
    // The model's drop angles as last written (not read back from the rotation).
    glm::vec3 dropAngles() const { return m_DropAngles; }
    float mainCamNativeFOV() const { return m_MainCamNativeFOV; }
    fen::Transform* weaponObject() const { return m_Parent.Get(); }

    void PlayFireAnimation();
    void PlayReloadAnimation();
    void IronsightUnzoom();
    void DropoutAnimation();
    void DropinAnimation();
    void FullReset();
    void ResetBounds();
    // The pose of a running or blocked weapon: its offset taken off, the head bob kept.
    glm::quat GetSwayOffset(const glm::vec3& eulerAngles, const glm::vec3& targetOffset) const;

    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void OnAfterFrame() override;
    void OnPhysicsStep() override;

private:
    void ApplyPivot();
    void IronsightControl();
    void StartZoom();
    void StartUnzoom();
    fen::Routine IronsightZoomming();
    fen::Routine IronsightUnzoomming();
    fen::Routine Dropout();
    fen::Routine Dropin();
    fen::Routine DropTo(glm::vec3 from, glm::vec3 to);
    void StartDrop(fen::Routine routine, const glm::vec3& to);
    void Sway();
    void UpdadeDispersion();
    void CheckAnimator();
    void WallTest();
    void ShowScope(bool show);
    // The overlay by the weapon's distance from its zoom position (scopeReach).
    void ShowScopeNear(const glm::vec3& position, const glm::vec3& zoomTarget);
    void ShowCrosshair();
    void HideCrosshair();
    void UpdateCrosshairSpread(float spread);

    PlayerCamera* m_PlayerCamera() const;
    fen::Camera* mainCamera() const;
    std::uint32_t cameraHitMask() const;
    KVNInputManager* m_Input() const;
    FirstPersonController* m_Controller() const;
    WeaponsManager* weaponsManager() const;
    HudElements* m_Hud() const;
    float HeadBobX() const;
    float HeadBobY() const;

    float m_MoveSpeed = 1.0f;
    bool m_IsChanging = false;
    bool m_IsPlaying = false;
    bool m_IronsightZoomed = false;
    bool m_IronsightZooming = false;
    bool m_OutOfWall = false;
    bool m_MeleeWeapon = false;
    bool m_Scoped = false;

    fen::Handle<fen::Transform> m_Parent;
    fen::Handle<fen::Transform> m_Transform;
    fen::Handle<fen::Transform> m_CameraTransform;
    fen::Handle<fen::Animator> m_Animator;
    fen::Handle<Firearms> m_Firearm;
    fen::Handle<PlayerCharacter> m_Player;
    fen::Handle<CameraHeadBob> m_HeadBob;
    fen::Handle<FirstPersonController> m_FPController;
    fen::Handle<KVNInputManager> m_InputManager;
    // The model's renderers, hidden while the scope is up (taken once, with a scope).
    std::vector<fen::Handle<fen::MeshRenderer>> m_ScopeHides;

    glm::vec3 m_NativePosition{0.0f};
    glm::vec3 noisePosition{0.0f};
    glm::vec3 parentPosition{0.0f};
    glm::vec3 prevPivotPosition{0.0f};
    glm::vec3 prevRotation{0.0f};
    glm::vec3 prevVelocity{0.0f};
    float vel01 = 0.0f, vel02 = 0.0f, vel03 = 0.0f;
    float halfBorderSize = 0.0f, fullBorderSize = 0.0f;
    float m_Divider = 400.0f;
    float m_IdleX = 0.0f, m_IdleY = 0.0f;
    float m_DispersionMultiplier = 1.0f;
    float magVel = 0.0f;
    float m_NativeDispersion = 0.0f;
    float bodyYaw = 0.0f, prevBodyYaw = 0.0f;
    glm::vec3 m_DropinRotation{0.0f};
    glm::vec3 m_DropAngles{0.0f};
    glm::vec3 velRotation{0.0f};
    float m_MainCamNativeFOV = 60.0f;
    glm::vec3 zoomVel{0.0f};
    float camFovVel = 0.0f;
};

} // namespace Korvane
