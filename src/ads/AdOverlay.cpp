/*
 * Draws test banners, a full-screen test ad and short text notices on a canvas of its own, and
 * keeps held input from the game while an ad is up. Ensure installs two parts: an engine system
 * that filters input at the start of a frame, and a persistent object carrying the overlay
 * component. Build creates every widget once, hidden. After that OnFrame reads the state of the ad
 * services each frame and shows, hides or rewrites the widgets to match, while button presses go
 * back to the ad service as Click or Close. The overlay itself never decides whether an ad is
 * showing.
 */
#include "ads/AdOverlay.h"

#include <cmath>
#include <string>

#include <SDL.h>

#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputState.h"
#include "platform/services/BannerView.h"
#include "platform/services/FullScreenAd.h"
#include "platform/services/MobileAds.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using fen::GameObject;

namespace {

// Before the input is sampled: when a full-screen ad comes up, whatever the player holds
// is let go (a finger on the fire button among it), and while it is up keys, sticks and
// mouse motion do not reach the game behind it. The pointer is free, and mouse buttons and
// touches pressed meanwhile go on to the ad's own buttons: the ad covers the screen, so
// none of them lands on the game's controls, and a finger let go each frame could never
// tap the close button.
class AdInputGate : public fen::EngineSystem {
public:
    void OnFrameBegin() override {
        const bool showing = fen::FullScreenAd::IsShowing();
        const bool comingUp = showing && !m_Showing;
        // Stored before the early returns, so the end of an ad is noted too and the next one again
        // counts as coming up.
        m_Showing = showing;
        if (!showing)
            return;
        fen::InputState* input = fen::Input::state();
        if (input == nullptr)
            return;
        if (comingUp)
            input->ReleaseAll();
        else
            input->ReleaseAllButPointers();
        input->BlockKeys();
        input->cursorLockState(fen::ECursorLockMode::None);
        input->cursorVisible(true);
    }

private:
    bool m_Showing = false;
};

GameObject* MakeRect(fen::Engine& engine, const std::string& name, fen::Transform* parent, glm::vec2 anchorMin,
                     glm::vec2 anchorMax, glm::vec2 size, glm::vec2 position = glm::vec2(0.0f)) {
    GameObject* o = engine.CreateObject(name, parent);
    auto* rect = o->AddComponent<fen::RectTransform>();
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    // The pivot follows the anchors. With both at (1, 1) it is (1, 1), so the close button's
    // offset of (-56, -56) is measured from the parent's top right corner to its own. With anchors
    // (0, 0) and (1, 1) and a size of zero, the rectangle fills its parent.
    rect->pivot = (anchorMin + anchorMax) * 0.5f;
    rect->sizeDelta = size;
    rect->anchoredPosition = position;
    return o;
}

fen::Text* AddText(GameObject& o, const std::string& text, float size, fen::Color color) {
    auto* t = o.AddComponent<fen::Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->alignment = fen::ETextAnchor::MiddleCenter;
    return t;
}

glm::vec2 AnchorOf(fen::mobileads::EAdPosition position) {
    using P = fen::mobileads::EAdPosition;
    switch (position) {
    case P::Top: return {0.5f, 1.0f};
    case P::Bottom: return {0.5f, 0.0f};
    case P::TopLeft: return {0.0f, 1.0f};
    case P::TopRight: return {1.0f, 1.0f};
    case P::BottomLeft: return {0.0f, 0.0f};
    case P::BottomRight: return {1.0f, 0.0f};
    // Center leaves the switch and shares the final return with any value outside the enum.
    case P::Center: break;
    }
    return {0.5f, 0.5f};
}

} // namespace

// Can be called repeatedly. The input gate is added only if the engine lacks it, and an overlay
// already present among the root objects is returned instead of a second one being made.
AdOverlay& AdOverlay::Ensure(fen::Engine& engine) {
    if (!engine.GetSystem<AdInputGate>())
        engine.AddSystem<AdInputGate>();
    for (GameObject* root : engine.RootObjects())
        if (AdOverlay* overlay = root->GetComponent<AdOverlay>())
            return *overlay;
    GameObject* root = engine.CreateObject("Ad Overlay");
    // Keeps the overlay across scene loads, so the widgets and the handles to them remain usable.
    engine.DontDestroyOnLoad(root);
    // The ad holds the game behind it; the overlay, its close button among it, goes on.
    root->runWhileHeld(true);
    return *root->AddComponent<AdOverlay>();
}

