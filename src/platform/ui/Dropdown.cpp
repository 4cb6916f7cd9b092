/*
 * Keeps a chosen index within the options, shows its text in the caption and builds the popup list
 * from ordinary UI objects. A click on the control toggles the list; a click on an entry goes
 * through the public setter, so it notifies like a change made by code, and then closes the list.
 * The handle to the list object is the only record of whether it is open.
 */
#include "platform/ui/Dropdown.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace fen {

void Dropdown::Reflect(TypeBuilder<Dropdown>& t) {
    t.Inherit<Selectable>();
    t.Field("options", &Dropdown::options)
        .Field("value", &Dropdown::m_Value)
        .Field("captionText", &Dropdown::captionText)
        .Field("itemHeight", &Dropdown::itemHeight)
        .Field("itemFontSize", &Dropdown::itemFontSize)
        .Field("onValueChanged", &Dropdown::onValueChanged);
}

void Dropdown::OnCreate() {
    // The stored index may not fit the options, so it is clamped before first use; no change event
    // is raised here.
    m_Value = options.empty() ? 0 : std::clamp(m_Value, 0, static_cast<int>(options.size()) - 1);
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    // The hierarchy is being switched off around us: only ask for the list's removal.
    if (GameObject* list = m_List.Get())
        engine().Destroy(list);
    m_List.Reset();
}

void Dropdown::Set(int v, bool notify) {
    const int clamped = options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options.size()) - 1);
    // Choosing the current value again raises no event. It also leaves the caption alone, so code
    // that edits the options under an unchanged index must call RefreshShownValue() itself.
    if (clamped == m_Value)
        return;
    m_Value = clamped;
    RefreshShownValue();
    if (notify)
        onValueChanged.Invoke(m_Value);
}

void Dropdown::RefreshShownValue() {
    // The options are public and may have shrunk since the index was set; an index past the end
    // shows an empty caption.
    if (Text* caption = captionText.Get())
        caption->text =
            m_Value < static_cast<int>(options.size()) ? options[static_cast<size_t>(m_Value)] : std::string();
}

bool Dropdown::expanded() const { return m_List.Get() != nullptr; }

void Dropdown::OnClick() {
    if (expanded())
        Hide();
    else
        Show();
}

void Dropdown::Show() {
    Engine* engine = gameObject().engine();
    if (!engine || expanded())
        return;
    const float n = static_cast<float>(options.size());
    GameObject* list = engine->CreateObject("Dropdown List", &transform());
    auto* listRect = list->AddComponent<RectTransform>();
    // Anchored to the control's bottom edge with the pivot at its own top, the list hangs below at
    // the control's width.
    listRect->geometry({{0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 1.0f}, {0.0f, itemHeight * n}, {0.0f, 0.0f}});
    list->AddComponent<Image>()->color = Color::white;
    for (size_t i = 0; i < options.size(); ++i) {
        GameObject* item = engine->CreateObject("Item " + std::to_string(i), &list->transform());
        // Each entry spans the list's width and sits one height lower than the last: at height 32,
        // entry 2 is offset by -64.
        item->AddComponent<RectTransform>()->geometry({{0.0f, 1.0f},
                                                       {1.0f, 1.0f},
                                                       {0.5f, 1.0f},
                                                       {0.0f, itemHeight},
                                                       {0.0f, -itemHeight * static_cast<float>(i)}});
        item->AddComponent<Image>()->color = static_cast<int>(i) == m_Value ? Color(0.85f, 0.9f, 1.0f) : Color::white;
        auto* button = item->AddComponent<Button>();
        const int index = static_cast<int>(i);
        // The listener holds a handle, not a bare pointer, so a click after the dropdown is
        // destroyed does nothing.
        button->onClick.AddListener([self = Handle<Dropdown>(this), index] {
            if (Dropdown* d = self.Get()) {
                d->value(index);
                d->Hide();
            }
        });
        GameObject* label = engine->CreateObject("Label", &item->transform());
        label->AddComponent<RectTransform>()->geometry(
            {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {-16.0f, 0.0f}, {0.0f, 0.0f}});
        auto* text = label->AddComponent<Text>();
        text->text = options[i];
        text->fontSize = itemFontSize;
        text->alignment = ETextAnchor::MiddleLeft;
    }
    m_List = Handle<GameObject>(list);
}

void Dropdown::Hide() {
    if (GameObject* list = m_List.Get()) {
        // Gone from the screen at once; the objects go at the end of the frame.
        list->SetActive(false);
        engine().Destroy(list);
    }
    // Forgetting the list now makes expanded() false at once, so a new one can open before the old
    // object is destroyed.
    m_List.Reset();
}

} // namespace fen
