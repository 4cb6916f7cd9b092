/*
 * Tests key rebinding at two levels: the binding rules called directly on a small table of
 * actions, and the pause menu's controls page driven by clicks, keys and mouse buttons. On the
 * page, a click on a row starts a wait, and letting a key go binds it, refuses it with a notice or
 * ends the wait. Results are read back from the InputSettings registry, which is global and
 * outlives an engine, so the fixtures unload it between tests and between runs. Input is followed
 * by a stepped frame before its effect is checked.
 */
#include "kit/input/InputFixture.h"

#include "kit/input/KVNInputManager.h"
#include "kit/input/PlayerKeys.h"
#include "kit/menu/KeyBindingsElement.h"
#include "kit/menu/KeyRebinding.h"
#include "kit/menu/KitMenuTypes.h"
#include "kit/menu/MenuElements.h"
#include "platform/core/Prefs.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/KeyNames.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <map>

namespace Korvane::test {
namespace {

// Order matters in these lists because they are compared as vectors: Jump has to read Space, then
// Gamepad A, and not the reverse.
std::vector<int> Codes(std::initializer_list<const char*> names) {
    std::vector<int> out;
    for (const char* n : names)
        out.push_back(fen::KeyFromName(n));
    return out;
}

// A registry of a few actions, as the rules see any registry.
constexpr const char* kTables = R"({"actionDatabase": [
    {"name": "Fire", "type": "Mixed", "keys": ["Mouse0"], "actionAxes": [{"axisName": "Gamepad Right Trigger",
        "axisSource": "NativeInput", "threshold": 0.5, "axisStateClamp": "OnlyPositive"}]},
    {"name": "Jump", "type": "KeyCode", "keys": ["Space", "Gamepad A"]},
    {"name": "Crouch", "type": "KeyCode", "keys": ["C", "Left Ctrl", "Gamepad B"]},
    {"name": "Reload", "type": "KeyCode", "keys": ["R", "Gamepad Y"]},
    {"name": "Wave", "type": "KeyCode", "keys": ["Gamepad X"]},
    {"name": "Block Cursor", "type": "KeyCode", "keys": ["Mouse0"]}],
  "axesDatabase": []})";

// Puts the small table in place of the registry for each test; the base fixture unloads it at the
// end, so it does not reach the next one.
class KeyRebindingTest : public InputFixture {
protected:
    KeyRebindingTest() { UseTables(kTables); }
};

