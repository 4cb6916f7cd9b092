/*
 * Turns the shown canvases into a flat list of elements, which hit tests, console clicks and
 * drawing all read. A hook on input sampling starts the frame's work: Refresh sorts and places the
 * canvases, the event system handles presses, then the touch controls track their fingers.
 * Canvases and touch controls register themselves and are held by handle, so a destroyed one is
 * skipped. Refresh rebuilds the list from nothing, so element pointers taken earlier must not be
 * used after it. Visuals refreshes again before it lists what to draw.
 */
#include "platform/ui/UiSystem.h"

#include "platform/core/Engine.h"
#include "platform/core/Report.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/StandaloneInputModule.h"
#include "platform/ui/Text.h"
#include "platform/ui/TouchControls.h"

#include <algorithm>

namespace fen {
namespace {
// The UI system built last; each one remembers its predecessor in m_Previous and puts it back when
// destroyed.
UiSystem* s_Current = nullptr;

// Both commands look up the current UI system when they run and capture nothing, so they hold no
// pointer to the system that registered them.
void RegisterClickCommand() {
    Console::Register("click", "click PATH: press a UI control by its object path, as a person would",
                      [](const std::vector<std::string>& args) {
                          if (args.size() != 1)
                              return CommandResult::Fail("usage: click PATH");
                          UiSystem* ui = UiSystem::Current();
                          if (!ui)
                              return CommandResult::Fail("no UI system");
                          return ui->Click(args[0]);
                      });
    Console::Register("where", "where PATH: the centre of a shown UI element, where a click lands (pixels, y up)",
                      [](const std::vector<std::string>& args) {
                          if (args.size() != 1)
                              return CommandResult::Fail("usage: where PATH");
                          UiSystem* ui = UiSystem::Current();
                          if (!ui)
                              return CommandResult::Fail("no UI system");
                          Engine* engine = Engine::Current();
                          GameObject* go = engine ? engine->Find(args[0]) : nullptr;
                          if (!go)
                              return CommandResult::Fail("no object at " + args[0]);
                          // The element list dates from the last refresh, so it is rebuilt before
                          // the search to match the scene as it is now.
                          ui->Refresh();
                          const UiElement* element = go->activeInHierarchy() ? ui->FindElement(*go) : nullptr;
                          if (!element)
                              return CommandResult::Fail(args[0] + " is not on a shown canvas");
                          const RectPlacement& p = *element->placement;
                          // The mean of the corners is the centre even for a turned rectangle:
                          // (10,20), (10,60), (110,60) and (110,20) give (60,40). Click aims at
                          // the same point.
                          const glm::vec2 at = (p.corners[0] + p.corners[1] + p.corners[2] + p.corners[3]) * 0.25f;
                          return CommandResult::Ok(std::to_string(at.x) + " " + std::to_string(at.y));
                      });
}

// Overlay canvases lie above camera canvases; then by sort order; ties keep scene order.
bool DrawsBefore(const Canvas* a, const Canvas* b) {
    const int la = a->renderMode == ERenderMode::ScreenSpaceOverlay ? 1 : 0;
    const int lb = b->renderMode == ERenderMode::ScreenSpaceOverlay ? 1 : 0;
    if (la != lb)
        return la < lb;
    // Must stay a strict comparison, since upper_bound relies on equal canvases not sorting before
    // each other.
    return a->sortOrder < b->sortOrder;
}

// The search starts at the parent, so the canvas does not count itself. Refresh uses this to skip
// nested canvases, whose objects are already reached by walking the outer one.
bool HasCanvasAbove(const Canvas& c) {
    for (const Transform* t = c.transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>())
            return true;
    return false;
}

} // namespace

UiSystem::UiSystem(Engine& engine) : m_Engine(engine), m_Previous(s_Current) {
    s_Current = this;
    // The input system has to exist before the sample hook is added, because the hook is what runs
    // InputPhase.
    if (!InputSystem::Current())
        engine.AddSystem<InputSystem>();
    m_Input = InputSystem::Current();
    if (m_Input)
        m_HookId = m_Input->state().AddSampleHook([this] { InputPhase(); });
    RegisterClickCommand();
    // Reads whichever UI system runs when the report is built.
    Report::SetSection("ui", [] {
        const UiSystem* ui = UiSystem::Current();
        if (!ui)
            return nlohmann::json();
        nlohmann::json j;
        j["clicks"] = ui->m_Clicks;
        int shown = 0;
        for (const Handle<Canvas>& h : ui->m_Canvases)
            if (Canvas* c = h.Get())
                shown += c->IsShown() ? 1 : 0;
        j["shownCanvases"] = shown;
        if (ui->m_Input) {
            j["cursorLocked"] = ui->m_Input->state().cursorLockState() == ECursorLockMode::Locked;
            j["cursorVisible"] = ui->m_Input->state().cursorVisible();
        }
        return j;
    });
}

UiSystem::~UiSystem() {
    // The input system may already be gone when the engine drops its systems.
    if (m_Input && InputSystem::Current() == m_Input)
        m_Input->state().RemoveSampleHook(m_HookId);
    if (s_Current == this)
        s_Current = m_Previous;
}

UiSystem* UiSystem::Current() { return s_Current; }

UiSystem* UiSystem::Ensure(Engine& engine) {
    // Asks this engine and not Current(), which may belong to another engine.
    if (UiSystem* ui = engine.GetSystem<UiSystem>())
        return ui;
    if (!engine.GetSystem<InputSystem>())
        engine.AddSystem<InputSystem>();
    return engine.AddSystem<UiSystem>();
}

void UiSystem::Register(Canvas& canvas) {
    // Registering twice is harmless. A second entry would make Refresh walk the canvas twice and
    // list its elements double.
    for (const Handle<Canvas>& h : m_Canvases)
        if (h.Get() == &canvas)
            return;
    m_Canvases.emplace_back(&canvas);
}

void UiSystem::Unregister(Canvas& canvas) {
    // Handles whose canvas no longer exists are dropped in the same pass.
    std::erase_if(m_Canvases, [&](const Handle<Canvas>& h) { return h.id() == canvas.id() || !h.Get(); });
}

void UiSystem::Register(TouchControls& controls) {
    for (const Handle<TouchControls>& h : m_TouchControls)
        if (h.Get() == &controls)
            return;
    m_TouchControls.emplace_back(&controls);
}

void UiSystem::Unregister(TouchControls& controls) {
    std::erase_if(m_TouchControls, [&](const Handle<TouchControls>& h) { return h.id() == controls.id() || !h.Get(); });
}

glm::vec2 UiSystem::screenSize() const { return m_Input ? m_Input->state().screenSize() : glm::vec2(1280.0f, 720.0f); }

// Clears the lists first, so a canvas hidden since the last call leaves no elements behind.
void UiSystem::Refresh() {
    m_Elements.clear();
    m_Sorted.clear();
    m_Relaid = 0;
    for (const Handle<Canvas>& h : m_Canvases) {
        Canvas* c = h.Get();
        if (!c || !c->IsShown() || HasCanvasAbove(*c))
            continue;
        // Insertion keeps scene order among equals and allocates nothing.
        auto at = std::upper_bound(m_Sorted.begin(), m_Sorted.end(), c, DrawsBefore);
        // upper_bound lands after equals: with orders 0 and 50 in place, another 0 goes between
        // them.
        m_Sorted.insert(at, c);
    }
    const glm::vec2 screen = screenSize();
    const float dpi = m_Input ? m_Input->state().screenDpi() : 96.0f;
    for (Canvas* c : m_Sorted) {
        const float scale = ComputeScaleFactor(c->scaling(), screen, dpi);
        // A root placed again carries a new version, so everything below follows.
        if (m_FullRelayout || scale != c->m_PixelScale || screen != c->m_RootScreen) {
            c->m_PixelScale = scale;
            c->m_RootScreen = screen;
            c->m_Root = PlaceCanvasRoot(screen, scale);
        }
        // Walk lists children, so the canvas's own object is not an element, and a control placed
        // on it handles no presses for what lies below.
        Walk(c->transform(), c->m_Root, c, nullptr);
    }
}

// Depth first, parent before children, which gives drawing order: children lie over their parent
// and later siblings over earlier ones. The parent must be placed first because the child's
// rectangle is computed from it.
void UiSystem::Walk(const Transform& parent, const RectPlacement& parentPlacement, Canvas* canvas,
                    Selectable* handler) {
    for (Transform* child : parent.children()) {
        GameObject& go = child->gameObject();
        // Skips the whole branch, so descendants of an inactive object are not laid out or listed
        // either.
        if (!go.activeSelf() || go.destroying())
            continue;
        UiElement e;
        e.object = &go;
        e.canvas = canvas;
        e.rect = go.GetComponent<RectTransform>();
        // Points into the canvas or a RectTransform and not into m_Elements, so it survives the
        // vector growing during the walk.
        e.placement = &parentPlacement;
        if (e.rect) {
            if (e.rect->UpdatePlacement(parentPlacement))
                ++m_Relaid;
            e.placement = &e.rect->placement();
        }
        Selectable* own = nullptr;
        if (e.rect) {
            const RectTransform::Parts parts = e.rect->parts();
            e.image = parts.image;
            e.text = parts.text;
            own = parts.selectable;
        } else {
            e.image = go.GetComponent<Image>();
            e.text = go.GetComponent<Text>();
            own = go.GetComponent<Selectable>();
        }
        // A label inside a button thus carries the button as its handler, and a press on the text
        // reaches the button. A control of its own takes over for itself and its children.
        e.handler = own ? own : handler;
        if (own) {
            // Without a target graphic the control tints its own image. This happens during the
            // walk, so the tint is set before Visuals asks for the draw colour.
            Image* g = own->targetGraphic.Get();
            if (!g)
                g = e.image;
            if (g)
                g->tint = own->currentTint();
        }
        // An inherited handler does not make an element a target. A plain image can be one without
        // any handler; it then blocks what lies beneath it.
        e.raycastTarget = (own && own->enabled()) || (e.image && e.image->enabled() && e.image->raycastTarget) ||
                          (e.text && e.text->enabled() && e.text->raycastTarget);
        m_Elements.push_back(e);
        Walk(*child, *e.placement, canvas, e.handler);
    }
}

// An object's image goes before its text, so the text is drawn on top. Sprite, text and font are
// string views, so the list is for this frame's drawing and not for keeping.
const std::vector<UiVisual>& UiSystem::Visuals() {
    Refresh();
    m_Visuals.clear();
    for (const UiElement& e : m_Elements) {
        if (e.image && e.image->enabled()) {
            UiVisual v;
            v.kind = EUiVisualKind::Image;
            v.canvas = e.canvas;
            v.screenRect = e.placement->screenBounds;
            v.corners = e.placement->corners;
            v.color = e.image->drawColor();
            v.sprite = e.image->sprite;
            v.fill = e.image->fillMethod;
            v.fillAmount = e.image->fillAmount;
            v.fillReverse = e.image->fillReverse;
            m_Visuals.push_back(v);
        }
        if (e.text && e.text->enabled() && !e.text->text.empty()) {
            UiVisual v;
            v.kind = EUiVisualKind::Text;
            v.canvas = e.canvas;
            v.screenRect = e.placement->screenBounds;
            v.corners = e.placement->corners;
            v.color = e.text->color;
            v.text = e.text->text;
            v.font = e.text->font;
            // Font sizes are in canvas units: size 16 at a pixel scale of 2 is drawn 32 pixels
            // high.
            v.fontSizePixels = e.text->fontSize * e.canvas->pixelScale();
            v.alignment = e.text->alignment;
            v.wrap = e.text->wrap;
            m_Visuals.push_back(v);
        }
    }
    return m_Visuals;
}

const UiElement* UiSystem::HitTest(glm::vec2 screen) const {
    // Backwards through drawing order, so the first match is the one on top.
    for (auto it = m_Elements.rbegin(); it != m_Elements.rend(); ++it)
        if (it->raycastTarget && it->placement->Contains(screen))
            return &*it;
    return nullptr;
}

// Finds objects listed by the last refresh; one that was hidden then gives null.
const UiElement* UiSystem::FindElement(const GameObject& object) const {
    for (const UiElement& e : m_Elements)
        if (e.object == &object)
            return &e;
    return nullptr;
}

EventSystem* UiSystem::eventSystem() {
    if (EventSystem* es = m_EventSystem.Get())
        if (!es->gameObject().destroying())
            return es;
    EventSystem* es = m_Engine.FindObjectOfType<EventSystem>();
    // One is created when a canvas is shown. With nothing but registered touch controls the result
    // may be null, which InputPhase and Track both accept.
    if (!es && !m_Sorted.empty()) {
        GameObject* go = m_Engine.CreateObject("EventSystem");
        es = go->AddComponent<EventSystem>();
        go->AddComponent<StandaloneInputModule>();
    }
    m_EventSystem = Handle<EventSystem>(es);
    return es;
}

void UiSystem::InputPhase() {
    // Layout comes first so that presses meet this frame's rectangles. The event system goes
    // before the touch controls, because Track asks it which fingers the UI has taken.
    Refresh();
    EventSystem* es = m_Sorted.empty() && m_TouchControls.empty() ? nullptr : eventSystem();
    InputState& input = m_Input->state();
    if (es)
        es->Process(*this, input);
    // Indexed, so the loop stays valid if a Track call leads to another registration and the
    // vector grows.
    for (size_t i = 0; i < m_TouchControls.size(); ++i)
        if (TouchControls* tc = m_TouchControls[i].Get())
            tc->Track(input, es);
}

// Makes the next eventSystem() call search again instead of returning the old scene's object.
void UiSystem::OnSceneUnloading() { m_EventSystem.Reset(); }

void UiSystem::NoteClick(const Selectable& control) {
    // Bounded, so a long autoplay run cannot grow it without end.
    if (m_Clicks.size() >= 200)
        m_Clicks.erase(m_Clicks.begin());
    m_Clicks.push_back(control.gameObject().path());
}

} // namespace fen