void AdOverlay::OnCreate() { Build(); }

// Creates the widget tree under this object. The m_Built flag makes a second call do nothing,
// which would otherwise add another canvas and a duplicate of each widget.
void AdOverlay::Build() {
    if (m_Built)
        return;
    m_Built = true;
    fen::Engine& engine = this->engine();
    GameObject& root = gameObject();
    if (!root.GetComponent<fen::RectTransform>())
        root.AddComponent<fen::RectTransform>();
    auto* canvas = root.AddComponent<fen::Canvas>();
    canvas->sortOrder = kSortOrder;
    canvas->scaleMode = fen::EScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {1280.0f, 720.0f};
    canvas->matchWidthOrHeight = 0.5f;

    // Slot 0 is for the standard banner and slot 1 for the large one, the same indices SyncBanners
    // uses. Position and size here are placeholders that it overwrites before a slot is shown.
    for (int i = 0; i < 2; ++i) {
        GameObject* banner = MakeRect(engine, i == 0 ? "Banner" : "Big banner", &root.transform(), {0.5f, 0.0f},
                                      {0.5f, 0.0f}, {320.0f, 50.0f});
        banner->AddComponent<fen::Image>()->color = fen::Color{0.93f, 0.93f, 0.88f, 1.0f};
        GameObject* label = MakeRect(engine, "Label", &banner->transform(), {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f});
        AddText(*label, "Test banner", 16.0f, fen::Color{0.2f, 0.2f, 0.2f, 1.0f});
        banner->SetActive(false);
        m_Banners[i] = banner;
    }

    // The ad covers the screen and takes every press, so nothing below can be touched.
    GameObject* ad = MakeRect(engine, "Ad", &root.transform(), {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f});
    ad->AddComponent<fen::Image>()->color = fen::Color{0.08f, 0.09f, 0.12f, 1.0f};
    // The whole ad surface acts as one button, so a press on it counts as a click on the ad.
    ad->AddComponent<fen::Button>()->onClick.AddListener([] { fen::FullScreenAd::Click(); });
    GameObject* title =
        MakeRect(engine, "Title", &ad->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {900.0f, 120.0f}, {0.0f, 60.0f});
    AddText(*title, "Test Ad", 64.0f, fen::Color::white);
    GameObject* info =
        MakeRect(engine, "Info", &ad->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {900.0f, 80.0f}, {0.0f, -50.0f});
    m_Info = AddText(*info, "", 24.0f, fen::Color{0.8f, 0.8f, 0.85f, 1.0f});
    GameObject* close =
        MakeRect(engine, "Close", &ad->transform(), {1.0f, 1.0f}, {1.0f, 1.0f}, {72.0f, 72.0f}, {-56.0f, -56.0f});
    close->AddComponent<fen::Image>()->color = fen::Color{0.95f, 0.95f, 0.95f, 1.0f};
    close->AddComponent<fen::Button>()->onClick.AddListener([] { fen::FullScreenAd::Close(); });
    GameObject* cross = MakeRect(engine, "Label", &close->transform(), {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f});
    AddText(*cross, "X", 40.0f, fen::Color::black);
    // Hidden until the ad's view reports that the close button may be seen; OnFrame then turns it
    // on.
    close->SetActive(false);
    ad->SetActive(false);
    m_Ad = ad;
    m_Close = close;

    GameObject* notice =
        MakeRect(engine, "Notice", &root.transform(), {0.5f, 0.0f}, {0.5f, 0.0f}, {720.0f, 64.0f}, {0.0f, 90.0f});
    auto* backing = notice->AddComponent<fen::Image>();
    backing->color = fen::Color{0.0f, 0.0f, 0.0f, 0.75f};
    // Only shown, never in the way of a press.
    backing->raycastTarget = false;
    GameObject* noticeLine = MakeRect(engine, "Label", &notice->transform(), {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f});
    m_NoticeText = AddText(*noticeLine, "", 30.0f, fen::Color{1.0f, 0.9f, 0.55f, 1.0f});
    notice->SetActive(false);
    m_Notice = notice;
}

