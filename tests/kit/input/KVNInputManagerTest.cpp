/*
 * Puts an input manager on a player object, feeds it keys and axes through console commands, and
 * checks what comes out: calls on its companions, published values, the pause state, time scale
 * and cursor lock. The companions are plain callbacks that note their call in one ordered list,
 * and tests empty that list between steps so that a comparison covers one stretch of frames. In a
 * running step the bound down actions come first and the weapon call after them. Registry and game
 * settings are global, so the fixture replaces both for each test.
 */
#include "InputFixture.h"

#include "kit/input/KVNInputManager.h"
#include "kit/input/UiSingleInstance.h"
#include "kit/utils/GameSettings.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

#include <memory>
#include <vector>

namespace Korvane::test {
namespace {

// The manager's sixteen actions and four axes on a few keys and one named axis per axis.
constexpr const char* kTables = R"({
  "actionDatabase": [
    {"name": "Fire", "type": "KeyCode", "keys": ["Mouse0"]},
    {"name": "Zoom", "type": "KeyCode", "keys": ["Mouse1"]},
    {"name": "Run", "type": "KeyCode", "keys": ["Left Shift"]},
    {"name": "Jump", "type": "KeyCode", "keys": ["Space"]},
    {"name": "Crouch", "type": "KeyCode", "keys": ["C"]},
    {"name": "Use", "type": "KeyCode", "keys": ["E"]},
    {"name": "Reload Weapon", "type": "KeyCode", "keys": ["R"]},
    {"name": "Next Firemode", "type": "KeyCode", "keys": ["F"]},
    {"name": "Next Ammotype", "type": "KeyCode", "keys": ["T"]},
    {"name": "To Subweapon", "type": "KeyCode", "keys": ["V"]},
    {"name": "Drop Weapon", "type": "KeyCode", "keys": ["G"]},
    {"name": "Prev Weapon", "type": "KeyCode", "keys": ["Q"]},
    {"name": "Next Weapon", "type": "KeyCode", "keys": ["Tab"]},
    {"name": "Pause", "type": "KeyCode", "keys": ["Escape"]},
    {"name": "Block Cursor", "type": "KeyCode", "keys": ["Return"]},
    {"name": "Unblock Cursor", "type": "KeyCode", "keys": ["Left Alt"]}
  ],
  "axesDatabase": [
    {"name": "Move Horizontal", "type": "Ludra", "ludraAxes": ["MX"]},
    {"name": "Move Vertical", "type": "Ludra", "ludraAxes": ["MY"]},
    {"name": "Look Horizontal", "type": "Ludra", "ludraAxes": ["LX"]},
    {"name": "Look Vertical", "type": "Ludra", "ludraAxes": ["LY"]}
  ]
})";

// What the manager called on the player's other components, in order.
struct Calls {
    std::vector<std::string> seen;
    // Read by the companion callbacks at the moment the manager asks, so a test can change them
    // between steps.
    bool running = false;
    bool alive = true;
};

class KVNInputManagerTest : public InputFixture {
protected:
    KVNInputManagerTest() {
        UseTables(kTables);
        for (const char* name : {"MX", "MY", "LX", "LY"})
            input->state().Declare(name);
        // New settings per test keep the ShowHud, sensitivity and inversion values of one test out
        // of the next.
        auto settings = std::make_shared<GameSettings>();
        GameSettings::Use(settings);
    }
    // A player whose companions record their calls, bound before its first frame.
    KVNInputManager* Player(bool withCompanions = true) {
        KVNInputManager* m = Create("Player")->AddComponent<KVNInputManager>();
        if (withCompanions) {
            // Builds a callback that appends its text. The text is copied into the callback,
            // because the argument is gone by the time the manager calls it.
            auto note = [this](std::string what) { return [this, what] { calls->seen.push_back(what); }; };
            KVNInputManager::Companions c;
            c.isAlive = [this] { return calls->alive; };
            c.jump = note("Jump");
            c.crouch = note("Crouch");
            c.isRunning = [this] { return calls->running; };
            c.useItem = note("UseItem");
            c.weaponFire = note("WeaponFire");
            c.weaponReset = note("WeaponReset");
            c.reloadWeapon = note("ReloadWeapon");
            // The index counts from zero: key 2 is noted as Select 1.
            c.selectWeaponByIndex = [this](int i) { calls->seen.push_back("Select " + std::to_string(i)); };
            c.hudSetActive = [this](bool on) { calls->seen.push_back(on ? "HUD on" : "HUD off"); };
            c.menuSetActive = [this](bool on) { calls->seen.push_back(on ? "Menu on" : "Menu off"); };
            m->companions(std::move(c));
        }
        return m;
    }
    // Hands out the notes and leaves the list empty, so a later comparison sees just the calls
    // made since this one.
    std::vector<std::string> Take() { return std::exchange(calls->seen, {}); }
    std::shared_ptr<Calls> calls = std::make_shared<Calls>();
};

