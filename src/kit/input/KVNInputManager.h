#pragma once
// The player's input: once per input step it runs the callbacks bound in the registry,
// publishes the move and look values and the run and zoom states, fires or resets the
// weapon, selects weapons with the digit keys, toggles the pause and keeps the cursor
// locked during play. The player's other components are reached through Companions;
// one that is missing is reported once at creation and the steps that need it are skipped.
#include "kit/input/ActionHandler.h"
#include "kit/input/InputEnums.h"
#include "platform/core/Component.h"
#include "platform/core/Template.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fen {
template <class T> class TypeBuilder;
}

namespace Korvane {

class HudElements;

class KVNInputManager : public fen::Behaviour {
public:
    struct UITemplates {
        fen::TemplateRef hudElements;
        fen::TemplateRef menuElements;
        static void Reflect(fen::TypeBuilder<UITemplates>& t);
    };
    struct Axes {
        std::string moveX = "Move Horizontal";
        std::string moveY = "Move Vertical";
        std::string lookX = "Look Horizontal";
        std::string lookY = "Look Vertical";
        static void Reflect(fen::TypeBuilder<Axes>& t);
    };
    struct Actions {
        std::string fire = "Fire";
        std::string zoom = "Zoom";
        std::string run = "Run";
        std::string jump = "Jump";
        std::string crouch = "Crouch";
        std::string use = "Use";
        std::string reloadWeapon = "Reload Weapon";
        std::string nextFiremode = "Next Firemode";
        std::string nextAmmotype = "Next Ammotype";
        std::string toSubweapon = "To Subweapon";
        std::string dropWeapon = "Drop Weapon";
        std::string prevWeapon = "Prev Weapon";
        std::string nextWeapon = "Next Weapon";
        std::string pause = "Pause";
        std::string blockCursor = "Block Cursor";
        std::string unblockCursor = "Unblock Cursor";
        static void Reflect(fen::TypeBuilder<Actions>& t);
    };
    // The operations of the player's other components that the steps call. Each group
    // belongs to one component and is filled when that component is found; callables
    // must hold handles, not raw pointers, to what they call.
    struct Companions {
        // The player character: alive or not (a missing one counts as alive).
        std::function<bool()> isAlive;
        // The movement controller.
        std::function<void()> jump, crouch;
        std::function<bool()> isRunning;
        // The player camera.
        std::function<void()> useItem;
        // The weapons manager.
        std::function<void()> weaponFire, weaponReset, reloadWeapon, switchFiremode, switchAmmotype, switchToSubWeapon,
            dropCurrentWeapon, selectPreviousWeapon, selectNextWeapon;
        std::function<void(int)> selectWeaponByIndex;
        // The HUD and the pause menu: show or hide.
        std::function<void(bool)> hudSetActive, menuSetActive;
    };

    EUpdateType updateType = EUpdateType::PerFrame;
    UITemplates m_UITemplates;
    Axes axes;
    Actions actions;
    bool cursorIsBlocked = true;

    static void Reflect(fen::TypeBuilder<KVNInputManager>& t);

    bool gameIsPaused() const { return m_GameIsPaused; }
    float moveHorizontal() const { return m_MoveHorizontal; }
    float moveVertical() const { return m_MoveVertical; }
    float lookHorizontal() const { return m_LookHorizontal; }
    float lookVertical() const { return m_LookVertical; }
    bool runAction() const { return m_RunAction; }
    bool zoomAction() const { return m_ZoomAction; }
    bool zoomActionDown() const { return m_ZoomActionDown; }
    bool zoomActionUp() const { return m_ZoomActionUp; }

    // The HUD in use, or null.
    HudElements* hud() const;

    const Companions& companions() const { return m_Companions; }
    // For a player assembled without its hub (tools, tests). The Down actions are bound at
    // the first activation for the operations present then; the steps follow at once.
    void companions(Companions value) { m_Companions = std::move(value); }

    void BlockCursor();
    void UnblockCursor();
    void Pause();
    void PlayerDie();

    // Static forwards to the registry, same arguments and results.
    static void BindAction(std::string_view m_Name, EActionEvent m_Event, const Events::ActionHandler& m_Handler);
    static void UnbindAction(std::string_view m_Name, EActionEvent m_Event, const Events::ActionHandler& m_Handler);
    static void BindActionAxis(std::string_view m_Name, EAxisState m_State, const Events::ActionHandler& m_Handler);
    static void UnbindActionAxis(std::string_view m_Name, EAxisState m_State, const Events::ActionHandler& m_Handler);
    static void BindAxis(std::string_view m_Name, const Events::AxisHandler& m_Handler);
    static void UnbindAxis(std::string_view m_Name, const Events::AxisHandler& m_Handler);
    static bool GetAction(std::string_view m_Name, EActionEvent m_Event);
    static bool GetActionAxis(std::string_view m_Name, EAxisState m_State);
    static float GetAxis(std::string_view axisName);

    void OnCreate() override;
    void OnStart() override;
    void OnPhysicsStep() override;
    void OnFrame() override;
    void OnAfterFrame() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void InputStep();
    void FindCompanions();
    // The HUD and the pause menu by the single-instance rule, when this player has them.
    void FindHud();
    void FindMenu();
    void BindDown(const std::string& action, const std::function<void()>* target, std::uintptr_t key);
    void SelectWeaponByDigit();

    Companions m_Companions;
    fen::Handle<HudElements> m_Hud;
    bool m_GameIsPaused = false;
    float m_MoveHorizontal = 0.0f;
    float m_MoveVertical = 0.0f;
    float m_LookHorizontal = 0.0f;
    float m_LookVertical = 0.0f;
    bool m_RunAction = false;
    bool m_ZoomAction = false;
    bool m_ZoomActionDown = false;
    bool m_ZoomActionUp = false;
    // What this manager bound, unbound again when it goes.
    std::vector<std::pair<std::string, Events::ActionHandler>> m_Bound;
};

} // namespace Korvane
