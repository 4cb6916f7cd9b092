#pragma once
// The player's character and the hub through which the player's components find each
// other: the input manager, the HUD, the player camera, the movement controller, the
// weapons manager and the ammunition backpack. It feeds the HUD's health bar and hurt
// effects and runs the player's death.
#include "kit/damage/Character.h"

namespace Korvane {

class AmmoBackpack;
class FirstPersonController;
class HudElements;
class KVNInputManager;
class PlayerCamera;
class WeaponsManager;

class PlayerCharacter : public Character {
public:
    static void Reflect(fen::TypeBuilder<PlayerCharacter>& t);

    bool isPlayer() const override { return true; }
    bool isNPC() const override { return false; }

    KVNInputManager* inputManager() const;
    HudElements* hud() const;
    PlayerCamera* getCamera() const;
    FirstPersonController* fpController() const;
    WeaponsManager* weaponsManager() const;
    AmmoBackpack* ammoBackpack() const;

    // Called by the player camera when it is created.
    void SetCamera(PlayerCamera* camera);
    // Called by the HUD when it wakes.
    void SetHud(HudElements* hud);

    // The HUD's pain screen, for listeners of OnPain (pain no hit brought: a fall).
    void ShowPainScreen();

    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    // Replaces the Health behaviour: no lastDamage, no OnDamage for the player.
    void TakeDamage(const DamageInfo& damage) override;
    bool IncrementHealth(int amount) override;
    bool DecrementHealth(int points) override;
    void OnDie() override;

protected:
    float damageModifierByDifficulty() const override;

private:
    void UpdateBar();
    AmmoBackpack* FindBackpack() const;

    fen::Handle<KVNInputManager> m_InputManager;
    fen::Handle<HudElements> m_Hud;
    fen::Handle<PlayerCamera> m_Camera;
    fen::Handle<FirstPersonController> m_FpController;
    fen::Handle<WeaponsManager> m_WeaponsManager;
    fen::Handle<AmmoBackpack> m_AmmoBackpack;
};

} // namespace Korvane