// Each case binds one key from the default state and then compares the keys of every action in the
// table, so a change to an action the case does not mention fails as well.
TEST_F(KeyRebindingTest, AKeyReplacesThoseOfItsKindAndSwapsWithTheActionThatHadIt) {
    struct Case {
        const char* name;
        const char* action;
        const char* key;
        bool changed;
        // Its size is also the number of entries expected in storage: three when Jump takes Mouse0
        // from both Fire and Block Cursor, none for a refusal.
        std::map<std::string, std::vector<int>> after; // actions whose keys changed
        std::string notice;
    };
    // Swaps stay within a kind. When Crouch takes Space, Jump receives the C and Left Ctrl that
    // Crouch gives up, while Gamepad A and Gamepad B stay where they are. Mouse buttons are of the
    // keyboard's kind, so Jump taking Mouse0 hands Space to both actions that had it.
    const Case cases[] = {
        {"a free key", "Jump", "J", true, {{"Jump", Codes({"J", "Gamepad A"})}}, ""},
        {"a pad button keeps the keys",
         "Jump",
         "Gamepad Left Shoulder",
         true,
         {{"Jump", Codes({"Space", "Gamepad Left Shoulder"})}},
         ""},
        {"two keys give way to one, and swap",
         "Crouch",
         "Space",
         true,
         {{"Crouch", Codes({"Space", "Gamepad B"})}, {"Jump", Codes({"C", "Left Ctrl", "Gamepad A"})}},
         "Space was taken: Jump now C, Left Ctrl, A"},
        {"pad buttons swap",
         "Jump",
         "Gamepad Y",
         true,
         {{"Jump", Codes({"Space", "Gamepad Y"})}, {"Reload", Codes({"R", "Gamepad A"})}},
         "Y was taken: Reload now R, A"},
        {"a shared key swaps with each",
         "Jump",
         "Mouse0",
         true,
         {{"Jump", Codes({"Mouse0", "Gamepad A"})}, {"Fire", Codes({"Space"})}, {"Block Cursor", Codes({"Space"})}},
         "Left click was taken: Fire now Space, Block Cursor now Space"},
        {"the key it has", "Jump", "Space", false, {}, ""},
        {"a weapon digit", "Jump", "3", false, {}, "3 selects a weapon; pick another key"},
        {"the help key", "Reload", "F1", false, {}, "F1 shows the help; pick another key"},
        {"the console key", "Reload", "`", false, {}, "` belongs to the window; pick another key"},
        // Fire has no pad button to give back: Wave would be left without any key.
        {"an action's only key", "Fire", "Gamepad X", false, {}, "X is the only key of Wave; give it another first"},
        {"no action", "Swim", "J", false, {}, "No action Swim"},
    };
    for (const Case& c : cases) {
        // Without this the cases would build on each other: the first leaves Jump on J, and the
        // second expects to find Space.
        PlayerKeys::ResetAll();
        std::map<std::string, std::vector<int>> expected;
        // The table's own keys are the starting point, and the case's changes then overwrite them;
        // the check below reads activeKeys, the keys in force after the binding.
        for (const ActionData& a : InputSettings::ActionDB())
            expected[a.name] = a.keys;
        for (const auto& [action, keys] : c.after)
            expected[action] = keys;
        const KeyRebinding::Result r = KeyRebinding::Bind(c.action, fen::KeyFromName(c.key));
        EXPECT_EQ(r.changed, c.changed) << c.name;
        EXPECT_EQ(r.notice, c.notice) << c.name;
        for (const ActionData& a : InputSettings::ActionDB())
            EXPECT_EQ(a.activeKeys(), expected[a.name]) << c.name << ": " << a.name;
        // What changed is stored (by name), what did not is not.
        const nlohmann::json stored = nlohmann::json::parse(fen::Prefs::GetString(PlayerKeys::StoredKey, "{}"));
        // The default of {} makes an absent preference count as zero entries, which is what the
        // refused cases expect.
        EXPECT_EQ(stored.size(), c.after.size()) << c.name;
    }
}

// Fire has no pad button in its keys, so its pad text comes from its axis, shown without the word
// Gamepad. Wave has only a pad button, so its keyboard text is a dash and not an empty string.
TEST_F(KeyRebindingTest, TheScreenNamesKeysByKindWithTheFixedAxes) {
    const ActionData& fire = *InputSettings::FindAction("Fire");
    EXPECT_EQ(KeyRebinding::KeysText(fire, EKeyKind::KeyboardMouse), "Left click");
    EXPECT_EQ(KeyRebinding::KeysText(fire, EKeyKind::Gamepad), "Right Trigger");
    const ActionData& crouch = *InputSettings::FindAction("Crouch");
    EXPECT_EQ(KeyRebinding::KeysText(crouch, EKeyKind::KeyboardMouse), "C, Left Ctrl");
    EXPECT_EQ(KeyRebinding::KeysText(crouch, EKeyKind::Gamepad), "B");
    EXPECT_EQ(KeyRebinding::KeysText(*InputSettings::FindAction("Wave"), EKeyKind::KeyboardMouse), "-");
}

