#pragma once
// A choice among text options. A click opens a list of the options below the control
// (one button each, made at run time); choosing one sets the value and closes it.
#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

#include <string>
#include <vector>

namespace fen {

template <class T> class TypeBuilder;
class GameObject;
class Text;

class Dropdown : public Selectable {
public:
    std::vector<std::string> options;
    // Shows the chosen option.
    Handle<Text> captionText;
    // Height of one list entry in canvas units.
    float itemHeight = 32.0f;
    float itemFontSize = 18.0f;
    EventOf<int> onValueChanged;

    static void Reflect(TypeBuilder<Dropdown>& t);

    int value() const { return m_Value; }
    void value(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }
    void RefreshShownValue();

    bool expanded() const;
    void Show();
    void Hide();

    void OnCreate() override;
    void OnDisable() override;

protected:
    void OnClick() override;

private:
    void Set(int v, bool notify);

    int m_Value = 0;
    Handle<GameObject> m_List;
};

} // namespace fen
