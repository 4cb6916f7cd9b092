/*
 * Turns the registry's actions and axes into calls on the player's components and into values that
 * can be read off the manager. Creation looks up those components and stores each operation as a
 * callable in m_Companions; the start then binds the Down actions to the callables that are
 * filled, so the lookup has to come first. From then on one of three frame hooks, chosen by
 * updateType, runs InputStep. Bound callbacks such as jump or reload fire inside its RunActions
 * call, while firing, weapon reset and digit selection are called from the step itself.
 * m_GameIsPaused cuts the step short, and cursorIsBlocked decides whether it locks the cursor.
 */
#include "kit/input/KVNInputManager.h"

#include "kit/damage/PlayerCharacter.h"
#include "kit/hud/HudElements.h"
#include "kit/input/InputSettings.h"
#include "kit/player/FirstPersonController.h"
#include "kit/player/PlayerCamera.h"
#include "kit/input/UiSingleInstance.h"
#include "kit/menu/MenuElements.h"
#include "kit/utils/GameSettings.h"
#include "kit/weapons/WeaponsManager.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/StandaloneInputModule.h"

#include <array>

namespace Korvane {

namespace {

using Events::ActionHandler;

// Digit keys 1 to 9 of the main row; fixed, they do not go through the registry.
const std::array<int, 9>& DigitKeys() {
    // Built on the first call and kept, so the names are looked up once. Index i holds the key
    // named i + 1: index 0 is "1" and index 8 is "9".
    static const std::array<int, 9> keys = [] {
        std::array<int, 9> k{};
        for (int i = 0; i < 9; ++i)
            k[static_cast<size_t>(i)] = fen::KeyFromName(std::to_string(i + 1));
        return k;
    }();
    return keys;
}

// Game time after a scene load before the cursor is first locked.
constexpr float kCursorLockDelay = 0.1f;

} // namespace

void KVNInputManager::UITemplates::Reflect(fen::TypeBuilder<UITemplates>& t) {
    t.Field("hudElements", &UITemplates::hudElements).Field("menuElements", &UITemplates::menuElements);
}

void KVNInputManager::Axes::Reflect(fen::TypeBuilder<Axes>& t) {
    t.Field("moveX", &Axes::moveX)
        .Field("moveY", &Axes::moveY)
        .Field("lookX", &Axes::lookX)
        .Field("lookY", &Axes::lookY);
}

void KVNInputManager::Actions::Reflect(fen::TypeBuilder<Actions>& t) {
    t.Field("fire", &Actions::fire)
        .Field("zoom", &Actions::zoom)
        .Field("run", &Actions::run)
        .Field("jump", &Actions::jump)
        .Field("crouch", &Actions::crouch)
        .Field("use", &Actions::use)
        .Field("reloadWeapon", &Actions::reloadWeapon)
        .Field("nextFiremode", &Actions::nextFiremode)
        .Field("nextAmmotype", &Actions::nextAmmotype)
        .Field("toSubweapon", &Actions::toSubweapon)
        .Field("dropWeapon", &Actions::dropWeapon)
        .Field("prevWeapon", &Actions::prevWeapon)
        .Field("nextWeapon", &Actions::nextWeapon)
        .Field("pause", &Actions::pause)
        .Field("blockCursor", &Actions::blockCursor)
        .Field("unblockCursor", &Actions::unblockCursor);
}

// The pause flag, the companions and the published values are not registered; they are run-time
// state that creation and the input steps fill.
void KVNInputManager::Reflect(fen::TypeBuilder<KVNInputManager>& t) {
    t.Field("updateType", &KVNInputManager::updateType)
        .Field("m_UITemplates", &KVNInputManager::m_UITemplates)
        .Field("axes", &KVNInputManager::axes)
        .Field("actions", &KVNInputManager::actions)
        .Field("cursorIsBlocked", &KVNInputManager::cursorIsBlocked);
    t.Method("BlockCursor", &KVNInputManager::BlockCursor)
        .Method("UnblockCursor", &KVNInputManager::UnblockCursor)
        .Method("Pause", &KVNInputManager::Pause)
        .Method("PlayerDie", &KVNInputManager::PlayerDie);
}

void KVNInputManager::OnCreate() {
    m_GameIsPaused = false;
    FindCompanions();
    fen::Engine& e = engine();
    // Made only when the search finds none, so a scene that brings its own event system does not
    // get a second one.
    if (!e.FindObjectOfType<fen::EventSystem>(true)) {
        fen::GameObject* go = e.CreateObject("EventSystem");
        go->AddComponent<fen::EventSystem>();
        go->AddComponent<fen::StandaloneInputModule>();
    }
    // Pause() sets the scale to 0 and OnDestroy does not restore it, so a manager created after
    // one that went away in mid-pause has to start time again.
    fen::Time::timeScale(1.0f);
}

// Apart from movement, a group is looked up only while its leading callable is empty, so
// operations supplied earlier through companions() are kept.
void KVNInputManager::FindCompanions() {
    // The player character is the hub through which the controller, the camera and the
    // weapons manager are found; the HUD and the pause menu come from the templates by
    // the single-instance rule (UiSingleInstance.h). Until those components exist on
    // this player, each is reported here once and the steps that call it are skipped.
    if (FirstPersonController* controller = GetComponent<FirstPersonController>()) {
        // The callables can outlive the component, so they capture a handle and ask it again on
        // each call; once the controller is gone, jump and crouch do nothing and isRunning answers
        // false, which leaves firing allowed.
        fen::Handle<FirstPersonController> c = controller;
        m_Companions.jump = [c] {
            if (FirstPersonController* fp = c.Get())
                fp->Jump();
        };
        m_Companions.crouch = [c] {
            if (FirstPersonController* fp = c.Get())
                fp->Crouch();
        };
        m_Companions.isRunning = [c] {
            FirstPersonController* fp = c.Get();
            return fp && fp->isRunning();
        };
    }
    if (!m_Companions.isAlive)
        if (PlayerCharacter* player = GetComponent<PlayerCharacter>()) {
            fen::Handle<PlayerCharacter> p = player;
            // A character that has since been destroyed counts as alive, the same as one that was
            // never found, so Pause() keeps working.
            m_Companions.isAlive = [p] {
                PlayerCharacter* pc = p.Get();
                return !pc || pc->isAlive();
            };
        }
    if (!m_Companions.useItem)
        if (PlayerCamera* camera = gameObject().GetComponentInChildren<PlayerCamera>(true))
            m_Companions.useItem = [c = fen::Handle<PlayerCamera>(camera)] {
                if (PlayerCamera* pc = c.Get())
                    pc->UseItem();
            };
    if (!m_Companions.weaponFire)
        if (auto* weapons = gameObject().GetComponentInChildren<WeaponsManager>(true))
            weapons->FillCompanions(*this);
    FindHud();
    FindMenu();
    struct Needed {
        bool present;
        const char* what;
    };
    // Movement and weapons count as present when at least one of the tested callables is set. With
    // only jump filled there is no warning, and crouch is simply left unbound.
    const Needed needed[] = {
        {static_cast<bool>(m_Companions.isAlive), "player character"},
        {m_Companions.jump || m_Companions.crouch || m_Companions.isRunning, "movement controller"},
        {static_cast<bool>(m_Companions.useItem), "player camera"},
        {m_Companions.weaponFire || m_Companions.weaponReset || m_Companions.selectWeaponByIndex, "weapons manager"},
        {static_cast<bool>(m_Companions.hudSetActive), "HUD"},
        {static_cast<bool>(m_Companions.menuSetActive), "pause menu"},
    };
    for (const Needed& n : needed)
        if (!n.present)
            fen::Log::Warning(std::string("Input manager has no ") + n.what +
                              "; its input steps are skipped in: " + name());
}

// Set only by FindHud, so it stays null when hudSetActive was supplied from outside and the search
// was skipped.
HudElements* KVNInputManager::hud() const { return m_Hud.Get(); }

void KVNInputManager::FindHud() {
    if (m_Companions.hudSetActive)
        return;
    // As for the menu: a player without a HUD template in a scene without a HUD has chosen
    // none, and is reported once below as a missing companion.
    if (!m_UITemplates.hudElements.get() && engine().FindObjectsOfType<HudElements>(false).empty())
        return;
    HudElements* hud = Utils::UseSingleInstance<HudElements>(engine(), m_UITemplates.hudElements);
    if (!hud)
        return;
    // Stored before AwakeHUD runs, so hud() already answers for code called from there.
    m_Hud = hud;
    hud->AwakeHUD(&gameObject());
    m_Companions.hudSetActive = [h = fen::Handle<HudElements>(hud)](bool on) {
        if (HudElements* e = h.Get())
            e->SetActive(on);
    };
}

// No handle is kept in the manager as it is for the HUD; the menu is reached only through
// menuSetActive.
void KVNInputManager::FindMenu() {
    if (m_Companions.menuSetActive)
        return;
    // A player without a menu template in a scene without a menu has chosen none (the hunt
    // pauses with its own panel): that is the once-reported missing companion below, not
    // the single-instance rule's set-up error.
    if (!m_UITemplates.menuElements.get() && engine().FindObjectsOfType<MenuElements>(false).empty())
        return;
    MenuElements* menu = Utils::UseSingleInstance<MenuElements>(engine(), m_UITemplates.menuElements);
    if (!menu)
        return;
    menu->AwakeMENU(this);
    m_Companions.menuSetActive = [h = fen::Handle<MenuElements>(menu)](bool on) {
        if (MenuElements* m = h.Get())
            m->SetActive(on);
    };
}

// An operation that is empty now is not bound at all, and filling it later does not bind it. The
// key tells this manager's callbacks apart, since they all share one owner.
void KVNInputManager::BindDown(const std::string& action, const std::function<void()>* target, std::uintptr_t key) {
    if (!*target)
        return;
    // Owned by the manager, which unbinds it when it goes; it calls the companion of the
    // moment (target points into m_Companions), so a later companions() call is followed.
    ActionHandler h(this, key, [target] {
        // Tested again at call time because companions() may have emptied the operation after it
        // was bound.
        if (*target)
            (*target)();
    });
    InputSettings::BindAction(action, EActionEvent::Down, h);
    // The name is stored as it was bound, so the unbinding still finds the right list if the
    // actions field changes later.
    m_Bound.emplace_back(action, h);
}

void KVNInputManager::OnStart() {
    GameSettings::UpdateMixerVolumes();
    if (m_Companions.menuSetActive)
        m_Companions.menuSetActive(false);
    const std::pair<const std::string*, const std::function<void()>*> downs[] = {
        {&actions.jump, &m_Companions.jump},
        {&actions.crouch, &m_Companions.crouch},
        {&actions.use, &m_Companions.useItem},
        {&actions.reloadWeapon, &m_Companions.reloadWeapon},
        {&actions.nextFiremode, &m_Companions.switchFiremode},
        {&actions.nextAmmotype, &m_Companions.switchAmmotype},
        {&actions.toSubweapon, &m_Companions.switchToSubWeapon},
        {&actions.dropWeapon, &m_Companions.dropCurrentWeapon},
        {&actions.prevWeapon, &m_Companions.selectPreviousWeapon},
        {&actions.nextWeapon, &m_Companions.selectNextWeapon},
    };
    // Keys run from 1 for jump to 10 for nextWeapon. If two entries use the same action name,
    // their callbacks share a list and the key still lets each be removed on its own.
    for (size_t i = 0; i < std::size(downs); ++i)
        BindDown(*downs[i].first, downs[i].second, i + 1);
    // These are the manager's own methods, so there is no companion to test for, and the member
    // function itself serves as the key.
    for (auto [action, method] : {std::pair{&actions.blockCursor, &KVNInputManager::BlockCursor},
                                  std::pair{&actions.unblockCursor, &KVNInputManager::UnblockCursor}}) {
        ActionHandler h = ActionHandler::Of(this, method);
        InputSettings::BindAction(*action, EActionEvent::Down, h);
        m_Bound.emplace_back(*action, h);
    }
}

// The registry outlives the manager. Its lists would drop callbacks of a destroyed owner at their
// next run, but unbinding takes them out at once.
void KVNInputManager::OnDestroy() {
    for (const auto& [action, handler] : m_Bound)
        InputSettings::UnbindAction(action, EActionEvent::Down, handler);
    m_Bound.clear();
}

// The three hooks test for different values, so at most one of them runs the step. With OFF none
// does, and then the pause action is not read either.
void KVNInputManager::OnPhysicsStep() {
    if (updateType == EUpdateType::PhysicsStep)
        InputStep();
}

void KVNInputManager::OnFrame() {
    if (updateType == EUpdateType::PerFrame)
        InputStep();
}

void KVNInputManager::OnAfterFrame() {
    if (updateType == EUpdateType::AfterFrame)
        InputStep();
}

void KVNInputManager::InputStep() {
    // Read directly and ahead of everything else, because bound callbacks do not run during a
    // pause and the same action has to be able to end it.
    if (InputSettings::GetAction(actions.pause, EActionEvent::Down))
        Pause();
    // Tested after the toggle: the step that starts a pause already stops here, and the step that
    // ends one carries on in full.
    if (m_GameIsPaused)
        return;
    // Callbacks run before the cursor test and the reads below, so an unblock action fired here
    // already keeps this step from locking the cursor.
    InputSettings::RunActions();
    InputSettings::RunActionAxis();
    InputSettings::RunAxis();
    // Repeated every step, since BlockCursor() only sets the flag. At 0.05 after the load the
    // cursor is left alone; at 0.15 it is locked.
    if (cursorIsBlocked && fen::Time::timeSinceLevelLoad() > kCursorLockDelay) {
        fen::Input::cursorLockState(fen::ECursorLockMode::Locked);
        fen::Input::cursorVisible(false);
    }
    m_MoveHorizontal = InputSettings::GetAxis(axes.moveX);
    m_MoveVertical = InputSettings::GetAxis(axes.moveY);
    // The factor is fetched each step, so a changed look setting counts from the next step on.
    m_LookHorizontal = InputSettings::GetAxis(axes.lookX) * GameSettings::GetLookSensitivityByInvert_X();
    m_LookVertical = InputSettings::GetAxis(axes.lookY) * GameSettings::GetLookSensitivityByInvert_Y();
    m_RunAction = InputSettings::GetAction(actions.run, EActionEvent::Press);
    m_ZoomAction = InputSettings::GetAction(actions.zoom, EActionEvent::Press);
    m_ZoomActionDown = InputSettings::GetAction(actions.zoom, EActionEvent::Down);
    m_ZoomActionUp = InputSettings::GetAction(actions.zoom, EActionEvent::Up);
    const bool fire = InputSettings::GetAction(actions.fire, EActionEvent::Press);
    const bool running = m_Companions.isRunning && m_Companions.isRunning();
    // Fire is a held state, so weaponFire is called in every step while it lasts, and weaponReset
    // in every other step. With fire held for three steps and running from the second, the calls
    // are fire, reset, reset.
    if (fire && !running) {
        if (m_Companions.weaponFire)
            m_Companions.weaponFire();
    } else if (m_Companions.weaponReset) {
        m_Companions.weaponReset();
    }
    SelectWeaponByDigit();
}

void KVNInputManager::SelectWeaponByDigit() {
    if (!m_Companions.selectWeaponByIndex)
        return;
    const std::array<int, 9>& digits = DigitKeys();
    // The lowest digit wins and the rest are ignored: with 3 and 5 pressed in the same frame, only
    // index 2 is selected.
    for (int i = 0; i < 9; ++i)
        if (fen::Input::GetKeyDown(digits[static_cast<size_t>(i)])) {
            m_Companions.selectWeaponByIndex(i);
            return;
        }
}

// The values are polled, so without this a player disabled while moving would keep reporting the
// last movement until another step ran.
void KVNInputManager::OnDisable() {
    m_ZoomAction = false;
    m_MoveHorizontal = m_MoveVertical = m_LookHorizontal = m_LookVertical = 0.0f;
}

// Locks nothing by itself; the next unpaused step past the load delay does.
void KVNInputManager::BlockCursor() { cursorIsBlocked = true; }

void KVNInputManager::UnblockCursor() {
    // Cleared as well as freeing the cursor, or the next step would lock it again. The cursor is
    // freed right here because InputStep only ever locks it.
    cursorIsBlocked = false;
    fen::Input::cursorLockState(fen::ECursorLockMode::None);
    fen::Input::cursorVisible(true);
}

void KVNInputManager::Pause() {
    // A dead player can neither start nor end a pause. Without an isAlive companion the toggle
    // always goes through.
    if (m_Companions.isAlive && !m_Companions.isAlive())
        return;
    m_GameIsPaused = !m_GameIsPaused;
    fen::Time::timeScale(m_GameIsPaused ? 0.0f : 1.0f);
    if (m_Companions.menuSetActive)
        m_Companions.menuSetActive(m_GameIsPaused);
    // The menu frees the cursor while it shows; without one the pause does it.
    else if (m_GameIsPaused)
        UnblockCursor();
    else
        BlockCursor();
    // With the HUD switched off in the settings it is left alone, so ending a pause does not bring
    // it back.
    if (GameSettings::ShowHud() && m_Companions.hudSetActive)
        m_Companions.hudSetActive(!m_GameIsPaused);
}

// Leaves m_GameIsPaused and the time scale as they are, so showing the menu this way does not stop
// the input steps.
void KVNInputManager::PlayerDie() {
    if (m_Companions.menuSetActive)
        m_Companions.menuSetActive(true);
    else
        UnblockCursor();
}

// Bindings made through these forwards are not entered in m_Bound, so OnDestroy does not remove
// them; whoever binds has to unbind, or rely on the handler's owner being destroyed.
void KVNInputManager::BindAction(std::string_view m_Name, EActionEvent m_Event, const ActionHandler& m_Handler) {
    InputSettings::BindAction(m_Name, m_Event, m_Handler);
}
void KVNInputManager::UnbindAction(std::string_view m_Name, EActionEvent m_Event, const ActionHandler& m_Handler) {
    InputSettings::UnbindAction(m_Name, m_Event, m_Handler);
}
void KVNInputManager::BindActionAxis(std::string_view m_Name, EAxisState m_State, const ActionHandler& m_Handler) {
    InputSettings::BindActionAxis(m_Name, m_State, m_Handler);
}
void KVNInputManager::UnbindActionAxis(std::string_view m_Name, EAxisState m_State, const ActionHandler& m_Handler) {
    InputSettings::UnbindActionAxis(m_Name, m_State, m_Handler);
}
void KVNInputManager::BindAxis(std::string_view m_Name, const Events::AxisHandler& m_Handler) {
    InputSettings::BindAxis(m_Name, m_Handler);
}
void KVNInputManager::UnbindAxis(std::string_view m_Name, const Events::AxisHandler& m_Handler) {
    InputSettings::UnbindAxis(m_Name, m_Handler);
}
// The queries do not look at m_GameIsPaused, so they answer during a pause too, while the
// published values stay at the last full step.
bool KVNInputManager::GetAction(std::string_view m_Name, EActionEvent m_Event) {
    return InputSettings::GetAction(m_Name, m_Event);
}
bool KVNInputManager::GetActionAxis(std::string_view m_Name, EAxisState m_State) {
    return InputSettings::GetActionAxis(m_Name, m_State);
}
// For the look axes this is the registry's value without the sensitivity factor that
// lookHorizontal() and lookVertical() include.
float KVNInputManager::GetAxis(std::string_view axisName) { return InputSettings::GetAxis(axisName); }

} // namespace Korvane