// The shipped pause menu and registry on a player, with the stored settings in a file that
// outlives the engine as they outlive a run of the game.
class KeyBindingsTest : public InputFixture {
protected:
    KeyBindingsTest() {
        // The process id keeps test processes that run side by side off each other's file; a
        // leftover with the same name is removed before the first run opens it.
        file = std::filesystem::temp_directory_path() / ("fenlow-rebind-" + std::to_string(getpid()) + ".db");
        std::filesystem::remove(file);
        Begin();
    }
    ~KeyBindingsTest() override {
        // The engine was given the settings opened on this file, so it ends before the file is
        // removed.
        engine.reset();
        std::filesystem::remove(file);
    }
    // Used for the first run and again by Restart. It leaves the game paused with the Controls tab
    // open, the state each test starts from.
    void Begin() {
        // Attached before the manager and the menu are made, so that nothing below runs without
        // the stored settings.
        engine->SetSettings(fen::Settings::Open(file));
        fen::RegisterUiTypes();
        RegisterKitMenuTypes();
        fen::UiSystem::Ensure(*engine);
        // Looked up afresh because after Restart the old pointer belongs to an engine that is
        // gone.
        input = engine->GetSystem<fen::InputSystem>();
        input->state().SetScreenSize({2400.0f, 1080.0f});
        auto t = fen::Template::Load("PauseMenu");
        ASSERT_TRUE(t) << t.error();
        fen::TemplateRef menu;
        menu.asset = *t;
        fen::GameObject* go = Create("Player");
        // Kept inactive until the menu template is set, so the manager already has it when the
        // object is activated.
        go->SetActive(false);
        manager = go->AddComponent<KVNInputManager>();
        manager->m_UITemplates.menuElements = menu;
        go->SetActive(true);
        Step(10);
        Press("Escape");
        ASSERT_TRUE(manager->gameIsPaused());
        Do("click /PauseMenu/Box/ControlsTab");
        Step();
        ASSERT_NE(Page(), nullptr);
    }
    // A new run of the game on the same stored settings.
    void Restart() {
        // The registry must be unloaded too: it is not part of the engine, and keys left in memory
        // would make a test of the stored ones pass without reading the file. The new engine needs
        // its input system before Begin, which only looks it up.
        engine.reset();
        InputSettings::Unload();
        engine = std::make_unique<fen::Engine>();
        engine->AddSystem<fen::InputSystem>();
        Begin();
    }
    // A frame runs with the key down and another after it is let go, so both changes are seen; the
    // page binds on the second.
    void Press(const std::string& key) {
        Do("key down " + key);
        Step();
        Do("key up " + key);
        Step();
    }
    // Searched for on each call, so it is right after a Restart, when the earlier page no longer
    // exists.
    KeyBindingsElement* Page() { return engine->FindObjectOfType<KeyBindingsElement>(true); }
    std::string Row(const std::string& action) { return std::string(kRows) + action; }
    std::string Shown(const std::string& action, const char* column) {
        fen::GameObject* text = Find(Row(action) + "/" + column);
        // A missing row gives a readable text, so a comparison fails with a message and not with a
        // null dereference.
        return text ? text->GetComponent<fen::Text>()->text : "(no row)";
    }
    std::string Notice() { return Find(std::string(kPage) + "Notice")->GetComponent<fen::Text>()->text; }
    std::vector<int> Keys(const char* action) { return InputSettings::FindAction(action)->activeKeys(); }
    // A press and release of the left button at the centre of an object (or a corner).
    void MouseAt(fen::GameObject* target) {
        // Without a target the press lands four pixels in from the corner, off the menu's
        // controls, where it counts as a key to bind.
        glm::vec2 at(4.0f, 4.0f);
        if (target)
            at = target->GetComponent<fen::RectTransform>()->placement().screenBounds.center();
        // The position is set before the button, so that the press already happens over the
        // target.
        input->state().SetMousePosition(at);
        input->state().SetMouseButton(0, true);
        Step();
        input->state().SetMouseButton(0, false);
        Step();
    }

    static constexpr const char* kPage = "/PauseMenu/Box/Controls/";
    static constexpr const char* kRows = "/PauseMenu/Box/Controls/Rows/";
    std::filesystem::path file;
    KVNInputManager* manager = nullptr;
};

