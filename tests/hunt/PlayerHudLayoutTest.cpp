// The player's HUD in the hunt, on screens from a 16:9 desktop window to 20:9 phones: it
// keeps clear of the hunt's own top bar and of the touch controls, stays on the screen,
// takes no presses and its texts read at 14 dp or more.
#include "GameFixture.h"

#include "platform/core/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/TouchControls.h"
#include "platform/ui/UiSystem.h"

#include <string>
#include <vector>

namespace hunt::test {
namespace {

class PlayerHudLayoutTest : public GameFixture {};

// What a failure message calls the element, and its bounds in screen pixels.
struct Box {
    std::string what;
    fen::UiRect rect;
};

// The comparisons are strict, so boxes that just touch do not overlap: with a ending at x = 100
// and b beginning there, 100 < 100 is false.
bool Overlap(const fen::UiRect& a, const fen::UiRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// rfind may match at position 0 alone, so this is a prefix test. The roots passed in end with a
// slash, which keeps out the root object itself and any sibling whose name merely begins the same
// way.
bool Under(const fen::GameObject& go, const std::string& root) { return go.path().rfind(root, 0) == 0; }

TEST_F(PlayerHudLayoutTest, ClearOfTheHuntsBarAndTheTouchControlsAndLegibleFrom16by9To20by9) {
    struct Screen {
        float width, height, dpi;
    };
    const Screen screens[] = {{1280, 720, 96},   {1920, 1080, 400}, {2160, 1080, 400},
                              {2400, 1080, 400}, {1600, 720, 270},  {3200, 1440, 520}};
    for (const Screen& s : screens) {
        SCOPED_TRACE(std::to_string(static_cast<int>(s.width)) + "x" + std::to_string(static_cast<int>(s.height)));
        Fresh();
        fen::InputSystem::Current()->state().SetScreenSize({s.width, s.height});
        fen::InputSystem::Current()->state().screenDpi(s.dpi);
        ASSERT_TRUE(engine->scenes().LoadNow("fenlow"));
        Step(3);
        fen::UiSystem* ui = fen::UiSystem::Current();
        ui->Refresh();
        const float pixelsPerDp = s.dpi / fen::kDpPerInch;

        std::vector<Box> hud, others;
        for (const fen::UiElement& e : ui->elements()) {
            // A fully transparent image or an empty text covers nothing the player can see, so
            // neither takes part in the checks below.
            const bool drawn = (e.image && e.image->enabled() && e.image->drawColor().a > 0.0f) ||
                               (e.text && e.text->enabled() && !e.text->text.empty());
            if (!drawn)
                continue;
            if (Under(*e.object, "/PlayerHUD/")) {
                hud.push_back({e.object->path(), e.placement->screenBounds});
                EXPECT_FALSE(e.raycastTarget) << e.object->path() << " would take presses from the controls below";
                if (e.text && !e.text->text.empty()) {
                    // The font size times the canvas scale is the size in pixels, and dividing by
                    // pixelsPerDp gives dp: size 20 at scale 1.5 is 30 px, which at 2 pixels per
                    // dp makes 15 dp and passes.
                    EXPECT_GE(e.text->fontSize * e.canvas->pixelScale() / pixelsPerDp, 14.0f) << e.object->path();
                }
            } else if (Under(*e.object, "/HUD/TopBar/")) {
                others.push_back({e.object->path(), e.placement->screenBounds});
            }
        }
        // Without this floor a renamed HUD root would leave the list empty, and the loops below
        // would pass having compared nothing.
        ASSERT_GE(hud.size(), 10u) << "the crosshair, the health and the weapon blocks are drawn";
        ASSERT_FALSE(others.empty());
        fen::TouchControls* touch = engine->FindObjectOfType<fen::TouchControls>(true);
        ASSERT_NE(touch, nullptr);
        // The touch controls come from their definitions, not from the element list, so their
        // rectangles are placed here on a root of the same screen size and density before they can
        // be compared in pixels.
        const fen::RectPlacement root = fen::PlaceCanvasRoot({s.width, s.height}, pixelsPerDp);
        for (const fen::TouchControlDef& def : touch->tracker().controls())
            // The look area is the free screen itself: dragging over the HUD turns the view.
            if (def.kind != fen::ETouchControlKind::Drag)
                others.push_back({"touch " + def.name, fen::PlaceRect(root, def.rect, {}).screenBounds});

        for (const Box& h : hud) {
            EXPECT_GE(h.rect.min.x, 0.0f) << h.what;
            EXPECT_GE(h.rect.min.y, 0.0f) << h.what;
            EXPECT_LE(h.rect.max.x, s.width) << h.what;
            EXPECT_LE(h.rect.max.y, s.height) << h.what;
            for (const Box& o : others)
                EXPECT_FALSE(Overlap(h.rect, o.rect)) << h.what << " overlaps " << o.what;
        }
    }
}

} // namespace
} // namespace hunt::test