// A new notice replaces the current one and restarts its time. The seconds must be above zero,
// because OnFrame hides a notice only when a positive time runs out.
void AdOverlay::Notice(std::string text, float seconds) {
    if (fen::Text* line = m_NoticeText.Get())
        line->text = std::move(text);
    if (GameObject* notice = m_Notice.Get())
        notice->SetActive(true);
    m_NoticeLeft = seconds;
}

// Hiding a notice leaves its old text on the label, so the active flag is checked as well and a
// hidden notice reads as an empty string.
std::string AdOverlay::notice() const {
    const GameObject* notice = m_Notice.Get();
    const fen::Text* line = m_NoticeText.Get();
    return notice && notice->activeSelf() && line ? line->text : std::string();
}

// The window flag, banners and notice are handled first because they apply with or without an ad.
// The rest returns early when no ad is showing.
void AdOverlay::OnFrame() {
    // The window loop starts SDL's video; headless runs never do.
    fen::FullScreenAd::SetHasWindow(SDL_WasInit(SDL_INIT_VIDEO) != 0);
    SyncBanners();
    if (m_NoticeLeft > 0.0f) {
        // Real time, so a notice also goes away while the game is paused.
        m_NoticeLeft -= fen::Time::unscaledDeltaTime();
        if (m_NoticeLeft <= 0.0f)
            if (GameObject* notice = m_Notice.Get())
                notice->SetActive(false);
    }
    const fen::FullScreenAdView view = fen::FullScreenAd::Current();
    GameObject* ad = m_Ad.Get();
    if (ad == nullptr)
        return;
    // The state is compared first, so SetActive is called only on a change and not on every frame.
    if (ad->activeSelf() != view.showing)
        ad->SetActive(view.showing);
    if (!view.showing)
        return;
    if (GameObject* close = m_Close.Get(); close && close->activeSelf() != view.closeButtonVisible)
        close->SetActive(view.closeButtonVisible);
    if (fen::Text* info = m_Info.Get()) {
        // Rounds up so the countdown reaches 0 only when the full time has passed. With a duration
        // of 5 and 1.2 elapsed, 3.8 becomes "reward in 4 s"; at 5 elapsed the line says the reward
        // is earned. Ads of other kinds show just the network and unit.
        const int left = static_cast<int>(std::ceil(view.duration - view.elapsed));
        std::string line = view.network + "  " + view.unitId;
        if (view.kind == fen::EAdKind::Rewarded)
            line += left > 0 ? "  -  reward in " + std::to_string(left) + " s" : "  -  reward earned";
        info->text = line;
    }
}

void AdOverlay::SyncBanners() {
    // Two slots: the standard banner and the large one, told apart by size.
    struct Shown {
        bool on = false;
        fen::mobileads::AdSize size;
        fen::mobileads::EAdPosition position = fen::mobileads::EAdPosition::Bottom;
    };
    // Starts empty on each call, so a banner that was hidden or removed since the last frame
    // switches its slot off without further bookkeeping.
    Shown shown[2];
    fen::mobileads::MobileAds::ForEachBanner([&shown](const fen::mobileads::BannerView& b) {
        if (b.isLoaded() && b.isVisible())
            shown[b.size().height > 50 ? 1 : 0] = {true, b.size(), b.position()};
    });
    for (int i = 0; i < 2; ++i) {
        GameObject* slot = m_Banners[i].Get();
        if (slot == nullptr)
            continue;
        const bool on = shown[i].on;
        if (slot->activeSelf() != on)
            slot->SetActive(on);
        if (!on)
            continue;
        auto* rect = slot->GetComponent<fen::RectTransform>();
        const glm::vec2 anchor = AnchorOf(shown[i].position);
        // Using one point for anchors and pivot sets the banner flush against its edge. For
        // Bottom, (0.5, 0) places the middle of the banner's lower edge on the middle of the
        // screen's lower edge.
        rect->anchorMin = rect->anchorMax = rect->pivot = anchor;
        rect->sizeDelta = {static_cast<float>(shown[i].size.width), static_cast<float>(shown[i].size.height)};
    }
}

void AdOverlay::Reflect(fen::TypeBuilder<AdOverlay>& t) { (void)t; }