TEST_F(KVNInputManagerTest, MissingCompanionsAreReportedOnceAndTheirStepsSkipped) {
    KVNInputManager* m = Player(false);
    // The warnings are counted before any step, so they come from adding the component. The total
    // is still 6 after five steps, which shows that stepping repeats none of them.
    for (const char* what :
         {"player character", "movement controller", "player camera", "weapons manager", "HUD", "pause menu"})
        EXPECT_EQ(log.Count(fen::ELogLevel::Warning, std::string("Input manager has no ") + what), 1) << what;
    for (const char* line : {"key down Space", "key down Mouse0", "key down 3", "key down R"})
        Do(line);
    Step(5);
    EXPECT_EQ(log.Count(fen::ELogLevel::Warning), 6);
    EXPECT_EQ(Errors(), 0);
    EXPECT_FALSE(m->gameIsPaused());
    // Only the manager's own two Down actions are bound.
    EXPECT_TRUE(InputSettings::FindAction("Block Cursor")->actionEvents.useDown);
    EXPECT_FALSE(InputSettings::FindAction("Jump")->actionEvents.useDown);
}

TEST_F(KVNInputManagerTest, PauseTogglesTimeScaleAndCursorWithoutHudOrMenu) {
    KVNInputManager* m = Player(false);
    // The lock comes after a short delay from the start, so several frames have to pass before the
    // cursor can be checked.
    Step(10);
    EXPECT_EQ(fen::Input::cursorLockState(), fen::ECursorLockMode::Locked);
    EXPECT_FALSE(fen::Input::cursorVisible());
    Do("axis LX 0.5");
    Step();
    EXPECT_FLOAT_EQ(m->lookHorizontal(), 0.5f);

    Do("key down Escape");
    Step();
    EXPECT_TRUE(m->gameIsPaused());
    EXPECT_EQ(fen::Time::timeScale(), 0.0f);
    // Without a menu to free the pointer, the pause frees it.
    EXPECT_EQ(fen::Input::cursorLockState(), fen::ECursorLockMode::None);
    EXPECT_TRUE(fen::Input::cursorVisible());
    // While paused the values keep what they held and nothing is run.
    Do("key up Escape");
    Do("axis LX -1");
    // The manager goes on looking at Escape while the time scale is 0, or the press below could
    // not resume the game. These frames also register the release, since a key that stays held
    // gives no second down state.
    Step(3);
    EXPECT_FLOAT_EQ(m->lookHorizontal(), 0.5f);
    EXPECT_EQ(fen::Input::cursorLockState(), fen::ECursorLockMode::None);

    Do("key down Escape");
    Step();
    EXPECT_FALSE(m->gameIsPaused());
    EXPECT_EQ(fen::Time::timeScale(), 1.0f);
    EXPECT_EQ(fen::Input::cursorLockState(), fen::ECursorLockMode::Locked);
    // The step that resumes also publishes again, so the -1 set during the pause shows up without
    // another frame.
    EXPECT_FLOAT_EQ(m->lookHorizontal(), -1.0f);
}

TEST_F(KVNInputManagerTest, PauseShowsTheMenuAndHidesTheHudOnlyWhenShowHudIsOn) {
    Player();
    Step();
    // WeaponReset comes from a running step in which fire is not held. A paused step makes no
    // weapon call, so it is absent from the pause lists.
    EXPECT_EQ(Take(), (std::vector<std::string>{"Menu off", "WeaponReset"}));
    struct Case {
        bool showHud;
        std::vector<std::string> pause, resume;
    };
    for (const Case& c : {Case{true, {"Menu on", "HUD off"}, {"Menu on", "HUD off"}},
                          Case{false, {"Menu on"}, {"Menu off", "WeaponReset"}}}) {
        GameSettings::ShowHud(c.showHud);
        Do("key down Escape");
        Step();
        Do("key up Escape");
        EXPECT_EQ(Take(), c.pause) << "ShowHud " << c.showHud;
        // Escape is up for this one frame, which makes the next press a new down state and not a
        // continued hold.
        Step();
        Do("key down Escape");
        Step();
        Do("key up Escape");
        if (c.showHud)
            EXPECT_EQ(Take(), (std::vector<std::string>{"Menu off", "HUD on", "WeaponReset"}));
        else
            EXPECT_EQ(Take(), c.resume);
        Step();
        Take();
    }
}

