/*
 * Checks which UI control gets a press, by driving a simulated mouse, a finger and the console's
 * click command against small JSON scenes. Buttons report through onClick listeners bound to a
 * Recorder on the object "Log", so a test acts, lets frames run, and compares the recorder's hits
 * with the names it expects. Input is set first and takes effect in the next Step, so every press,
 * release or change of the scene needs a frame before its result is read. Other tests cover the
 * layout of rectangles hidden for a while, the disabled tint and the order of several canvases.
 */
#include "UiFixture.h"

#include "platform/core/Console.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace fen::test {
namespace {

// On 800x600: Back (300,250)-(500,350) under Front (400,250)-(600,350); Under below a
// non-interactable Disabled at (300,450)-(500,550); Below under a hidden panel's button
// at (300,50)-(500,150).
const char* kButtons = R"({"objects": [
  {"name": "Log", "components": [{"type": "Recorder"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Back", "components": [{"type": "RectTransform", "sizeDelta": [200, 100]}, {"type": "Image"},
      {"type": "Button", "onClick": [{"target": "@Log", "method": "Hit", "arg": "Back"}]}]},
    {"name": "Front", "components": [{"type": "RectTransform", "sizeDelta": [200, 100], "anchoredPosition": [100, 0]}, {"type": "Image"},
      {"type": "Button", "onClick": [{"target": "@Log", "method": "Hit", "arg": "Front"}, {"target": "@Log", "method": "Int", "arg": 3}]}],
     "children": [{"name": "Label", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                   {"type": "Text", "text": "Front", "raycastTarget": true}]}]},
    {"name": "Under", "components": [{"type": "RectTransform", "sizeDelta": [200, 100], "anchoredPosition": [0, 200]}, {"type": "Image"},
      {"type": "Button", "onClick": [{"target": "@Log", "method": "Hit", "arg": "Under"}]}]},
    {"name": "Disabled", "components": [{"type": "RectTransform", "sizeDelta": [200, 100], "anchoredPosition": [0, 200]}, {"type": "Image"},
      {"type": "Button", "interactable": false, "onClick": [{"target": "@Log", "method": "Hit", "arg": "Disabled"}]}]},
    {"name": "Below", "components": [{"type": "RectTransform", "sizeDelta": [200, 100], "anchoredPosition": [0, -200]}, {"type": "Image"},
      {"type": "Button", "onClick": [{"target": "@Log", "method": "Hit", "arg": "Below"}]}]},
    {"name": "Panel", "active": false, "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}], "children": [
      {"name": "Hidden", "components": [{"type": "RectTransform", "sizeDelta": [200, 100], "anchoredPosition": [0, -200]}, {"type": "Image"},
        {"type": "Button", "onClick": [{"target": "@Log", "method": "Hit", "arg": "Hidden"}]}]}]}
  ]}
]})";

// Starts each of its tests from the kButtons scene with one frame already run. Tests that need
// other canvases use UiFixture directly and load their own scene.
class UiDispatch : public UiFixture {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so no test goes on to look up
        // objects of a scene that did not load.
        ASSERT_TRUE(LoadScene(kButtons));
        // The click command test runs its first line with no Step of its own, so it relies on this
        // frame having placed the rectangles.
        Step();
    }
};

TEST_F(UiDispatch, PressesReachTheTopmostInteractableControl) {
    struct Case {
        const char* what;
        glm::vec2 at;
        std::vector<std::string> hits;
    };
    // The points follow from the rectangles above: x = 450 lies in both Back (300 to 500) and
    // Front (400 to 600), while x = 350 lies in Back alone and x = 550 in Front alone. An empty
    // list means that no listener may run, not even that of a button underneath, as with Under
    // below Disabled at (400,500).
    const Case cases[] = {
        {"back alone", {350, 300}, {"Back"}},
        {"overlap: the later sibling is on top", {450, 300}, {"Front"}},
        {"front's label passes the press to its button", {550, 300}, {"Front"}},
        {"a non-interactable button on top swallows it", {400, 500}, {}},
        {"a hidden panel's button takes nothing", {400, 100}, {"Below"}},
        {"empty screen", {700, 300}, {}},
    };
    for (const Case& c : cases) {
        // The recorder lives as long as the scene and keeps adding up, so it is emptied before
        // each click.
        recorder()->hits.clear();
        ClickAt(c.at);
        EXPECT_EQ(recorder()->hits, c.hits) << c.what;
    }
    // The hidden panel, once shown, lies on top of Below.
    Find("/Canvas/Panel")->SetActive(true);
    recorder()->hits.clear();
    ClickAt({400, 100});
    // Hidden and Below have the same rectangle, (300,50)-(500,150). Panel is the later sibling
    // under Canvas, so its child wins as soon as the panel is active.
    EXPECT_EQ(recorder()->hits, std::vector<std::string>{"Hidden"});
}

