#pragma once
// The retained UI in the frame loop. Inside the input phase it lays out every shown
// canvas (a rectangle is placed again only when it or its parent changed), routes
// mouse and touch presses through the scene's EventSystem (made when missing) and
// runs the touch controls. The renderer asks it for the frame's visuals.
#include "platform/core/Console.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Handle.h"
#include "platform/math/Color.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/UiEnums.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace fen {

class Canvas;
class Engine;
class EventSystem;
class GameObject;
class Image;
class InputSystem;
class RectTransform;
class Selectable;
class Text;
class TouchControls;
class Transform;

// One object of a shown canvas, in drawing order. Pointers hold for the current step only.
struct UiElement {
    GameObject* object = nullptr;
    Canvas* canvas = nullptr;
    RectTransform* rect = nullptr;
    // Its own placement, or its parent's for an object without a rectangle.
    const RectPlacement* placement = nullptr;
    Image* image = nullptr;
    Text* text = nullptr;
    // The control that takes presses on it: its own, or the nearest one above it.
    Selectable* handler = nullptr;
    bool raycastTarget = false;
};

enum class EUiVisualKind : uint8_t { Image, Text };

// What the renderer draws, bottom to top. Screen pixels from the bottom-left corner, y up.
struct UiVisual {
    EUiVisualKind kind = EUiVisualKind::Image;
    const Canvas* canvas = nullptr;
    UiRect screenRect;
    // Bottom-left, top-left, top-right, bottom-right (differs from screenRect when turned).
    std::array<glm::vec2, 4> corners{};
    Color color = Color::white;
    std::string_view sprite;
    EImageFill fill = EImageFill::None;
    float fillAmount = 1.0f;
    bool fillReverse = false;
    std::string_view text;
    std::string_view font;
    float fontSizePixels = 14.0f;
    ETextAnchor alignment = ETextAnchor::UpperLeft;
    bool wrap = true;
};

class UiSystem : public EngineSystem {
public:
    explicit UiSystem(Engine& engine);
    ~UiSystem() override;

    static UiSystem* Current();
    // The engine's UI system, added (with the input system) when missing.
    static UiSystem* Ensure(Engine& engine);

    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    void Register(TouchControls& controls);
    void Unregister(TouchControls& controls);

    // Lays out the shown canvases and lists their elements.
    void Refresh();
    // Places every rectangle again on every refresh (the baseline of the layout cache).
    void fullRelayout(bool full) { m_FullRelayout = full; }
    // Rectangles placed again by the last refresh.
    int lastRelayoutCount() const { return m_Relaid; }
    const std::vector<UiElement>& elements() const { return m_Elements; }
    // Refreshes, then lists what to draw.
    const std::vector<UiVisual>& Visuals();

    // The topmost element under a screen point that takes pointer presses, or null.
    const UiElement* HitTest(glm::vec2 screen) const;
    const UiElement* FindElement(const GameObject& object) const;
    // Presses and releases the control at an object path where a person would: refused,
    // with the reason, when it is hidden, not interactable or covered by something else.
    CommandResult Click(std::string_view path);

    glm::vec2 screenSize() const;
    // The scene's event dispatcher, made when a canvas is shown and there is none.
    EventSystem* eventSystem();

    // Controls clicked this run, by object path, oldest first (the report's "ui" section).
    void NoteClick(const Selectable& control);
    const std::vector<std::string>& clicks() const { return m_Clicks; }

    void OnSceneUnloading() override;

private:
    void InputPhase();
    void Walk(const Transform& parent, const RectPlacement& parentPlacement, Canvas* canvas, Selectable* handler);

    Engine& m_Engine;
    InputSystem* m_Input = nullptr;
    int m_HookId = 0;
    std::vector<Handle<Canvas>> m_Canvases;
    std::vector<Canvas*> m_Sorted;
    std::vector<Handle<TouchControls>> m_TouchControls;
    std::vector<UiElement> m_Elements;
    std::vector<UiVisual> m_Visuals;
    Handle<EventSystem> m_EventSystem;
    std::vector<std::string> m_Clicks;
    bool m_FullRelayout = false;
    int m_Relaid = 0;
    UiSystem* m_Previous = nullptr;
};

// Registers every UI component (and the input layer's commands) by name.
void RegisterUiTypes();

} // namespace fen