TEST_F(KVNInputManagerTest, WhilePausedBoundActionsDoNothingAndADeadPlayerCannotPause) {
    KVNInputManager* m = Player();
    Step();
    Do("key down Escape");
    Step();
    Do("key up Escape");
    Take();
    Do("key down Space");
    Step(2);
    EXPECT_EQ(Take(), std::vector<std::string>{});
    Do("key up Space");
    Do("key down Escape");
    Step();
    Do("key up Escape");
    Step();
    Take();
    calls->alive = false;
    // Death opens the menu without pausing, so the time scale stays at 1; with isAlive now false,
    // Escape no longer pauses either.
    m->PlayerDie();
    EXPECT_EQ(Take(), std::vector<std::string>{"Menu on"});
    Do("key down Escape");
    Step();
    EXPECT_FALSE(m->gameIsPaused());
    EXPECT_EQ(fen::Time::timeScale(), 1.0f);
}

TEST_F(KVNInputManagerTest, FireWhileRunningResetsAndFiresOnceRunningStops) {
    Player();
    Step();
    Take();
    // Mouse0 stays down through both parts. Fire is decided anew in each step from the held key
    // and the running flag, so the weapon fires without a new press once running ends.
    calls->running = true;
    Do("key down Mouse0");
    Step(2);
    EXPECT_EQ(Take(), (std::vector<std::string>{"WeaponReset", "WeaponReset"}));
    calls->running = false;
    Step(2);
    EXPECT_EQ(Take(), (std::vector<std::string>{"WeaponFire", "WeaponFire"}));
    Do("key up Mouse0");
    Step();
    EXPECT_EQ(Take(), std::vector<std::string>{"WeaponReset"});
}

TEST_F(KVNInputManagerTest, DigitKeysSelectOneWeaponPerStepTheLowestFirst) {
    Player();
    Step();
    Take();
    Do("key down 5");
    Do("key down 2");
    // Both digits go down in the same frame; 2 is the lower and selects index 1. The 5 is not made
    // up for later, because in the next frame it is held and no longer newly down.
    Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"WeaponReset", "Select 1"}));
    Do("key down 9");
    Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"WeaponReset", "Select 8"}));
    // The keypad's digits are other keys.
    Do("key down Keypad 3");
    Step();
    EXPECT_EQ(Take(), std::vector<std::string>{"WeaponReset"});
}

TEST_F(KVNInputManagerTest, DownActionsReachTheirCompanionsAndCursorActionsTheManager) {
    KVNInputManager* m = Player();
    Step(10);
    Take();
    for (const char* key : {"Space", "C", "E", "R"})
        Do(std::string("key down ") + key);
    Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Jump", "Crouch", "UseItem", "ReloadWeapon", "WeaponReset"}));
    Do("key down Left Alt");
    Step();
    EXPECT_FALSE(m->cursorIsBlocked);
    EXPECT_EQ(fen::Input::cursorLockState(), fen::ECursorLockMode::None);
    Do("key down Return");
    Step();
    EXPECT_TRUE(m->cursorIsBlocked);
    EXPECT_EQ(fen::Input::cursorLockState(), fen::ECursorLockMode::Locked);
}

TEST_F(KVNInputManagerTest, PublishedValuesFollowTheAxesSensitivityAndZoomEvents) {
    GameSettings::LookSensitivity(2.0f);
    GameSettings::InvertLookY(true);
    KVNInputManager* m = Player(false);
    Do("axis MX -0.25");
    Do("axis MY 1");
    Do("axis LX 0.5");
    Do("axis LY 0.5");
    Do("key down Mouse1");
    Do("key down Left Shift");
    Step();
    EXPECT_FLOAT_EQ(m->moveHorizontal(), -0.25f);
    EXPECT_FLOAT_EQ(m->moveVertical(), 1.0f);
    // 0.5 * 2 = 1, and the vertical value is also negated by the inversion: 0.5 * 2 * -1 = -1. The
    // move values take no part in either setting.
    EXPECT_FLOAT_EQ(m->lookHorizontal(), 1.0f);
    EXPECT_FLOAT_EQ(m->lookVertical(), -1.0f);
    EXPECT_TRUE(m->runAction());
    EXPECT_TRUE(m->zoomAction() && m->zoomActionDown() && !m->zoomActionUp());
    Do("key up Mouse1");
    Step();
    EXPECT_TRUE(!m->zoomAction() && !m->zoomActionDown() && m->zoomActionUp());
    // Pressing again sets zoomActionDown before the manager is disabled, so the checks can tell
    // values that are cleared from values that are kept.
    Do("key down Mouse1");
    Step();
    // Disabling drops zoom and the axes; run and the zoom events keep their values.
    m->enabled(false);
    EXPECT_FALSE(m->zoomAction());
    EXPECT_TRUE(m->zoomActionDown());
    EXPECT_TRUE(m->runAction());
    EXPECT_EQ(m->moveVertical(), 0.0f);
    EXPECT_EQ(m->lookVertical(), 0.0f);
}

