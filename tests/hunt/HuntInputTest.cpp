#include "GameFixture.h"

#include "hunt/MainController.h"
#include "hunt/gameplayUiManager.h"
#include "kit/input/InputSettings.h"
#include "kit/input/KVNInputManager.h"
#include "kit/damage/PlayerCharacter.h"
#include "kit/weapons/WeaponBase.h"
#include "kit/weapons/WeaponsManager.h"
#include "kit/player/FirstPersonController.h"
#include "platform/core/Reflect.h"
#include "platform/input/Input.h"
#include "platform/math/Math.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TouchControls.h"

#include <cmath>

namespace hunt::test {
namespace {

// The hunt as a player drives it: console input commands reach the player's controller and
// gun only through the input registry and its manager.
class HuntInputTest : public GameFixture {
protected:
    HuntInputTest() { Korvane::InputSettings::Unload(); }
    ~HuntInputTest() override { Korvane::InputSettings::Unload(); }

    void StartHunt() {
        gameUiManager::currentSelectGun = -1; // the shotgun in hand
        ASSERT_TRUE(engine->scenes().LoadNow("fenlow"));
        Seconds(0.2f);
        ASSERT_NE(Gun(), nullptr);
        ASSERT_NE(Manager(), nullptr);
        // The gun in hand is raised into view before it can fire.
        auto* character = Player()->GetComponent<Korvane::PlayerCharacter>();
        for (int i = 0; i < 200 && character->weaponsManager()->bespoken(); ++i)
            Step(1);
    }
    fen::GameObject* Player() {
        MainController* c = MainController::instance.Get();
        return c ? c->mainCharacter.Get() : nullptr;
    }
    // The weapon in the player's hands.
    Korvane::WeaponBase* Gun() {
        auto* character = Player() ? Player()->GetComponent<Korvane::PlayerCharacter>() : nullptr;
        Korvane::WeaponsManager* weapons = character ? character->weaponsManager() : nullptr;
        return weapons ? weapons->weapon() : nullptr;
    }
    Korvane::FirstPersonController* Controller() {
        return Player() ? Player()->GetComponent<Korvane::FirstPersonController>() : nullptr;
    }
    Korvane::KVNInputManager* Manager() {
        return Player() ? Player()->GetComponent<Korvane::KVNInputManager>() : nullptr;
    }
    // Screen pixels of a touch control's centre and pixels per dp.
    glm::vec2 TouchAt(const std::string& control) {
        auto* tc = engine->FindObjectOfType<fen::TouchControls>(true);
        const float dp = tc->GetComponent<fen::Canvas>()->pixelScale();
        for (const fen::TouchControlDef& d : tc->tracker().controls())
            if (d.name == control)
                return d.rect.anchorMin * fen::Input::state()->screenSize() + d.rect.anchoredPosition * dp;
        ADD_FAILURE() << "no touch control " << control;
        return {};
    }
    float PixelsPerDp() {
        return engine->FindObjectOfType<fen::TouchControls>(true)->GetComponent<fen::Canvas>()->pixelScale();
    }
};

TEST_F(HuntInputTest, MousePadAndTouchPublishTheSameLookAndTurnTheView) {
    StartHunt();
    const glm::vec2 look = TouchAt("Look") + glm::vec2(400.0f, 360.0f);
    // One unit of look each: 10 pixels of mouse, a full stick for one frame, 10 dp of drag.
    struct Case {
        const char* device;
        std::vector<std::string> before, during, after;
    };
    const float dragPixels = 10.0f * PixelsPerDp();
    const std::string from = std::to_string(look.x) + " " + std::to_string(look.y);
    const std::string to = std::to_string(look.x + dragPixels) + " " + std::to_string(look.y - dragPixels);
    const std::vector<Case> cases = {
        {"mouse", {}, {"mouse move 10 -10"}, {}},
        {"gamepad",
         {},
         {"axis Gamepad Right X 1", "axis Gamepad Right Y -1"},
         {"axis Gamepad Right X 0", "axis Gamepad Right Y 0"}},
        {"touch", {"touch down 1 " + from}, {"touch move 1 " + to}, {"touch up 1 " + to}},
    };
    for (const Case& c : cases) {
        for (const std::string& line : c.before)
            Do(line);
        Step();
        const glm::vec2 look = Controller()->lookRotation();
        for (const std::string& line : c.during)
            Do(line);
        Step();
        EXPECT_NEAR(Manager()->lookHorizontal(), 1.0f, 1e-4f) << c.device;
        EXPECT_NEAR(Manager()->lookVertical(), -1.0f, 1e-4f) << c.device;
        // A unit of look is a degree: right turns the body, down lowers the camera.
        EXPECT_NEAR(Controller()->lookRotation().x - look.x, 1.0f, 1e-3f) << c.device;
        EXPECT_NEAR(Controller()->lookRotation().y - look.y, -1.0f, 1e-3f) << c.device;
        EXPECT_NEAR(Player()->transform().eulerAngles().y, fen::Math::Repeat(Controller()->lookRotation().x, 360.0f),
                    1e-2f)
            << c.device;
        for (const std::string& line : c.after)
            Do(line);
        Step(2);
    }
}

TEST_F(HuntInputTest, MousePadAndTouchFireThroughTheRegistry) {
    StartHunt();
    const glm::vec2 fire = TouchAt("Fire");
    const std::string at = std::to_string(fire.x) + " " + std::to_string(fire.y);
    const std::vector<std::pair<std::string, std::string>> presses = {
        {"mouse down 0", "mouse up 0"},
        {"axis Gamepad Right Trigger 1", "axis Gamepad Right Trigger 0"},
        {"touch down 2 " + at, "touch up 2 " + at},
    };
    int shots = Gun()->shotsFired();
    for (const auto& [press, release] : presses) {
        Do(press);
        Step(3);
        EXPECT_EQ(Gun()->shotsFired(), ++shots) << press << ": one shot per press, however long it is held";
        Seconds(1.0f);
        EXPECT_EQ(Gun()->shotsFired(), shots) << press << ": a pump-action fires once per pull";
        Do(release);
        Step(2);
    }
    // A player's own fire key is heard at once.
    Do("bind Fire F");
    Do("key down F");
    Step();
    EXPECT_EQ(Gun()->shotsFired(), ++shots);
}

// The stand-in for the movement controller: binds Jump when it starts and never unbinds.
class JumpCounter : public fen::Component {
public:
    int jumps = 0;
    void Jump() { ++jumps; }
    void OnStart() override {
        Korvane::InputSettings::BindAction("Jump", Korvane::EActionEvent::Down,
                                           Korvane::Events::ActionHandler::Of(this, &JumpCounter::Jump));
    }
};

TEST_F(HuntInputTest, AfterASecondLoadOnlyTheLiveControllersCallbackRuns) {
    fen::Types::Register<JumpCounter>("JumpCounter");
    StartHunt();
    fen::Handle<JumpCounter> first(Player()->AddComponent<JumpCounter>());
    Step();
    StartHunt();
    JumpCounter* second = Player()->AddComponent<JumpCounter>();
    Step();
    EXPECT_EQ(first.Get(), nullptr);
    log.Clear();
    Do("key down Space");
    Step();
    EXPECT_EQ(second->jumps, 1);
    EXPECT_EQ(log.Count(fen::ELogLevel::Error), 0);
    // The live player's movement controller (through its manager) and the live counter.
    EXPECT_EQ(Korvane::InputSettings::FindAction("Jump")->actionEvents.downHandler.size(), 2u);
    // The first manager's own cursor callbacks went with it.
    EXPECT_EQ(Korvane::InputSettings::FindAction("Unblock Cursor")->actionEvents.downHandler.size(), 1u);
}

TEST_F(HuntInputTest, ThePauseActionShowsTheHuntsPausePanelAndItsResumeButtonResumes) {
    StartHunt();
    gameplayUiManager* hud = gameplayUiManager::instance.Get();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(fen::Input::cursorLockState(), fen::ECursorLockMode::Locked);
    Do("key down Escape");
    Step();
    Do("key up Escape");
    EXPECT_TRUE(Manager()->gameIsPaused());
    EXPECT_EQ(fen::Time::timeScale(), 0.0f);
    EXPECT_TRUE(Game()["panels"]["PausePanel"]);
    EXPECT_EQ(fen::Input::cursorLockState(), fen::ECursorLockMode::None);
    // The panel's resume button runs the time again; the manager follows.
    hud->pausePanel_Off();
    Step(2);
    EXPECT_FALSE(Manager()->gameIsPaused());
    EXPECT_EQ(fen::Time::timeScale(), 1.0f);
    EXPECT_EQ(fen::Input::cursorLockState(), fen::ECursorLockMode::Locked);
    // The pad's Start pauses and resumes; resuming hides the panel.
    for (bool paused : {true, false}) {
        Do("button down Gamepad Start");
        Step();
        Do("button up Gamepad Start");
        Step();
        EXPECT_EQ(Manager()->gameIsPaused(), paused);
        EXPECT_EQ(Game()["panels"]["PausePanel"], paused);
    }
}

} // namespace
} // namespace hunt::test
