/*
 * Drives the shipped pause menu with console commands, simulated presses and direct slider writes,
 * then checks what arrives in GameSettings, the master mixer, the stored preferences and the time
 * scale. The fixture loads the menu template; Player() hands it to an input manager, which leaves
 * the menu hidden, and PressPause() opens or closes it. Step() runs between simulated input and
 * the check of its result, while a value written to a slider shows in the settings at once.
 * Table-driven tests repeat one scenario per row, so a row's starting state is what the row before
 * it left behind.
 */
#include "kit/input/InputFixture.h"

#include "kit/input/KVNInputManager.h"
#include "kit/menu/DropdownElement.h"
#include "kit/menu/KitMenuTypes.h"
#include "kit/menu/MenuElements.h"
#include "kit/utils/GameSettings.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Prefs.h"
#include "platform/core/Scenes.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/math/Math.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"
#include "support/TempContentRoot.h"

#include <cmath>
#include <functional>

namespace Korvane::test {
namespace {

// Both prefixes end in a slash so that a row path such as "ShowHudRow/ShowHud" can be appended
// directly.
constexpr const char* kGameplay = "/PauseMenu/Box/Gameplay/";
constexpr const char* kAudio = "/PauseMenu/Box/Audio/";

// Degrees in (-180, 180].
float Signed(float degrees) { return fen::Math::DeltaAngle(0.0f, degrees); }

// The shipped pause menu on a player of the shipped input registry, on a phone-shaped screen.
class MenuElementsTest : public InputFixture {
protected:
    // A constructor cannot use the ASSERT macros, which return from the function. A failed load is
    // therefore recorded with EXPECT and leaves menuTemplate empty, and the test body still runs.
    MenuElementsTest() {
        fen::RegisterUiTypes();
        RegisterKitMenuTypes();
        fen::UiSystem::Ensure(*engine);
        input->state().SetScreenSize({2400.0f, 1080.0f});
        auto t = fen::Template::Load("PauseMenu");
        EXPECT_TRUE(t) << (t ? "" : t.error());
        if (t)
            menuTemplate.asset = *t;
    }
    // A player whose input manager has the given menu template; one frame run.
    KVNInputManager* Player(const fen::TemplateRef& menu) {
        // The object is inactive while the component is added, so the template is already set when
        // the input manager wakes on activation. Added to an active object, the manager could look
        // for its menu before menuElements was assigned.
        fen::GameObject* go = Create("Player");
        go->SetActive(false);
        auto* m = go->AddComponent<KVNInputManager>();
        m->m_UITemplates.menuElements = menu;
        go->SetActive(true);
        Step(10);
        return m;
    }
    KVNInputManager* Player() { return Player(menuTemplate); }
    // The argument true includes inactive objects. The menu is inactive whenever the game is not
    // paused, so without it this would find nothing before the first pause or after a resume.
    MenuElements* Menu() { return engine->FindObjectOfType<MenuElements>(true); }
    // A missing object is recorded as a failure with its path. An object that lacks the component
    // comes back as a plain null, with no message.
    template <class T> T* At(const std::string& path) {
        fen::GameObject* go = Find(path);
        EXPECT_NE(go, nullptr) << path;
        return go ? go->GetComponent<T>() : nullptr;
    }
    // A whole key press, down and up with a step after each, so that the next call is seen as a
    // new press. The same call pauses a running game and resumes a paused one.
    void PressPause() {
        Do("key down Escape");
        Step();
        Do("key up Escape");
        Step();
    }
    float Mixer(const char* parameter) {
        // The starting value lies far from the volumes used in these tests (-60 to 4), so a
        // parameter that could not be read will not pass for a correct one.
        float v = 12345.0f;
        EXPECT_TRUE(GameSettings::MasterMixer()->GetFloat(parameter, v)) << parameter;
        return v;
    }
    fen::TemplateRef menuTemplate;
};

TEST_F(MenuElementsTest, PauseShowsTheMenuWithTheGameplayPanelAndResumeHidesIt) {
    KVNInputManager* m = Player();
    ASSERT_NE(Menu(), nullptr);
    EXPECT_EQ(Menu()->input(), m);
    // The menu exists as soon as the player does, but stays hidden until the first pause.
    EXPECT_FALSE(Menu()->gameObject().activeSelf());
    EXPECT_EQ(fen::Input::cursorLockState(), fen::ECursorLockMode::Locked);
    PressPause();
    EXPECT_TRUE(m->gameIsPaused());
    EXPECT_EQ(fen::Time::timeScale(), 0.0f);
    EXPECT_TRUE(Menu()->gameObject().activeInHierarchy());
    EXPECT_TRUE(Find("/PauseMenu/Box/Gameplay")->activeSelf());
    EXPECT_FALSE(Find("/PauseMenu/Box/Audio")->activeSelf());
    EXPECT_EQ(fen::Input::cursorLockState(), fen::ECursorLockMode::None);
    EXPECT_TRUE(fen::Input::cursorVisible());
    // The tabs switch the panels.
    Do("click /PauseMenu/Box/AudioTab");
    Step();
    EXPECT_FALSE(Find("/PauseMenu/Box/Gameplay")->activeSelf());
    EXPECT_TRUE(Find("/PauseMenu/Box/Audio")->activeSelf());
    Do("click /PauseMenu/Box/GameplayTab");
    Step();
    EXPECT_TRUE(Find("/PauseMenu/Box/Gameplay")->activeSelf());

    // Resuming from the button has to undo what the pause did: time runs at 1 again, the menu is
    // hidden and the cursor is locked.
    Do("click /PauseMenu/Box/Resume");
    Step(2);
    EXPECT_FALSE(m->gameIsPaused());
    EXPECT_EQ(fen::Time::timeScale(), 1.0f);
    EXPECT_FALSE(Menu()->gameObject().activeSelf());
    EXPECT_TRUE(m->cursorIsBlocked);
    EXPECT_EQ(fen::Input::cursorLockState(), fen::ECursorLockMode::Locked);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(MenuElementsTest, TheFirstPanelSettingHidesTheOther) {
    // No player is needed here, because the menu picks its first panel itself. The copy is
    // switched off before firstPanel changes and on again afterwards, so that activation works
    // with Audio.
    fen::GameObject* copy = engine->Instantiate(*menuTemplate.get());
    copy->SetActive(false);
    copy->GetComponent<MenuElements>()->firstPanel = EFirstPanel::Audio;
    copy->SetActive(true);
    Step();
    EXPECT_FALSE(Find("/PauseMenu/Box/Gameplay")->activeSelf());
    EXPECT_TRUE(Find("/PauseMenu/Box/Audio")->activeSelf());
}

TEST_F(MenuElementsTest, SlidersWriteTheirPreferenceAndVolumesReachTheMixer) {
    Player();
    PressPause();
    // The setting is a function, not a value, because it has to be read after the slider was
    // written. A null mixerParameter marks a setting that has no mixer counterpart.
    struct Case {
        const char* path;
        float value;
        std::function<float()> setting;
        const char* mixerParameter;
    };
    const Case cases[] = {
        {"Gameplay/LookSensitivityRow/LookSensitivity", 2.5f, [] { return GameSettings::LookSensitivity(); }, nullptr},
        {"Audio/MasterRow/Master", -12.0f, [] { return GameSettings::MasterVolume(); }, "MasterVolume"},
        {"Audio/MusicRow/Music", -30.0f, [] { return GameSettings::MusicVolume(); }, "MusicVolume"},
        {"Audio/EffectsRow/Effects", -6.5f, [] { return GameSettings::SFXVolume(); }, "SFXVolume"},
        {"Audio/VoiceRow/Voice", -60.0f, [] { return GameSettings::VoiceVolume(); }, "VoiceVolume"},
        // The slider's range holds the value: past the ends it writes the end.
        {"Audio/MusicRow/Music", -200.0f, [] { return GameSettings::MusicVolume(); }, "MusicVolume"},
        {"Gameplay/LookSensitivityRow/LookSensitivity", 0.0f, [] { return GameSettings::LookSensitivity(); }, nullptr},
    };
    // Matched to cases by index, so both arrays must keep the same order and length. Only the last
    // two entries differ from the value written: -200 is held at the slider's lower end of -60,
    // and 0 at 0.2. Both rows follow an earlier write of another value to the same slider (-30 and
    // 2.5), so reaching the end is a real change.
    const float expected[] = {2.5f, -12.0f, -30.0f, -6.5f, -60.0f, -60.0f, 0.2f};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        fen::Slider* slider = At<fen::Slider>(std::string("/PauseMenu/Box/") + c.path);
        ASSERT_NE(slider, nullptr);
        // Setting the value directly needs no visible control. The audio sliders are written here
        // while their panel is still hidden behind Gameplay.
        slider->value(c.value);
        EXPECT_FLOAT_EQ(c.setting(), expected[i]) << c.path << " " << c.value;
        if (c.mixerParameter) {
            EXPECT_FLOAT_EQ(Mixer(c.mixerParameter), expected[i]) << c.path << " " << c.value;
        }
    }
    // A press at three quarters of the music slider's track, as a finger would.
    Do("click /PauseMenu/Box/AudioTab");
    Step();
    fen::Slider* music = At<fen::Slider>(std::string(kAudio) + "MusicRow/Music");
    // The slider's rectangle is the press target; its value runs along the whole width.
    const fen::UiRect r = music->rectTransform()->placement().screenBounds;
    // The track runs from -60 to 0, so three quarters of the way is -60 + 0.75 * 60 = -15. The
    // wider tolerance of 0.5 below allows for the handle and pixel positions. The slider stood at
    // -60 from the table, so the press has to move it.
    input->state().SetMousePosition({r.min.x + 0.75f * r.width(), r.center().y});
    input->state().SetMouseButton(0, true);
    Step();
    input->state().SetMouseButton(0, false);
    Step();
    EXPECT_NEAR(GameSettings::MusicVolume(), -15.0f, 0.5f);
    // Compared with the setting rather than with -15: wherever the press landed, both must hold
    // the same number.
    EXPECT_NEAR(Mixer("MusicVolume"), GameSettings::MusicVolume(), 1e-6f);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(MenuElementsTest, TogglesWriteTheirPreferenceAndTheLookFollows) {
    KVNInputManager* m = Player();
    struct Case {
        const char* row;
        std::function<bool()> setting;
    };
    const Case cases[] = {
        {"ShowHudRow/ShowHud", [] { return GameSettings::ShowHud(); }},
        {"InvertXRow/InvertX", [] { return GameSettings::InvertLookX(); }},
        {"InvertYRow/InvertY", [] { return GameSettings::InvertLookY(); }},
    };
    PressPause();
    for (const Case& c : cases) {
        const std::string path = std::string(kGameplay) + c.row;
        // The starting value is read rather than assumed, so the check does not depend on the
        // shipped defaults. The second click restores it for the steps after the loop.
        const bool before = c.setting();
        Do("click " + path);
        Step();
        EXPECT_EQ(c.setting(), !before) << c.row;
        EXPECT_EQ(At<fen::Toggle>(path)->isOn(), !before) << c.row;
        Do("click " + path);
        Step();
        EXPECT_EQ(c.setting(), before) << c.row;
    }
    // Inverted vertical look at sensitivity 2 reaches the published look value on resume.
    Do("click " + std::string(kGameplay) + "InvertYRow/InvertY");
    // The loop left InvertY as it found it, so the single click above turns it on. An axis of 0.5
    // times a sensitivity of 2 gives 1, and the inversion makes it -1.
    At<fen::Slider>(std::string(kGameplay) + "LookSensitivityRow/LookSensitivity")->value(2.0f);
    Do("click /PauseMenu/Box/Resume");
    Step();
    Do("axis \"Gamepad Right Y\" 0.5");
    Step();
    EXPECT_FLOAT_EQ(m->lookVertical(), -1.0f);
}

TEST_F(MenuElementsTest, ControlsShowTheStoredPreferencesEachTimeTheMenuOpens) {
    Player();
    PressPause();
    At<fen::Slider>(std::string(kGameplay) + "LookSensitivityRow/LookSensitivity")->value(3.0f);
    // Closes the menu, so the changes below happen while its controls are hidden and cannot follow
    // them.
    PressPause();
    // Changed elsewhere while the menu was hidden.
    GameSettings::ShowHud(false);
    GameSettings::InvertLookX(true);
    GameSettings::SFXVolume(-20.0f);
    // The mixer is set to 4 although the stored volume is -20. If refreshing the slider on opening
    // ran the same path as a user's change, the mixer would be set to -20 and the check at the end
    // would fail.
    GameSettings::MasterMixer()->SetFloat("SFXVolume", 4.0f);
    PressPause();
    EXPECT_FLOAT_EQ(At<fen::Slider>(std::string(kGameplay) + "LookSensitivityRow/LookSensitivity")->value(), 3.0f);
    EXPECT_FALSE(At<fen::Toggle>(std::string(kGameplay) + "ShowHudRow/ShowHud")->isOn());
    EXPECT_TRUE(At<fen::Toggle>(std::string(kGameplay) + "InvertXRow/InvertX")->isOn());
    EXPECT_FALSE(At<fen::Toggle>(std::string(kGameplay) + "InvertYRow/InvertY")->isOn());
    EXPECT_FLOAT_EQ(At<fen::Slider>(std::string(kAudio) + "EffectsRow/Effects")->value(), -20.0f);
    // Showing the stored values writes nothing back.
    EXPECT_FLOAT_EQ(Mixer("SFXVolume"), 4.0f);
    EXPECT_FALSE(GameSettings::ShowHud());
}

TEST_F(MenuElementsTest, DropdownsListTheirMembersAndWriteTheChoice) {
    Player();
    PressPause();
    // The names must stand in enum order, because the position of a name is compared with the
    // integer value of the setting.
    struct Case {
        const char* row;
        std::vector<std::string> names;
        std::function<int()> setting;
    };
    const Case cases[] = {
        {"DamageIndicationRow/DamageIndication",
         {"OnlyCharacters", "ForAll", "OFF"},
         [] { return static_cast<int>(GameSettings::DamageIndication()); }},
        {"DifficultyRow/Difficulty",
         {"Easy", "Normal", "Hard", "Delta", "Extreme"},
         [] { return static_cast<int>(GameSettings::DifficultyLevel()); }},
    };
    for (const Case& c : cases) {
        const std::string path = std::string(kGameplay) + c.row;
        DropdownElement* d = At<DropdownElement>(path);
        ASSERT_NE(d, nullptr);
        // The caption starts at the stored value (ForAll and Normal in the shipped settings).
        EXPECT_EQ(d->text()->text, c.names[1]) << c.row;
        fen::GameObject* list = Find(path + "/List");
        std::vector<std::string> listed;
        // Only active children count as entries. An inactive child of the list is not something
        // the player can choose, so it is left out of the comparison.
        for (fen::Transform* item : list->transform().children())
            if (item->gameObject().activeSelf())
                listed.push_back(item->gameObject().name());
        EXPECT_EQ(listed, c.names) << c.row;
        // The arrow (drawn pointing down) is turned over while the list is open.
        ASSERT_NE(d->arrow.Get(), nullptr) << c.row;
        // The angle is made signed before its size is taken, so a tiny turn the other way stays
        // small: 359.99 becomes -0.01 and then 0.01, not nearly 360. Half a turn reads as 180 in
        // either direction.
        auto arrowTurn = [&] { return std::fabs(Signed(d->arrow.Get()->transform().localEulerAngles().z)); };
        EXPECT_NEAR(arrowTurn(), 0.0f, 0.01f) << c.row << ": down while closed";
        // Every member in turn, then back to the first: each choice closes the list.
        for (size_t pass = 0; pass <= c.names.size(); ++pass) {
            // With three names the passes choose 0, 1, 2 and 0 again. The wrap covers going from
            // the last entry back to the first and leaves the setting at 0.
            const size_t i = pass % c.names.size();
            // The command's own result is checked, so a click that finds no target is reported
            // here with the row's name and not only through the checks that follow.
            EXPECT_TRUE(fen::Console::Run("click " + path).ok) << c.row;
            Step();
            EXPECT_TRUE(list->activeSelf()) << c.row;
            EXPECT_NEAR(arrowTurn(), 180.0f, 0.01f) << c.row << ": up while open";
            EXPECT_TRUE(fen::Console::Run("click " + path + "/List/" + c.names[i]).ok) << c.names[i];
            Step();
            EXPECT_EQ(c.setting(), static_cast<int>(i)) << c.names[i];
            EXPECT_EQ(d->text()->text, c.names[i]);
            EXPECT_FALSE(list->activeSelf()) << c.names[i];
            EXPECT_NEAR(arrowTurn(), 0.0f, 0.01f) << c.names[i];
        }
    }
    // A list left open when the game resumes is closed at the next pause, its arrow down.
    Do("click " + std::string(kGameplay) + "DifficultyRow/Difficulty");
    Step();
    // The first press resumes with the list still open, and the second pauses again. The list and
    // arrow are therefore checked on a menu that has been hidden and shown once.
    PressPause();
    PressPause();
    EXPECT_FALSE(Find(std::string(kGameplay) + "DifficultyRow/Difficulty/List")->activeSelf());
    EXPECT_NEAR(At<fen::RectTransform>(std::string(kGameplay) + "DifficultyRow/Difficulty/Arrow")
                    ->transform()
                    .localEulerAngles()
                    .z,
                0.0f, 0.01f);
    // Choosing "Hard" gives difficulty 2.
    const std::string difficulty = std::string(kGameplay) + "DifficultyRow/Difficulty";
    // The loop ended on the first entry, Easy, so picking Hard is a real change from 0 to 2.
    Do("click " + difficulty);
    Step();
    Do("click " + difficulty + "/List/Hard");
    Step();
    EXPECT_EQ(GameSettings::DifficultyLevel(), EDifficultyLevel::Hard);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(MenuElementsTest, EveryChoiceIsStoredWhenTheMenuClosesAndComesBackNextRun) {
    Player();
    PressPause();
    // Choosing and checking are kept apart, so that the whole table can be chosen first and
    // checked only after the settings have been loaded again.
    struct Case {
        const char* what;
        std::function<void()> choose;
        std::function<bool()> chosen;
    };
    // The returned function captures the path and value by copy, because it runs long after this
    // call and its arguments are gone.
    auto slider = [this](const std::string& path, float v) {
        return [this, path, v] { At<fen::Slider>("/PauseMenu/Box/" + path)->value(v); };
    };
    // The rows clicked this way are all on the Gameplay panel, which is the one shown when the
    // menu opens. The audio rows use the slider helper, so no tab has to be switched.
    auto click = [this](const std::string& path) {
        return [this, path] {
            Do("click /PauseMenu/Box/" + path);
            Step();
        };
    };
    const Case cases[] = {
        {"look sensitivity 2.5", slider("Gameplay/LookSensitivityRow/LookSensitivity", 2.5f),
         [] { return GameSettings::LookSensitivity() == 2.5f; }},
        {"show HUD off", click("Gameplay/ShowHudRow/ShowHud"), [] { return !GameSettings::ShowHud(); }},
        {"invert X on", click("Gameplay/InvertXRow/InvertX"), [] { return GameSettings::InvertLookX(); }},
        {"invert Y on", click("Gameplay/InvertYRow/InvertY"), [] { return GameSettings::InvertLookY(); }},
        {"master -10", slider("Audio/MasterRow/Master", -10.0f), [] { return GameSettings::MasterVolume() == -10.0f; }},
        {"music -20", slider("Audio/MusicRow/Music", -20.0f), [] { return GameSettings::MusicVolume() == -20.0f; }},
        {"effects -30", slider("Audio/EffectsRow/Effects", -30.0f), [] { return GameSettings::SFXVolume() == -30.0f; }},
        {"voice -40", slider("Audio/VoiceRow/Voice", -40.0f), [] { return GameSettings::VoiceVolume() == -40.0f; }},
    };
    // The drop-down stores its choice at once; the sliders and toggles when the menu closes.
    const std::string difficulty = std::string(kGameplay) + "DifficultyRow/Difficulty";
    Do("click " + difficulty);
    Step();
    Do("click " + difficulty + "/List/Extreme");
    Step();
    // Extreme is the fifth member, so it is stored as 4. The fallback of -1 is no member's value,
    // which tells a missing entry from a stored one.
    EXPECT_EQ(fen::Prefs::GetInt("GameSettings.difficultyLevel", -1), 4);
    for (const Case& c : cases)
        c.choose();
    // The voice slider already stands at -40 and InvertY is on, yet the stored entries still hold
    // 0. The fallbacks of 99 and -1 show that the entries exist and were not merely absent.
    EXPECT_EQ(fen::Prefs::GetFloat("GameSettings.voiceVolume", 99.0f), 0.0f);
    EXPECT_EQ(fen::Prefs::GetInt("GameSettings.invertLookY", -1), 0);
    PressPause();
    EXPECT_EQ(fen::Prefs::GetFloat("GameSettings.voiceVolume", 99.0f), -40.0f);
    // A new run: the settings are loaded again from the asset and the stored settings.
    GameSettings::Unload();
    for (const Case& c : cases)
        EXPECT_TRUE(c.chosen()) << c.what;
    EXPECT_EQ(GameSettings::DifficultyLevel(), EDifficultyLevel::Extreme);
    // Damage indication was never touched in this test, so it must keep its shipped value and not
    // be disturbed by storing the others.
    EXPECT_EQ(GameSettings::DamageIndication(), EDamageIndication::ForAll);
    // The stored volumes reach the mixer when the next player starts.
    GameSettings::MasterMixer()->SetFloat("VoiceVolume", 0.0f);
    engine->Destroy(Find("/Player"));
    Step();
    Player();
    EXPECT_FLOAT_EQ(Mixer("VoiceVolume"), -40.0f);
}

TEST_F(MenuElementsTest, QuitEndsTheRun) {
    Player();
    PressPause();
    EXPECT_FALSE(engine->quitRequested());
    Do("click /PauseMenu/Box/Quit");
    // Quitting only raises a request that the engine exposes, so the test can go on and read it.
    Step();
    EXPECT_TRUE(engine->quitRequested());
}

TEST_F(MenuElementsTest, RestartWithoutItsSceneIsReportedAndChangesNothing) {
    KVNInputManager* m = Player();
    PressPause();
    // Set up only once the menu is open. Nothing is written under it, so the scene that the button
    // asks for cannot be found.
    fen::test::TempContentRoot root("restart-missing");
    // The comparison below is with the full list of errors, so earlier messages must not count.
    log.Clear();
    Do("click /PauseMenu/Box/Restart");
    Step(3);
    EXPECT_EQ(
        log.Texts(fen::ELogLevel::Error),
        std::vector<std::string>{"Restart scene \"Scene\" is not in the content; nothing restarted in: PauseMenu"});
    // A restart that fails must not resume by halves: time stays at 0, the game stays paused, and
    // the menu and player remain.
    EXPECT_EQ(fen::Time::timeScale(), 0.0f);
    EXPECT_TRUE(m->gameIsPaused());
    EXPECT_TRUE(Menu()->gameObject().activeSelf());
    EXPECT_NE(Find("/Player"), nullptr);
}

TEST_F(MenuElementsTest, RestartLoadsItsSceneWithTimeRunning) {
    Player();
    PressPause();
    fen::test::TempContentRoot root("restart");
    // The file name without its extension is the scene's name. Its single object is named Range,
    // so finding it proves that this scene was loaded, and the missing player proves that the old
    // objects were replaced.
    root.Write("scenes/Scene.json", R"({"objects": [{"name": "Range"}]})");
    Do("click /PauseMenu/Box/Restart");
    Step();
    EXPECT_EQ(engine->scenes().activeScene(), "Scene");
    // Pausing had set the time scale to 0. A restart that left it there would open the new scene
    // frozen.
    EXPECT_EQ(fen::Time::timeScale(), 1.0f);
    EXPECT_NE(Find("/Range"), nullptr);
    EXPECT_EQ(Find("/Player"), nullptr);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(MenuElementsTest, TheMenuComesFromTheSceneOrTheTemplateAndIsMissedOnce) {
    // The fields describe the setup first and the expected outcome after it. brokenTemplate
    // matters only when withTemplate is set.
    struct Case {
        const char* name;
        int menusInScene;
        bool withTemplate;
        bool brokenTemplate;
        bool menuUsed;
        int missingWarnings;
        int setupErrors;
    };
    const Case cases[] = {
        {"template only", 0, true, false, true, 0, 0},
        {"one in the scene", 1, false, false, true, 0, 0},
        {"two in the scene keep the first", 2, true, false, true, 0, 0},
        {"none chosen", 0, false, false, false, 1, 0},
        {"template without a menu", 0, true, true, false, 1, 1},
    };
    fen::TemplateRef broken;
    // A valid template holding nothing but a name. It can be instantiated but carries no
    // MenuElements, so its row expects both the setup error and the missing-menu warning.
    broken.asset = fen::Template::FromJson("Broken", nlohmann::json::parse(R"({"name": "Broken"})"));
    for (const Case& c : cases) {
        // The rows share one engine, so what the previous row left must go first. Hidden menus are
        // included, since a leftover one would be taken for a menu placed in the scene. The step
        // lets the destruction finish before new objects are made.
        for (MenuElements* menu : engine->FindObjectsOfType<MenuElements>(true))
            engine->Destroy(&menu->gameObject());
        if (fen::GameObject* player = Find("/Player"))
            engine->Destroy(player);
        Step();
        // The menus are placed before the player is created, because its input manager looks for
        // one as it starts.
        std::vector<fen::Handle<fen::GameObject>> placed;
        for (int i = 0; i < c.menusInScene; ++i)
            placed.emplace_back(engine->Instantiate(*menuTemplate.get()));
        log.Clear();
        KVNInputManager* m = Player(c.withTemplate ? (c.brokenTemplate ? broken : menuTemplate) : fen::TemplateRef{});
        EXPECT_EQ(static_cast<bool>(m->companions().menuSetActive), c.menuUsed) << c.name;
        EXPECT_EQ(log.Count(fen::ELogLevel::Warning, "Input manager has no pause menu"), c.missingWarnings) << c.name;
        EXPECT_EQ(log.Count(fen::ELogLevel::Error, "Error: UI Template is not setup."), c.setupErrors) << c.name;
        // One menu at most may remain. With two in the scene and a template as well, the second
        // menu is gone and the template has added none.
        EXPECT_EQ(engine->FindObjectsOfType<MenuElements>(true).size(), c.menuUsed ? 1u : 0u) << c.name;
        if (c.menusInScene > 0) {
            EXPECT_EQ(Menu() ? &Menu()->gameObject() : nullptr, placed.front().Get()) << c.name;
        }
        // Pausing twice works with or without it and reports nothing more.
        PressPause();
        // The cursor is released on pausing even when there is no menu to show.
        EXPECT_EQ(fen::Input::cursorLockState(), fen::ECursorLockMode::None) << c.name;
        PressPause();
        // The same count as before the two presses: the warning belongs to the player's start and
        // is not repeated for each pause. The next check counts errors of any text, so an
        // unexpected one fails the row too.
        EXPECT_EQ(log.Count(fen::ELogLevel::Warning, "Input manager has no pause menu"), c.missingWarnings) << c.name;
        EXPECT_EQ(log.Count(fen::ELogLevel::Error), c.setupErrors) << c.name;
    }
}

} // namespace
} // namespace Korvane::test
