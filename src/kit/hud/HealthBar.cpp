/*
 * Shows health as a panel width and a number. AwakeBar measures the panel as laid out, and
 * UpdateBar scales from that stored width, so the wake-up must come first; before it the width is
 * zero. The pain images are only made transparent here, and the HUD's routines tint them later.
 */
#include "kit/hud/HealthBar.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <charconv>

namespace Korvane {

void HealthBar::Reflect(fen::TypeBuilder<HealthBar>& t) {
    t.Field("healthPanel", &HealthBar::healthPanel)
        .Field("healthText", &HealthBar::healthText)
        .Field("painScreen", &HealthBar::painScreen)
        .Field("painPointer", &HealthBar::painPointer)
        .Field("pointerDistance", &HealthBar::pointerDistance)
        .Field("painClearDelay", &HealthBar::painClearDelay)
        .Field("painColor", &HealthBar::painColor)
        .Field("damageTargetPosition", &HealthBar::damageTargetPosition);
}

void HealthBar::AwakeBar() {
    if (fen::RectTransform* panel = healthPanel.Get()) {
        // Must be read before the first UpdateBar, which overwrites the panel's size; a later
        // reading would take a shortened bar for the full one.
        sizeDelta = panel->sizeDelta;
        starterX = sizeDelta.x;
    }
    const fen::Color clear(0.0f, 0.0f, 0.0f, 0.0f);
    if (fen::Image* screen = painScreen.Get())
        screen->color = clear;
    if (fen::Image* pointer = painPointer.Get())
        pointer->color = clear;
}

// The width is always worked out from the full width, not from the last one, so repeated calls do
// not add up: 30 of 120 health on a 200 wide panel gives 200 * 30 / 120 = 50.
void HealthBar::UpdateBar(int currentHealth, int maxHealth) {
    // Without a positive maximum there is no share of it to show: an empty bar, never a
    // division by zero or a bar growing the wrong way.
    const float width =
        maxHealth > 0 ? starterX * static_cast<float>(currentHealth) / static_cast<float>(maxHealth) : 0.0f;
    if (fen::Text* text = healthText.Get(); text && m_ShownHealth != currentHealth) {
        // A 32-bit int needs at most 11 characters with its sign, so the conversion cannot run out
        // of room.
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, currentHealth).ptr;
        text->text.assign(digits, end);
        m_ShownHealth = currentHealth;
    }
    sizeDelta = {width, sizeDelta.y};
    if (fen::RectTransform* panel = healthPanel.Get())
        panel->sizeDelta = sizeDelta;
}

// Leaves the pain screen and pointer alone, which lets PlayerDie hide the bar and still keep the
// screen tinted.
void HealthBar::SetActive(bool value) {
    if (fen::RectTransform* panel = healthPanel.Get())
        panel->gameObject().SetActive(value);
    if (fen::Text* text = healthText.Get())
        text->gameObject().SetActive(value);
}

} // namespace Korvane
