/*
 * Bindings made with the console's bind command are put through their whole life here: taken into
 * use, stored in the preferences, read again by a new engine, refused when a name is unknown, and
 * dropped by a reset. The fixture keeps the settings in a temporary file, so a test can replace
 * the engine and still find what the previous one stored. The later tests compare the shipped
 * input asset with the names the input manager uses and with the touch layout, and read the help
 * text built from the bindings in force.
 */
#include "InputFixture.h"

#include "kit/input/ControlsHelper.h"
#include "kit/input/PlayerKeys.h"
#include "kit/input/KVNInputManager.h"
#include "platform/core/Prefs.h"
#include "platform/core/Resources.h"
#include "platform/input/KeyNames.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Text.h"
#include "platform/ui/TouchControls.h"

#include <unistd.h>

#include <filesystem>

namespace Korvane::test {
namespace {

// The game's own InputSettings asset, with the player's keys in a settings file that
// outlives the engine, as the stored settings outlive a run of the game.
class PlayerKeysTest : public InputFixture {
protected:
    PlayerKeysTest() {
        // The process id keeps test processes that run side by side on separate files. A file left
        // by an earlier process with the same id is removed before the settings are opened.
        file = std::filesystem::temp_directory_path() / ("fenlow-keys-" + std::to_string(getpid()) + ".db");
        std::filesystem::remove(file);
        engine->SetSettings(fen::Settings::Open(file));
    }
    ~PlayerKeysTest() override {
        // The engine goes first, so that it no longer holds the settings when their file is
        // removed.
        engine.reset();
        std::filesystem::remove(file);
    }
    // A new run of the game: a fresh engine on the same file, the registry loaded again.
    void Restart() {
        // The order matters: the old engine lets go of the file before it is opened again, and the
        // registry is unloaded so that lookups after the restart read the stored bindings anew.
        // The fixture's input pointer belonged to the old engine and has to be replaced as well.
        // Objects created before a restart are gone after it.
        engine.reset();
        InputSettings::Unload();
        engine = std::make_unique<fen::Engine>();
        input = engine->AddSystem<fen::InputSystem>();
        engine->SetSettings(fen::Settings::Open(file));
    }
    // The keys in force, which are the player's where a binding exists and the designed ones
    // otherwise. The action must exist, as the lookup gives null for an unknown name.
    std::vector<int> Keys(const char* action) { return InputSettings::FindAction(action)->activeKeys(); }
    static int Key(const char* name) { return fen::KeyFromName(name); }