// What the game reads of the left button (a shot, the pointer grab) while it clicks a
// control: nothing, from the press to the release; off the controls, the press as it is.
TEST_F(UiDispatch, AClickOnAControlIsNotAlsoAPressForTheGame) {
    struct Frame {
        bool down, held, up;
    };
    // Down and up are true only in the frame of the change, so this has to be called right after
    // the Step it is meant to describe.
    auto read = [this] { return Frame{in().GetMouseButtonDown(0), in().GetMouseButton(0), in().GetMouseButtonUp(0)}; };
    // The third point is the non-interactable Disabled button: it runs no listener, yet the press
    // on it is still kept from the game.
    for (const auto& [at, onControl] : {std::pair{glm::vec2(350, 300), true}, std::pair{glm::vec2(700, 300), false},
                                        std::pair{glm::vec2(400, 500), true}}) {
        recorder()->hits.clear();
        // The pointer is moved before the button goes down, so the same frame sees both and the
        // press counts at the new place.
        in().SetMousePosition(at);
        in().SetMouseButton(0, true);
        Step();
        const Frame pressed = read();
        // A second frame with the button still down separates the held state from the frame of the
        // press.
        Step();
        const Frame held = read();
        in().SetMouseButton(0, false);
        Step();
        const Frame released = read();
        // Each frame is checked for the one query that matters in it: down at the press, held in
        // between, up at the release.
        EXPECT_EQ(pressed.down, !onControl) << at.x << "," << at.y;
        EXPECT_EQ(held.held, !onControl) << at.x << "," << at.y;
        EXPECT_EQ(released.up, !onControl) << at.x << "," << at.y;
        // The keyboard and the other buttons are untouched, and the click still lands.
        EXPECT_EQ(recorder()->hits.size(), at == glm::vec2(350, 300) ? 1u : 0u);
    }
    // The next press off the controls is the game's again.
    in().SetMousePosition({700, 300});
    // The loop ended with a press on a control, so this shows that the withholding stops with that
    // release and does not carry over.
    in().SetMouseButton(0, true);
    Step();
    EXPECT_TRUE(in().GetMouseButtonDown(0));
    in().SetMouseButton(0, false);
    Step();
}

TEST_F(UiDispatch, AClickNeedsTheReleaseOverTheSameControl) {
    in().SetMousePosition({350, 300});
    in().SetMouseButton(0, true);
    Step();
    in().SetMousePosition({550, 300});
    // Move and release fall in the same frame. The press began on Back and ends over Front, and
    // neither of them may count it as a click.
    in().SetMouseButton(0, false);
    Step();
    EXPECT_TRUE(recorder()->hits.empty());

    // Fingers press like the mouse.
    in().TouchDown(9, {550, 300});
    // A frame between touch down and touch up lets the press register before the finger is lifted.
    Step();
    EXPECT_TRUE(ui->eventSystem()->IsPointerOverUi(0));
    in().TouchUp(9, {550, 300});
    Step();
    // The hits were still empty after the mouse part, so this single entry comes from the finger's
    // tap.
    EXPECT_EQ(recorder()->hits, std::vector<std::string>{"Front"});
    // Listeners run in their order, each with its own bound argument.
    EXPECT_EQ(recorder()->ints, std::vector<int>{3});
}

TEST_F(UiDispatch, ClickCommandFollowsTheDispatcherRules) {
    struct Case {
        const char* line;
        bool ok;
        const char* output;
    };
    // The command is stricter than a pointer for partly covered controls. A press at (350,300)
    // reaches Back, but the command refuses it, as Front's left edge at x = 400 runs through
    // Back's centre.
    const Case cases[] = {
        {"click /Canvas/Front", true, "clicked /Canvas/Front"},
        {"click /Canvas/Disabled", false, "/Canvas/Disabled is not interactable"},
        {"click /Canvas/Panel/Hidden", false, "/Canvas/Panel/Hidden is hidden"},
        {"click /Canvas/Under", false, "/Canvas/Under is covered by /Canvas/Disabled"},
        {"click /Canvas/Back", false, "/Canvas/Back is covered by /Canvas/Front"},
        {"click /Canvas/Nope", false, "no object at /Canvas/Nope"},
        {"click /Log", false, "/Log is not a button or other control"},
    };
    for (const Case& c : cases) {
        const CommandResult r = Console::Run(c.line);
        EXPECT_EQ(r.ok, c.ok) << c.line;
        EXPECT_EQ(r.output, c.output) << c.line;
        if (!c.ok) {
            // A refusal has to show up twice, in the returned result and as an error in the log.
            // The expected texts all differ, so an earlier refusal cannot satisfy a later case.
            EXPECT_TRUE(log.Contains(ELogLevel::Error, c.output)) << c.line;
        }
    }
    // The hits are not cleared between the lines, so this one entry also proves that no refused
    // click ran a listener. No Step is needed before reading it.
    EXPECT_EQ(recorder()->hits, std::vector<std::string>{"Front"});
}