TEST_F(KVNInputManagerTest, TheCursorIsNotLockedInTheFirstTenthOfASecond) {
    Player(false);
    // 5 * 0.02 = 0.1 s still leaves the cursor free; two more frames reach 0.14 s, clear of any
    // rounding at the limit itself.
    Step(5, 0.02f);
    EXPECT_EQ(fen::Input::cursorLockState(), fen::ECursorLockMode::None);
    Step(2, 0.02f);
    EXPECT_EQ(fen::Input::cursorLockState(), fen::ECursorLockMode::Locked);
}

TEST_F(KVNInputManagerTest, TheStepRunsInThePhaseItsUpdateTypeNames) {
    struct Case {
        EUpdateType type;
        bool steps;
    };
    for (const Case& c : {Case{EUpdateType::PerFrame, true}, Case{EUpdateType::AfterFrame, true},
                          Case{EUpdateType::PhysicsStep, true}, Case{EUpdateType::OFF, false}}) {
        KVNInputManager* m = Player(false);
        m->updateType = c.type;
        Do("axis MX 1");
        // The PhysicsStep case needs a fixed step to fall inside this one frame. With OFF no phase
        // runs the manager's step, so the value stays at its initial 0.
        Step(1, 0.05f);
        EXPECT_EQ(m->moveHorizontal(), c.steps ? 1.0f : 0.0f) << static_cast<int>(c.type);
        Do("axis MX 0");
        engine->Destroy(&m->gameObject());
        Step();
    }
}

// The manager unbinds what it bound when it goes: a second manager's callbacks are the only ones.
TEST_F(KVNInputManagerTest, ADestroyedManagerLeavesNothingBound) {
    KVNInputManager* first = Player();
    Step();
    engine->Destroy(&first->gameObject());
    Step();
    EXPECT_FALSE(InputSettings::FindAction("Jump")->actionEvents.useDown);
    EXPECT_FALSE(InputSettings::FindAction("Block Cursor")->actionEvents.useDown);
    Player();
    Step();
    Take();
    Do("key down Space");
    Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Jump", "WeaponReset"}));
    // Size 1 after a second manager has bound itself means that the first one left no entry
    // behind.
    EXPECT_EQ(InputSettings::FindAction("Jump")->actionEvents.downHandler.size(), 1u);
}

// Stands in for a pause menu or HUD class for the single-instance rule.
class MenuProbe : public fen::Component {
public:
    static void Reflect(fen::TypeBuilder<MenuProbe>&) {}
};

TEST_F(KVNInputManagerTest, TheSingleInstanceRuleKeepsTheFirstAndCopiesTheTemplateWhenThereIsNone) {
    // The template below names its component by this string, so the type has to be registered
    // before a copy is made from it.
    fen::Types::Register<MenuProbe>("MenuProbe");
    MenuProbe* first = Create("MenuA")->AddComponent<MenuProbe>();
    // Held by handle, because the object is destroyed during the test and the handle then reads
    // null where a raw pointer would dangle.
    fen::Handle<fen::GameObject> second(Create("MenuB"));
    second.Get()->AddComponent<MenuProbe>();
    // The probe made first is returned, and the object of the surplus one is gone after the next
    // step.
    EXPECT_EQ(Utils::UseSingleInstance<MenuProbe>(*engine, {}), first);
    Step();
    EXPECT_EQ(second.Get(), nullptr);
    engine->Destroy(&first->gameObject());
    Step();
    fen::TemplateRef menu;
    menu.asset = fen::Template::FromJson(
        "Menu", nlohmann::json::parse(R"({"name": "Menu", "components": [{"type": "MenuProbe"}]})"));
    // With no probe left, the template supplies a new one. With neither a probe nor a template,
    // the last call returns null and logs one error.
    MenuProbe* copy = Utils::UseSingleInstance<MenuProbe>(*engine, menu);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->gameObject().name(), "Menu");
    engine->Destroy(&copy->gameObject());
    Step();
    log.Clear();
    EXPECT_EQ(Utils::UseSingleInstance<MenuProbe>(*engine, {}), nullptr);
    EXPECT_EQ(log.Texts(fen::ELogLevel::Error), std::vector<std::string>{"Error: UI Template is not setup."});
}

} // namespace
} // namespace Korvane::test