TEST_F(KeyBindingsTest, TheRowsListEveryActionAPageAtATime) {
    std::vector<std::string> listed;
    const int pages = Page()->pageCount();
    // Adding 3 before dividing by 4 rounds up: 8 actions give 11 / 4 = 2 pages, 9 give 12 / 4 = 3.
    EXPECT_EQ(pages, static_cast<int>((InputSettings::ActionDB().size() + 3) / 4));
    for (int p = 0; p < pages; ++p) {
        EXPECT_EQ(Find(std::string(kPage) + "PageText")->GetComponent<fen::Text>()->text,
                  std::to_string(p + 1) + " / " + std::to_string(pages));
        int shown = 0;
        for (fen::Transform* row : Find("/PauseMenu/Box/Controls/Rows")->transform().children())
            if (row->gameObject().activeSelf()) {
                listed.push_back(row->gameObject().name());
                ++shown;
            }
        EXPECT_LE(shown, 4);
        // Also clicked on the last page, so the loop ends back on the first, as checked below.
        Do(std::string("click ") + kPage + "NextPage");
        Step();
    }
    std::vector<std::string> actions;
    for (const ActionData& a : InputSettings::ActionDB())
        actions.push_back(a.name);
    // Equal vectors mean that each action is listed once and in the registry's order.
    EXPECT_EQ(listed, actions);
    EXPECT_EQ(Page()->page(), 0) << "past the last page comes the first";
    Do(std::string("click ") + kPage + "PrevPage");
    Step();
    EXPECT_EQ(Page()->page(), pages - 1);
    EXPECT_EQ(Errors(), 0);
}

// Binds a key, a pad button and two mouse buttons in one run, then starts a second run on the same
// file and looks for them there. The bindings build on each other, so their order matters.
TEST_F(KeyBindingsTest, APressOnARowBindsTheNextKeyMouseOrPadButtonAndItIsKeptNextRun) {
    EXPECT_EQ(Shown("Jump", "Keys"), "Space");
    EXPECT_EQ(Shown("Jump", "Pad"), "A");
    Do("click " + Row("Jump"));
    Step();
    EXPECT_EQ(Page()->capturing(), "Jump");
    EXPECT_EQ(Shown("Jump", "Keys"), "Press a key...");
    // Bound when let go, not while held.
    Do("key down J");
    Step();
    EXPECT_EQ(Keys("Jump"), Codes({"Space", "Gamepad A"}));
    Do("key up J");
    Step();
    EXPECT_EQ(Keys("Jump"), Codes({"J", "Gamepad A"}));
    EXPECT_EQ(Shown("Jump", "Keys"), "J");
    EXPECT_EQ(Notice(), "Jump: J");
    // A pad button, then a mouse button, for the rows on the next page.
    Do("click " + Row("Zoom"));
    Step();
    Press("Gamepad Y");
    EXPECT_EQ(Keys("Zoom"), Codes({"Mouse1", "Gamepad Y"}));
    // The new button comes first and the fixed trigger axis stays after it, since rebinding
    // replaces buttons and not axes.
    EXPECT_EQ(Shown("Zoom", "Pad"), "Y, Left Trigger");
    // Losing its pad button is allowed here because R remains; an action left with no key at all
    // would have made the binding fail.
    EXPECT_EQ(Keys("Reload Weapon"), Codes({"R"})) << "Zoom had no pad button to give back";
    Do(std::string("click ") + kPage + "NextPage");
    Step();
    Do("click " + Row("Use"));
    Step();
    Do("mouse down 2");
    Step();
    Do("mouse up 2");
    Step();
    EXPECT_EQ(Keys("Use"), Codes({"Mouse2", "Gamepad X"}));
    EXPECT_EQ(Shown("Use", "Keys"), "Middle click");
    // The left button off the menu's controls is a button like the others. (A path with a
    // space is quoted, as a script writes it.)
    Do("click \"" + Row("Reload Weapon") + "\"");
    Step();
    MouseAt(nullptr);
    // Mouse0 belonged to Fire and Block Cursor, and Reload Weapon gives up R for it, so both of
    // them now have R.
    EXPECT_EQ(Keys("Reload Weapon"), Codes({"Mouse0"}));
    EXPECT_EQ(Keys("Fire"), Codes({"R"}));
    EXPECT_EQ(Notice(), "Left click was taken: Fire now R, Block Cursor now R");
    // From here on the keys can only come from the file, as the registry and the engine are both
    // new.
    Restart();
    EXPECT_EQ(Keys("Jump"), Codes({"J", "Gamepad A"}));
    EXPECT_EQ(Keys("Zoom"), Codes({"Mouse1", "Gamepad Y"}));
    EXPECT_EQ(Keys("Use"), Codes({"Mouse2", "Gamepad X"}));
    EXPECT_EQ(Shown("Jump", "Keys"), "J");
    // The new key works once the game runs again.
    Press("Escape");
    ASSERT_FALSE(manager->gameIsPaused());
    // The key stays down, because the Down event is asked for in the frame of the press.
    Do("key down J");
    Step();
    EXPECT_TRUE(InputSettings::GetAction("Jump", EActionEvent::Down));
    EXPECT_EQ(Errors(), 0);
}

