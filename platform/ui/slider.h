// A slider element: a value kept within a range, which notifies its bindings when it changes and
// stretches an optional fill rect to show where in the range it stands.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/binding.h"
#include "platform/ui/ui_rect.h"

namespace platform::ui {

// The range runs from the lower to the higher of minValue and maxValue. The value is clamped into
// it on every set, also when the range moves; values loaded from a data file are clamped when
// the slider is created or edited, and value() never reports one outside the range. The slider is
// a display: it takes no pointer input of its own.
class Slider : public core::Component {
    SCENTSTACK_TYPE(Slider)

public:
    static void describe(core::TypeBuilder<Slider>& t);

    // Called with the new value (a float argument) after every change made through the setters.
    std::vector<Binding> onValueChanged;
    // Optional: given anchors (0, 0) to (normalizedValue, 1) inside its parent on every change.
    core::Ref<UiRect> fillRect;

    // The two ends of the range as set (minValue may exceed maxValue).
    float minValue() const { return m_minValue; }
    float maxValue() const { return m_maxValue; }
    // The value, always within the range.
    float value() const;
    // Where the value stands in the range, 0 at minValue to 1 at maxValue; 0 for an empty range.
    float normalizedValue() const;

    // Clamps `v` into the range and stores it; runs onValueChanged if the value changed. A value
    // that is not a number is refused with a warning naming the slider.
    void setValue(float v);
    // Move one end of the range; the value is clamped again (and notifies if it moves).
    void setMinValue(float v);
    void setMaxValue(float v);

    // Values set by a data file or the inspector are clamped here, without notification.
    void onCreate() override { settle(); }
    void onEdited() override { settle(); }

private:
    float clamped(float v) const;
    void store(float v, bool notify);
    // Clamps the stored value without notifying and refreshes the fill.
    void settle();
    void updateFill();

    float m_minValue = 0.0f;
    float m_maxValue = 1.0f;
    float m_value = 0.0f;
};

} // namespace platform::ui
