#pragma once
// The HUD's health display: a bar whose width shows the health, the health number, and
// the red pain screen with its pointer toward the source of the last damage. A plain
// record owned by the HUD; the template fills its references.
#include "platform/core/Handle.h"
#include "platform/math/Color.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <optional>

namespace fen {
template <class T> class TypeBuilder;
class Image;
class RectTransform;
class Text;
} // namespace fen

namespace Korvane {

class HealthBar {
public:
    fen::Handle<fen::RectTransform> healthPanel;
    fen::Handle<fen::Text> healthText;
    fen::Handle<fen::Image> painScreen;
    fen::Handle<fen::Image> painPointer;
    // From the screen centre, in canvas units.
    float pointerDistance = 175.0f;
    // Seconds the pain screen stays before it fades.
    float painClearDelay = 1.75f;
    fen::Color painColor = fen::Color::FromBytes(255, 255, 255, 255);
    // World position of the last damage source; zero means none.
    glm::vec3 damageTargetPosition{0.0f};
    // The panel's size as last set, and its full width from the wake-up.
    glm::vec2 sizeDelta{0.0f};
    float starterX = 0.0f;

    static void Reflect(fen::TypeBuilder<HealthBar>& t);

    void AwakeBar();
    void UpdateBar(int currentHealth, int maxHealth);
    void SetActive(bool value);
    void SetDamageTargetPosition(const glm::vec3& position) { damageTargetPosition = position; }

private:
    // The last number shown, so an unchanged health writes no text.
    std::optional<int> m_ShownHealth;
};

} // namespace Korvane