// Goes through the ways a wait can end or go on without a binding. The stored preference is looked
// at only at the end, so it covers all of them.
TEST_F(KeyBindingsTest, PressesThatAreNotKeysForTheActionLeaveItAlone) {
    const std::vector<int> jump = Keys("Jump");
    // A click of the mouse on the page's own buttons is a click on them.
    Do("click " + Row("Jump"));
    Step();
    // A real mouse press, unlike the click command, also reaches the waiting row as Mouse0. The
    // button under it has to win: the wait ends and the page turns from 0 to 1.
    MouseAt(Find(std::string(kPage) + "NextPage"));
    EXPECT_EQ(Page()->capturing(), "");
    EXPECT_EQ(Page()->page(), 1);
    Do(std::string("click ") + kPage + "PrevPage");
    Step();
    // A second press on the waiting row gives up.
    Do("click " + Row("Jump"));
    Step();
    Do("click " + Row("Jump"));
    Step();
    EXPECT_EQ(Page()->capturing(), "");
    EXPECT_EQ(Shown("Jump", "Keys"), "Space");
    // A key refused for its fixed meaning; the row waits on for another.
    Do("click " + Row("Jump"));
    Step();
    Press("2");
    EXPECT_EQ(Notice(), "2 selects a weapon; pick another key");
    // The refusal does not end the wait, and the timeout below relies on that, as it starts no new
    // one.
    EXPECT_EQ(Page()->capturing(), "Jump");
    EXPECT_EQ(Keys("Jump"), jump);
    // No key in time.
    Step(600, 1.0f / 60.0f);
    EXPECT_EQ(Page()->capturing(), "");
    EXPECT_EQ(Notice(), "No key pressed; nothing changed");
    // The pause key resumes the game, as it always does, and the wait ends with the menu.
    Do("click " + Row("Jump"));
    Step();
    // Escape is not taken as a key for Jump even though the row is waiting for one.
    Press("Escape");
    EXPECT_FALSE(manager->gameIsPaused());
    EXPECT_EQ(fen::Time::timeScale(), 1.0f);
    EXPECT_EQ(Page()->capturing(), "");
    EXPECT_EQ(Keys("Jump"), jump);
    // The file is new for each test, so a stored entry could only come from one of the presses
    // above.
    EXPECT_FALSE(fen::Prefs::HasKey(PlayerKeys::StoredKey));
}