    std::filesystem::path file;
};

TEST_F(PlayerKeysTest, ABindingIsStoredAndSurvivesARestartWithoutChangingTheAsset) {
    // Copied before the first bind, as the reference for the asset's own keys in the rest of the
    // test.
    const std::vector<int> designed = Keys("Reload Weapon");
    // Names of several words need no quotes, but may have them.
    Do("bind Reload Weapon X Left Shift");
    EXPECT_EQ(Keys("Reload Weapon"), (std::vector<int>{Key("X"), Key("Left Shift")}));
    // A binding changes what activeKeys() returns and leaves the designed keys in place, which is
    // what lets a reset go back to them.
    EXPECT_EQ(InputSettings::FindAction("Reload Weapon")->keys, designed);
    Do("bind \"Jump\" \"Gamepad Y\"");
    Restart();
    EXPECT_EQ(Keys("Reload Weapon"), (std::vector<int>{Key("X"), Key("Left Shift")}));
    EXPECT_EQ(Keys("Jump"), (std::vector<int>{Key("Gamepad Y")}));
    // The new key works, the designed one no longer does.
    Do("key down X");
    Step();
    EXPECT_TRUE(InputSettings::GetAction("Reload Weapon", EActionEvent::Down));
    // X is still held here, so this also shows that Down does not repeat for a key that stays
    // pressed.
    Do("key down R");
    Step();
    EXPECT_FALSE(InputSettings::GetAction("Reload Weapon", EActionEvent::Down));
    // The asset on disk still holds the designers' keys.
    auto asset = fen::Resources::LoadData(InputSettings::AssetName);
    ASSERT_TRUE(asset);
    std::string error;
    // Parsed into a separate object straight from the asset's data, so the bindings in the loaded
    // registry cannot colour the result.
    auto fresh = InputSettings::FromJson(*asset, error);
    ASSERT_TRUE(fresh);
    // The name check guards the fixed index: if the actions are reordered in the asset, this line
    // shows why the next one fails.
    EXPECT_EQ(fresh->actionDatabase[6].name, "Reload Weapon");
    EXPECT_EQ(fresh->actionDatabase[6].keys, designed);

    Do("bind reset");
    EXPECT_EQ(Keys("Reload Weapon"), designed);
    Restart();
    EXPECT_EQ(Keys("Reload Weapon"), designed);
    // A reset removes the stored entry itself and does not leave an empty one behind.
    EXPECT_FALSE(fen::Prefs::HasKey(PlayerKeys::StoredKey));
}

TEST_F(PlayerKeysTest, UnknownNamesAreClearErrorsAndChangeNothing) {
    // A valid binding comes first, so that a refused command has both keys in force and a stored
    // text that it could wrongly change.
    Do("bind Jump Gamepad A");
    const std::string stored = fen::Prefs::GetString(PlayerKeys::StoredKey);
    struct Case {
        const char* line;
        const char* error;
    };
    // Action names are case-sensitive, so "jump" is unknown. In "Space Nokey" the first key is
    // valid, yet the whole command is refused and Space is not bound.
    const Case cases[] = {
        {"bind Fly Space", "unknown action \"Fly\""}, {"bind jump Space", "unknown action \"jump\""},
        {"bind Jump Spaec", "unknown key \"Spaec\""}, {"bind Jump Space Nokey", "unknown key \"Nokey\""},
        {"bind Jump", "name at least one key"},
    };
    for (const Case& c : cases) {
        fen::CommandResult r = fen::Console::Run(c.line);
        EXPECT_FALSE(r.ok) << c.line;
        EXPECT_NE(r.output.find(c.error), std::string::npos) << c.line << ": " << r.output;
        EXPECT_EQ(Keys("Jump"), std::vector<int>{Key("Gamepad A")}) << c.line;
        EXPECT_EQ(fen::Prefs::GetString(PlayerKeys::StoredKey), stored) << c.line;
    }
}

TEST_F(PlayerKeysTest, StoredEntriesThatNoLongerFitAreLeftOut) {
    // Written past the bind command, which would refuse these names. One bad key costs Jump just
    // that key and leaves Gamepad B, while an unknown action loses its whole entry.
    fen::Prefs::SetString(PlayerKeys::StoredKey, R"({"Jump": ["Gamepad B", "Nokey"], "Fly": ["Space"]})");
    Restart();
    EXPECT_EQ(Keys("Jump"), std::vector<int>{Key("Gamepad B")});
    EXPECT_TRUE(log.Contains(fen::ELogLevel::Error, "unknown action is left out: Fly"));
    EXPECT_TRUE(log.Contains(fen::ELogLevel::Error, "unknown key and is left out: Jump"));
    fen::Prefs::SetString(PlayerKeys::StoredKey, "not json");
    Restart();
    // Stored text that cannot be parsed counts as no bindings, so the designed keys are in force.
    EXPECT_EQ(Keys("Jump"), InputSettings::FindAction("Jump")->keys);
}

// The shipped asset has every action and axis the manager names, and every input-layer
// name it reads is one the layer knows (built-in or fed by the touch layout).
TEST_F(PlayerKeysTest, TheGameAssetCoversTheManagerOnKeysPadAndTouch) {
    // Default-constructed, so these hold the names the manager uses when nothing else is set.
    const KVNInputManager::Actions actions;
    const KVNInputManager::Axes axes;
    for (const std::string* name : {&actions.fire, &actions.zoom, &actions.run, &actions.jump, &actions.crouch,
                                    &actions.use, &actions.reloadWeapon, &actions.nextFiremode, &actions.nextAmmotype,
                                    &actions.toSubweapon, &actions.dropWeapon, &actions.prevWeapon, &actions.nextWeapon,
                                    &actions.pause, &actions.blockCursor, &actions.unblockCursor})
        EXPECT_NE(InputSettings::FindAction(*name), nullptr) << *name;
    for (const std::string* name : {&axes.moveX, &axes.moveY, &axes.lookX, &axes.lookY})
        EXPECT_NE(InputSettings::FindAxis(*name), nullptr) << *name;
    // Sixteen actions and four axes are looked up by name above, so a new entry in the asset has
    // to be added to those lists too.
    EXPECT_EQ(InputSettings::ActionDB().size(), 16u);
    EXPECT_EQ(InputSettings::AxesDB().size(), 4u);

    // The touch controls must exist before the checks below, because they declare the axis names
    // that the touch layout feeds.
    fen::GameObject* touch = Create("Touch");
    touch->AddComponent<fen::TouchControls>();
    for (ActionData& a : InputSettings::ActionDB())
        for (const ActionAxis& x : a.actionAxes) {
            // Just the names read from the input layer have to be declared; an axis with another
            // source passes without a lookup.
            const bool known = x.axisSource != EAxisSource::NativeInput || input->state().IsDeclared(x.axisName);
            EXPECT_TRUE(known) << a.name << ": " << x.axisName;
        }
    for (AxisData& a : InputSettings::AxesDB())
        for (const std::string& n : a.ludraAxes)
            EXPECT_TRUE(input->state().IsDeclared(n)) << a.name << ": " << n;
    // Each of the eight touch targets feeds an action or an axis.
    const std::string touchHelp = ControlsHelper::HelpText(fen::EInputDevice::Touch);
    for (const char* line : {"Move Vertical: Move stick", "Look Horizontal: Drag on the look area", "Fire: Fire button",
                             "Zoom: Zoom button", "Reload Weapon: Reload button", "Jump: Jump button",
                             "Crouch: Crouch button", "Pause: Pause button"})
        EXPECT_NE(touchHelp.find(line), std::string::npos) << line << " in\n" << touchHelp;
}

TEST_F(PlayerKeysTest, HelpListsTheControlsOfTheDeviceInUseAndTheBoundKeys) {
    struct Case {
        fen::EInputDevice device;
        std::vector<const char*> has, hasNot;
    };
    const Case cases[] = {
        {fen::EInputDevice::KeyboardMouse,
         {"keyboard and mouse", "Fire: Left mouse button", "Move Horizontal: A / D", "Next Weapon: Tab, Mouse wheel up",
          "Select weapon: 1 to 9", "F1"},
         {"Gamepad", "Trigger", "Fire button"}},
        {fen::EInputDevice::Gamepad,
         {"gamepad", "Fire: Right Trigger", "Jump: A", "Look Horizontal: Right stick", "Pause: Start"},
         {"Mouse", "Space", "1 to 9"}},
        {fen::EInputDevice::Touch,
         {"touch", "Fire: Fire button", "Move Horizontal: Move stick", "Look Vertical: Drag"},
         {"Mouse", "Trigger", "Space"}},
    };
    for (const Case& c : cases) {
        const std::string text = ControlsHelper::HelpText(c.device);
        // Plain substring searches: the second list holds words that belong to the other devices
        // and must not leak into this one's text.
        for (const char* s : c.has)
            EXPECT_NE(text.find(s), std::string::npos) << s << " in\n" << text;
        for (const char* s : c.hasNot)
            EXPECT_EQ(text.find(s), std::string::npos) << s << " in\n" << text;
    }
    Do("bind Jump J");
    // The line break right after J proves that it is the one key listed; "Jump: J, Space" would
    // not match.
    EXPECT_NE(ControlsHelper::HelpText(fen::EInputDevice::KeyboardMouse).find("Jump: J\n"), std::string::npos);
}

TEST_F(PlayerKeysTest, F1ShowsAndHidesTheHelpForTheDeviceInUse) {
    fen::GameObject* go = Create("Help");
    // The text component is added before the helper, which works on the text of its own object and
    // hides it at the start.
    auto* text = go->AddComponent<fen::Text>();
    auto* helper = go->AddComponent<ControlsHelper>();
    EXPECT_FALSE(text->enabled());
    Do("key down F1");
    Step();
    EXPECT_TRUE(text->enabled());
    EXPECT_EQ(text->text, ControlsHelper::HelpText(fen::EInputDevice::KeyboardMouse));
    // Picking up the pad changes the text while it shows.
    Do("button down Gamepad A");
    Step();
    EXPECT_EQ(text->text, ControlsHelper::HelpText(fen::EInputDevice::Gamepad));
    // The key has to be released first, so that the next key down counts as a new press and
    // toggles the help again.
    Do("key up F1");
    Step();
    Do("key down F1");
    Step();
    EXPECT_FALSE(text->enabled());
    (void)helper;
}

} // namespace
} // namespace Korvane::test
