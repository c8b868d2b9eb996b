/*
 * Keeps a number inside a range and mirrors it in the fill rect. The setters go through store()
 * with notification, while creation and editing go through settle(), which is the same path
 * without it. store() clamps, refreshes the fill, then runs the bindings if the stored number
 * changed.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_builder.h"
#include "platform/ui/binding_codec.h"

SCENTSTACK_REGISTER(platform::ui::Slider, platform::core::Component, "Slider")

namespace platform::ui {

void Slider::describe(core::TypeBuilder<Slider>& t) {
    t.field("minValue", &Slider::m_minValue).field("maxValue", &Slider::m_maxValue).field("value", &Slider::m_value);
    SCENTSTACK_FIELDS(t, onValueChanged, fillRect);
}

// std::clamp needs its low bound first, so reversed ends are sorted here.
float Slider::clamped(float v) const { return std::clamp(v, std::min(m_minValue, m_maxValue), std::max(m_minValue, m_maxValue)); }

float Slider::value() const { return clamped(m_value); }

float Slider::normalizedValue() const {
    // The span keeps its sign: from 10 to 0, a value of 7.5 gives -2.5 / -10 = 0.25.
    const float span = m_maxValue - m_minValue;
    return span == 0.0f ? 0.0f : (value() - m_minValue) / span;
}

void Slider::setValue(float v) {
    // Clamping cannot catch NaN, because every ordered comparison with it is false.
    if (std::isnan(v)) {
        engine().log().warning("UI Slider on \"" + object().path() + "\": refused a value that is not a number; it stays " +
                               std::to_string(value()));
        return;
    }
    store(v, true);
}

void Slider::setMinValue(float v) {
    m_minValue = v;
    store(m_value, true);
}

void Slider::setMaxValue(float v) {
    m_maxValue = v;
    store(m_value, true);
}

void Slider::store(float v, bool notify) {
    const float before = m_value;
    m_value = clamped(v);
    // Refreshed before the bindings run, so they find the fill matching the new value.
    updateFill();
    if (notify && m_value != before) runBindings(onValueChanged, *this, "onValueChanged", core::OpArg(std::in_place_type<float>, m_value));
}

void Slider::settle() { store(m_value, false); }

void Slider::updateFill() {
    if (UiRect* fill = fillRect.get()) {
        fill->anchorMin = {0.0f, 0.0f};
        fill->anchorMax = {normalizedValue(), 1.0f};
    }
}

} // namespace platform::ui