TEST_F(KeyBindingsTest, ANewPauseKeyTakesEffectAfterItIsLetGoAndResetBringsBackTheDesignersKeys) {
    const std::vector<int> pause = Keys("Pause");
    // Turns pages until the row is active, so the test does not depend on where Pause stands in
    // the registry.
    while (!Find(Row("Pause"))->activeSelf()) {
        Do(std::string("click ") + kPage + "NextPage");
        Step();
    }
    Do("click " + Row("Pause"));
    Step();
    // P becomes the pause key on release. If that same press also counted as the pause action, the
    // game would resume here, which the next check rules out.
    Press("P");
    EXPECT_TRUE(manager->gameIsPaused()) << "binding the key is not pressing it";
    EXPECT_EQ(Keys("Pause"), Codes({"P", "Gamepad Start"}));
    Do(std::string("click ") + kPage + "Reset");
    Step();
    EXPECT_EQ(Keys("Pause"), pause);
    EXPECT_EQ(Notice(), "Every action has its default keys");
    // Reset removes the stored entry; it does not store the default keys in its place.
    EXPECT_FALSE(fen::Prefs::HasKey(PlayerKeys::StoredKey));
    Press("Escape");
    EXPECT_FALSE(manager->gameIsPaused());
}

// Every page of the menu read on phones held sideways, 6 inches across, from 16:9 to 20:9:
// texts at least 14 dp, every control at least 48 dp each way, all on the screen, and no
// two controls over each other.
TEST_F(KeyBindingsTest, EveryPageOfTheMenuIsLegibleAndTouchableOnAPhone) {
    const char* tabs[] = {"GameplayTab", "AudioTab", "ControlsTab"};
    for (glm::vec2 screen : {glm::vec2(1920, 1080), glm::vec2(2400, 1080), glm::vec2(1600, 720)}) {
        // The diagonal in pixels over 6 inches gives the density, and a dp is 1/160 inch. At
        // 1920x1080 that is about 2203 / 6 = 367 dpi and 0.436 dp per pixel, so a text needs about
        // 32 pixels and a control about 110.
        const float dpi = std::hypot(screen.x, screen.y) / 6.0f;
        const float dp = 160.0f / dpi;
        input->state().SetScreenSize(screen);
        for (const char* tab : tabs) {
            const std::string where =
                std::string(tab) + " at " + std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y));
            Do(std::string("click /PauseMenu/Box/") + tab);
            // The frame lets the new tab and screen size reach the layout before anything is
            // measured.
            Step();
            fen::UiSystem* ui = engine->GetSystem<fen::UiSystem>();
            int texts = 0;
            for (const fen::UiVisual& v : ui->Visuals())
                if (v.kind == fen::EUiVisualKind::Text && !v.text.empty()) {
                    ++texts;
                    EXPECT_GE(v.fontSizePixels * dp, 14.0f) << where << ": \"" << v.text << "\"";
                }
            // Keeps the loop above from passing on a page that shows hardly any text.
            EXPECT_GT(texts, 10) << where;
            std::vector<fen::UiRect> controls;
            for (const fen::UiElement& e : ui->elements()) {
                // An element whose handler sits on another object, as a label inside a button
                // does, is skipped, so a control is measured by its own rectangle and is not
                // reported as lying over itself.
                if (!e.handler || e.handler->gameObject().path() != e.object->path())
                    continue;
                const fen::UiRect r = e.placement->screenBounds;
                EXPECT_GE(r.width() * dp, 48.0f) << where << ": " << e.object->path();
                EXPECT_GE(r.height() * dp, 48.0f) << where << ": " << e.object->path();
                EXPECT_TRUE(r.min.x >= 0 && r.min.y >= 0 && r.max.x <= screen.x && r.max.y <= screen.y)
                    << where << ": " << e.object->path();
                // Compared only with the controls collected so far, which covers each pair once.
                // The comparisons are strict, so controls that merely touch, such as spans 0 to
                // 100 and 100 to 200, do not count as overlapping.
                for (const fen::UiRect& o : controls)
                    EXPECT_FALSE(r.min.x < o.max.x && o.min.x < r.max.x && r.min.y < o.max.y && o.min.y < r.max.y)
                        << where << ": " << e.object->path() << " lies over another control";
                controls.push_back(r);
            }
            EXPECT_GT(controls.size(), 8u) << where;
        }
    }
}

} // namespace
} // namespace Korvane::test
