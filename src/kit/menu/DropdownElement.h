#pragma once
// A drop-down of the pause menu for one enumeration of the game settings (damage
// indication or difficulty): at first activation it lists the members as copies of its
// button, and a choice writes the setting, shows its name and closes the list.
#include "platform/core/Component.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fen {
template <class T> class TypeBuilder;
class Button;
class RectTransform;
class Text;
} // namespace fen

namespace Korvane {

enum class EEnumType : std::int32_t { DamageIndication = 0, DifficultyLevel = 1 };

class DropdownElement : public fen::Behaviour {
public:
    EEnumType enumType = EEnumType::DamageIndication;
    // Copied once per member; kept inactive in the template.
    fen::Handle<fen::Button> dropdownButton;
    fen::Handle<fen::GameObject> dropdownPanel;
    // Drawn pointing down; turned over while the list is open. Optional.
    fen::Handle<fen::RectTransform> arrow;

    static void Reflect(fen::TypeBuilder<DropdownElement>& t);

    // The member names of an enumeration, in declaration order.
    static const std::vector<std::string>& MemberNames(EEnumType type);

    void OnButtonClick(int index, const std::string& name);
    void SwitchActive();

    fen::Text* text() const;

    void OnStart() override;
    // A list left open when the menu closed is closed when it next shows.
    void OnDisable() override;

private:
    int CurrentIndex() const;
    void PointArrow();

    fen::Handle<fen::Text> m_Text;
};

} // namespace Korvane
