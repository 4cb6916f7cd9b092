#pragma once
// A value between a minimum and a maximum, dragged along the slider's rectangle. The
// value is always clamped (and rounded with wholeNumbers); changing it raises
// onValueChanged, also when code sets it.
#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEnums.h"

namespace fen {

template <class T> class TypeBuilder;

class Slider : public Selectable {
public:
    ESliderDirection direction = ESliderDirection::LeftToRight;
    // Stretched from the start to the value (its anchors are set by the slider).
    Handle<RectTransform> fillRect;
    // Placed at the value.
    Handle<RectTransform> handleRect;
    EventOf<float> onValueChanged;

    static void Reflect(TypeBuilder<Slider>& t);

    float minValue() const { return m_MinValue; }
    void minValue(float v);
    float maxValue() const { return m_MaxValue; }
    void maxValue(float v);
    bool wholeNumbers() const { return m_WholeNumbers; }
    void wholeNumbers(bool v);
    float value() const { return m_Value; }
    void value(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    // 0..1 along the range.
    float normalizedValue() const;
    void normalizedValue(float t);

    void OnCreate() override;

protected:
    void OnPressed(glm::vec2 screen) override { DragTo(screen); }
    void OnDragged(glm::vec2 screen) override { DragTo(screen); }

private:
    void Set(float v, bool notify);
    float Clamp(float v) const;
    void DragTo(glm::vec2 screen);
    void UpdateVisuals();

    float m_MinValue = 0.0f;
    float m_MaxValue = 1.0f;
    bool m_WholeNumbers = false;
    float m_Value = 0.0f;
};

} // namespace fen