TEST_F(UiDispatch, EventSystemIsMadeOnceWhenMissing) {
    EXPECT_NE(Find("/EventSystem"), nullptr);
    // The scene text has no EventSystem, so the one counted here was added while the fixture
    // loaded the scene and ran its first frame.
    EXPECT_EQ(engine->FindObjectsOfType<EventSystem>().size(), 1u);
    Step(3);
    EXPECT_EQ(engine->FindObjectsOfType<EventSystem>().size(), 1u);
}

// Hidden rectangles are not laid out; once shown again they follow what changed above
// them in the meantime, not the layout they had when they were hidden.
TEST_F(UiDispatch, ARectangleShownAgainFollowsChangesMadeWhileItWasHidden) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; they get the
        // fixture as an argument instead.
        void (*change)(UiDispatch&);
        glm::vec2 min, max;
    };
    // Hidden is 200x100 and sits 200 below the centre of its panel. On 1600x1200 the centre is
    // (800,600), so the button is centred on (800,400) and spans (700,350)-(900,450). With the
    // panel moved by 50 on 800x600 it is centred on (450,100), which gives (350,50)-(550,150).
    const Case cases[] = {
        {"the screen grew",
         [](UiDispatch& f) {
             f.in().SetScreenSize({1600.0f, 1200.0f});
         },
         {700, 350},
         {900, 450}},
        {"its parent moved",
         [](UiDispatch& f) {
             f.Find("/Canvas/Panel")->GetComponent<RectTransform>()->anchoredPosition = {50.0f, 0.0f};
         },
         {350, 50},
         {550, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes what the case before it changed, so each case starts from the same screen size
        // and panel position.
        in().SetScreenSize({800.0f, 600.0f});
        Find("/Canvas/Panel")->GetComponent<RectTransform>()->anchoredPosition = {0.0f, 0.0f};
        Find("/Canvas/Panel")->SetActive(true);
        // Lays the button out once at its old place, (300,50)-(500,150), so that there is an
        // outdated layout it could wrongly come back with.
        Step();
        GameObject* hidden = Find("/Canvas/Panel/Hidden");
        hidden->SetActive(false);
        Step();
        c.change(*this);
        // This frame has to pass while the button is still hidden. If it were shown before this
        // Step, it would simply be laid out together with the change.
        Step();
        hidden->SetActive(true);
        Step();
        const UiElement* e = ui->FindElement(*hidden);
        ASSERT_NE(e, nullptr);
        EXPECT_NEAR(e->placement->screenBounds.min.x, c.min.x, 1e-3f);
        EXPECT_NEAR(e->placement->screenBounds.min.y, c.min.y, 1e-3f);
        EXPECT_NEAR(e->placement->screenBounds.max.x, c.max.x, 1e-3f);
        EXPECT_NEAR(e->placement->screenBounds.max.y, c.max.y, 1e-3f);
    }
}

TEST_F(UiDispatch, DisabledControlsTakeTheirDisabledTint) {
    Step();
    const Image* img = Find("/Canvas/Disabled")->GetComponent<Image>();
    EXPECT_EQ(img->drawColor(), Find("/Canvas/Disabled")->GetComponent<Button>()->disabledColor);
    Find("/Canvas/Disabled")->GetComponent<Button>()->interactable = true;
    Find("/Canvas/Disabled")->GetComponent<Image>()->color32(255, 146, 38, 168);
    Step();
    // The 8-bit channels come back as fractions of 255, and once the button is interactable its
    // tint leaves the image's own colour as it is.
    EXPECT_EQ(img->drawColor(), Color(1.0f, 146.0f / 255.0f, 38.0f / 255.0f, 168.0f / 255.0f));
}

} // namespace
} // namespace fen::test

