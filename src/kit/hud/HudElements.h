#pragma once
// The player's on-screen display: health bar and pain screen, crosshair and hit
// indicator, weapon informer. It draws nothing itself; it sets the panels, images and
// texts laid out in its template. The input manager makes it from that template and
// hands it the player; a slow sway driven by the head bob moves and tilts one group of
// its elements so the display breathes with the walk.
#include "kit/hud/Crosshair.h"
#include "kit/hud/HealthBar.h"
#include "kit/hud/WeaponInformer.h"
#include "platform/core/Component.h"

#include <glm/vec3.hpp>

namespace fen {
template <class T> class TypeBuilder;
class GameObject;
class Transform;
} // namespace fen

namespace Korvane {

class CameraHeadBob;
class PlayerCharacter;

class HudElements : public fen::Behaviour {
public:
    HealthBar m_HealthBar;
    Crosshair m_Crosshair;
    WeaponInformer m_WeaponInformer;
    // The group of elements that sways.
    fen::Handle<fen::Transform> m_RotationElements;

    static void Reflect(fen::TypeBuilder<HudElements>& t);

    HealthBar& healthBar() { return m_HealthBar; }
    Crosshair& crosshair() { return m_Crosshair; }
    WeaponInformer& weaponInformer() { return m_WeaponInformer; }
    bool isActive() const { return m_IsActive; }
    // The object of the HUD's own camera; showing and hiding the HUD toggles it.
    fen::GameObject* cameraObj() const { return m_CameraObj.Get(); }
    const glm::vec3& nativePosition() const { return m_NativePosition; }
    const glm::vec3& nativeRotation() const { return m_NativeRotation; }
    CameraHeadBob* headBob() const;
    PlayerCharacter* player() const;

    // Called once by the input manager with the player's object.
    void AwakeHUD(fen::GameObject* owner);
    void SetActive(bool value);
    void ShowPainScreen();
    void ShowDamegeIndicator();
    void PlayerDie();

    void OnFrame() override;

private:
    fen::Routine ClearPainScreen();
    fen::Routine ClearDamageIndicator();
    void PlacePainPointer();
    void Sway();
    bool PlayerAlive() const;

    fen::Handle<fen::GameObject> m_CameraObj;
    fen::Handle<fen::GameObject> m_Owner;
    glm::vec3 m_NativePosition{0.0f};
    glm::vec3 m_NativeRotation{0.0f};
    fen::Handle<CameraHeadBob> m_HeadBob;
    fen::Handle<PlayerCharacter> m_Player;
    bool m_IsActive = false;
    // The sway waits for the wake-up's native pose.
    bool m_Awake = false;
};

} // namespace Korvane
