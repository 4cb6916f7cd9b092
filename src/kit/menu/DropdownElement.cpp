/*
 * Builds a drop-down list for one of two settings and writes the player's choice back to
 * GameSettings. OnStart shows the name of the current value, then copies the button once for each
 * entry of MemberNames. A click on a copy carries its index and name to OnButtonClick, which sets
 * the value, saves it, updates the text and toggles the list through SwitchActive. The index ties
 * names to setting values, so both must keep the same order.
 */
#include "kit/menu/DropdownElement.h"

#include "kit/utils/GameSettings.h"
#include "kit/utils/StoredPreferences.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Korvane {

void DropdownElement::Reflect(fen::TypeBuilder<DropdownElement>& t) {
    t.Field("enumType", &DropdownElement::enumType)
        .Field("dropdownButton", &DropdownElement::dropdownButton)
        .Field("dropdownPanel", &DropdownElement::dropdownPanel)
        .Field("arrow", &DropdownElement::arrow);
    t.Method("SwitchActive", &DropdownElement::SwitchActive);
}

// A name's position is the numeric value of its setting, so reordering a list changes what a
// choice stores. Every type other than DifficultyLevel gets the indication names.
const std::vector<std::string>& DropdownElement::MemberNames(EEnumType type) {
    static const std::vector<std::string> difficulty{"Easy", "Normal", "Hard", "Delta", "Extreme"};
    static const std::vector<std::string> indication{"OnlyCharacters", "ForAll", "OFF"};
    return type == EEnumType::DifficultyLevel ? difficulty : indication;
}

int DropdownElement::CurrentIndex() const {
    return enumType == EEnumType::DifficultyLevel ? static_cast<int>(GameSettings::DifficultyLevel())
                                                  : static_cast<int>(GameSettings::DamageIndication());
}

void DropdownElement::OnStart() {
    const std::vector<std::string>& names = MemberNames(enumType);
    m_Text = gameObject().GetComponentInChildren<fen::Text>(true);
    if (fen::Text* text = m_Text.Get()) {
        // A value outside the name list leaves the text as it was instead of indexing past the
        // end.
        const int current = CurrentIndex();
        if (current >= 0 && current < static_cast<int>(names.size()))
            text->text = names[static_cast<size_t>(current)];
    }
    PointArrow();
    fen::Button* item = dropdownButton.Get();
    fen::GameObject* list = dropdownPanel.Get();
    if (!item || !list) {
        fen::Log::Error("Dropdown button or panel is not setup in: " + name());
        return;
    }
    // The entries stack downward from the list's top, one button height apart.
    fen::RectTransform* itemRect = item->gameObject().GetComponent<fen::RectTransform>();
    const float step = itemRect ? itemRect->sizeDelta.y : 0.0f;
    // The listeners hold a handle and look it up at each click, so a click that finds no element
    // does nothing.
    const fen::Handle<DropdownElement> self(this);
    for (size_t i = 0; i < names.size(); ++i) {
        fen::GameObject* copy = engine().Instantiate(item->gameObject(), &list->transform());
        if (!copy)
            continue;
        copy->name(names[i]);
        if (fen::Text* label = copy->GetComponentInChildren<fen::Text>(true))
            label->text = names[i];
        // With a button 30 high, copy 0 sits at the original's position and copy 2 lies 60 below
        // it.
        if (fen::RectTransform* r = copy->GetComponent<fen::RectTransform>(); r && itemRect)
            r->anchoredPosition = itemRect->anchoredPosition - glm::vec2(0.0f, step * static_cast<float>(i));
        if (fen::Button* b = copy->GetComponent<fen::Button>())
            b->onClick.AddListener([self, index = static_cast<int>(i), n = names[i]] {
                if (DropdownElement* d = self.Get())
                    d->OnButtonClick(index, n);
            });
        copy->SetActive(true);
    }
}

fen::Text* DropdownElement::text() const { return m_Text.Get(); }

// The third difficulty entry arrives as index 2 with "Hard": 2 is cast to the enum and "Hard"
// becomes the shown text.
void DropdownElement::OnButtonClick(int index, const std::string& name) {
    if (enumType == EEnumType::DifficultyLevel)
        GameSettings::DifficultyLevel(static_cast<EDifficultyLevel>(index));
    else
        GameSettings::DamageIndication(static_cast<EDamageIndication>(index));
    StoredPreferences::Save(GameSettings::instance());
    if (fen::Text* text = m_Text.Get())
        text->text = name;
    // The click came from an open list, so toggling closes it.
    SwitchActive();
}

void DropdownElement::SwitchActive() {
    if (fen::GameObject* list = dropdownPanel.Get())
        list->SetActive(!list->activeSelf());
    PointArrow();
}

void DropdownElement::OnDisable() {
    // Set to false rather than toggled, so a list that is already closed stays closed.
    if (fen::GameObject* list = dropdownPanel.Get())
        list->SetActive(false);
    PointArrow();
}

// Down while closed (press to open), up while open (press to close).
void DropdownElement::PointArrow() {
    fen::RectTransform* a = arrow.Get();
    if (!a)
        return;
    const fen::GameObject* list = dropdownPanel.Get();
    const bool open = list && list->activeSelf();
    a->transform().localEulerAngles(glm::vec3(0.0f, 0.0f, open ? 180.0f : 0.0f));
}

} // namespace Korvane