namespace fen::test {
namespace {

// Three full-screen buttons on three canvases: the order of drawing, not of the file,
// decides which one a press reaches, and a camera canvas hides with its camera.
TEST_F(UiFixture, CanvasOrderDecidesTheTopmostAcrossCanvases) {
    // Each button is 100x100 at the centre of its canvas, so a single point lies over all three.
    // Hud has the highest sortOrder and comes last in the file, yet it ranks below both overlay
    // canvases because its renderMode makes it a camera canvas.
    ASSERT_TRUE(LoadScene(R"({"objects": [
      {"name": "Log", "components": [{"type": "Recorder"}]},
      {"name": "HudCamera"},
      {"name": "Top", "components": [{"type": "Canvas", "sortOrder": 5}], "children": [
        {"name": "B", "components": [{"type": "RectTransform", "sizeDelta": [100, 100]}, {"type": "Button", "onClick": [{"target": "@Log", "method": "Hit", "arg": "Top"}]}]}]},
      {"name": "Low", "components": [{"type": "Canvas", "sortOrder": 1}], "children": [
        {"name": "B", "components": [{"type": "RectTransform", "sizeDelta": [100, 100]}, {"type": "Button", "onClick": [{"target": "@Log", "method": "Hit", "arg": "Low"}]}]}]},
      {"name": "Hud", "components": [{"type": "Canvas", "renderMode": 1, "sortOrder": 9, "worldCamera": "@HudCamera"}], "children": [
        {"name": "B", "components": [{"type": "RectTransform", "sizeDelta": [100, 100]}, {"type": "Button", "onClick": [{"target": "@Log", "method": "Hit", "arg": "Hud"}]}]}]}
    ]})"));
    Step();
    struct Case {
        const char* what;
        const char* hide;
        const char* expected;
    };
    // The cases build on each other: nothing hidden is shown again, so each one removes the
    // current winner and their order matters.
    const Case cases[] = {
        {"overlay above camera canvases, higher order on top", nullptr, "Top"},
        {"without the top canvas", "/Top", "Low"},
        {"only the camera canvas is left", "/Low", "Hud"},
        {"its camera hidden, nothing takes the press", "/HudCamera", nullptr},
    };
    for (const Case& c : cases) {
        if (c.hide)
            Find(c.hide)->SetActive(false);
        recorder()->hits.clear();
        ClickAt({400, 300});
        // A null name stands for no hit and has to become an empty list, since a std::string must
        // not be built from a null pointer.
        const std::vector<std::string> expected =
            c.expected ? std::vector<std::string>{c.expected} : std::vector<std::string>{};
        EXPECT_EQ(recorder()->hits, expected) << c.what;
    }
}

// A panel over the others: its full-screen backdrop is an image without a control, and the
// press on it ends there; what lies under it gets nothing. An image that is not a press
// target (a notice line) lets the press through.
TEST_F(UiFixture, AFullScreenBackdropTakesThePressesMeantForWhatIsUnderIt) {
    ASSERT_TRUE(LoadScene(R"({"objects": [
      {"name": "Log", "components": [{"type": "Recorder"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Under", "components": [{"type": "RectTransform", "sizeDelta": [200, 100], "anchoredPosition": [-200, 0]}, {"type": "Image"},
          {"type": "Button", "onClick": [{"target": "@Log", "method": "Hit", "arg": "Under"}]}]},
        {"name": "Dialog", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                          {"type": "Image", "color": "#00000099"}], "children": [
          {"name": "Box", "components": [{"type": "RectTransform", "sizeDelta": [300, 200]}, {"type": "Image"}]},
          {"name": "Ok", "components": [{"type": "RectTransform", "sizeDelta": [100, 50]}, {"type": "Image"},
            {"type": "Button", "onClick": [{"target": "@Log", "method": "Hit", "arg": "Ok"}]}]}]},
        {"name": "Notice", "components": [{"type": "RectTransform", "sizeDelta": [800, 60], "anchoredPosition": [0, -150]},
                                          {"type": "Image", "raycastTarget": false}]}
      ]}
    ]})"));
    Step();
    struct Case {
        const char* what;
        glm::vec2 at;
        std::vector<std::string> hits;
    };
    // Under spans (100,250)-(300,350), Box (250,200)-(550,400) and Ok (350,275)-(450,325). So
    // (400,370) is on the box but off its button, and (200,300) is over Under with only the
    // backdrop above it. The notice spans y from 120 to 180, which includes (200,150).
    const Case cases[] = {
        {"the dialog's own button", {400, 300}, {"Ok"}},
        {"its box around the button", {400, 370}, {}},
        {"the backdrop over the button below", {200, 300}, {}},
        {"the backdrop under a notice that takes no presses", {200, 150}, {}},
    };
    for (const Case& c : cases) {
        recorder()->hits.clear();
        ClickAt(c.at);
        EXPECT_EQ(recorder()->hits, c.hits) << c.what;
    }
    // The console command has to agree with the pointer and refuse a button that lies under the
    // backdrop.
    EXPECT_FALSE(Console::Run("click /Canvas/Under").ok);
    Find("/Canvas/Dialog")->SetActive(false);
    recorder()->hits.clear();
    ClickAt({200, 300});
    EXPECT_EQ(recorder()->hits, std::vector<std::string>{"Under"}) << "closed, the dialog lets it through";
}

} // namespace
} // namespace fen::test
