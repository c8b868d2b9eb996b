/*
 * Drives a Slider on a canvas and compares the value it holds, the anchors and screen rectangle of
 * its fill, and the calls a recorder hears. The fixture hooks up the recorder and the fill before
 * each test body, so a test starts from a fresh slider. Values and limits then go in through the
 * setters or an inspector edit, and the results are read back at once; the screen rectangle alone
 * waits for a layout.
 */
#include "platform/ui/slider.h"

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ui_fixture.h"

namespace ui_test {
namespace {

using Calls = std::vector<std::string>;

class UiSliderTest : public UiTest {
protected:
    UiSliderTest() {
        SceneObject& c = canvas("Canvas");
        UiRect& bar = box("Bar", c, {540, 960}, {800, 40});
        slider = &bar.object().add<Slider>();
        slider->onValueChanged.push_back({Ref<Component>(&recorder), "Received"});
        fillRect = &fill("Fill", bar.object());
        slider->fillRect = fillRect;
    }

    Slider* slider = nullptr;
    UiRect* fillRect = nullptr;
};

TEST_F(UiSliderTest, EverySetIsClampedIntoTheRangeAndNotifiesOnlyOnChange) {
    // The steps share one slider, so each starts from the value the last one left: -1 after -3 is
    // silent because both clamp to 0.
    const struct {
        float set, expected;
        const char* heard; // null: no notification
    } steps[] = {
        {0.25f, 0.25f, "Received(0.25)"}, {-3.0f, 0.0f, "Received(0.00)"}, {-1.0f, 0.0f, nullptr},
        {7.0f, 1.0f, "Received(1.00)"},   {1.0f, 1.0f, nullptr},           {INFINITY, 1.0f, nullptr},
        {0.5f, 0.5f, "Received(0.50)"},
    };
    // Compared whole after each step, so a call too many shows at the step that made it.
    Calls expected;
    for (const auto& s : steps) {
        slider->setValue(s.set);
        EXPECT_FLOAT_EQ(slider->value(), s.expected) << "set " << s.set;
        if (s.heard) expected.push_back(s.heard);
        EXPECT_EQ(recorder.calls, expected) << "set " << s.set;
    }
}

TEST_F(UiSliderTest, MovingTheRangeClampsTheValueAgain) {
    // Widened first: in the starting range of 0 to 1 the 8 would be held at 1.
    slider->setMaxValue(10.0f);
    slider->setValue(8.0f);
    recorder.calls.clear();
    slider->setMaxValue(5.0f);
    EXPECT_FLOAT_EQ(slider->value(), 5.0f);
    slider->setMinValue(6.0f);
    EXPECT_FLOAT_EQ(slider->value(), 5.0f) << "a reversed range runs from the lower end to the higher";
    // With minValue 6 and maxValue 5 the bounds are 5 and 6, so 10 lands on 6 and 0 on 5.
    // Normalising keeps the ends as named: (5 - 6) / (5 - 6) = 1.
    slider->setValue(10.0f);
    EXPECT_FLOAT_EQ(slider->value(), 6.0f);
    slider->setValue(0.0f);
    EXPECT_FLOAT_EQ(slider->value(), 5.0f);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 1.0f) << "still 1 at maxValue";
    EXPECT_EQ(recorder.calls, (Calls{"Received(5.00)", "Received(6.00)", "Received(5.00)"}));
    slider->setMinValue(5.0f);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.0f) << "an empty range";
}

TEST_F(UiSliderTest, TheFillRectStretchesToTheValue) {
    slider->setValue(0.25f);
    EXPECT_EQ(fillRect->anchorMin, glm::vec2(0, 0));
    EXPECT_EQ(fillRect->anchorMax, glm::vec2(0.25f, 1));
    ui.layout(kScreen);
    // The bar is 400 x 20 pixels from x 70: a quarter of it is 100 pixels.
    EXPECT_FLOAT_EQ(fillRect->screenRect().min.x, 70.0f);
    EXPECT_FLOAT_EQ(fillRect->screenRect().max.x, 170.0f);

    // The value stays 0.25, now (0.25 + 1) / (1 + 1) = 0.625 of the way along, and the anchor
    // follows without another setValue.
    slider->setMinValue(-1.0f);
    EXPECT_FLOAT_EQ(fillRect->anchorMax.x, 0.625f) << "normalised over the new range";
}

TEST_F(UiSliderTest, ANonNumberIsRefusedWithAWarning) {
    slider->setValue(0.5f);
    // NaN compares false with both limits, so clamping by comparison alone would not catch it.
    slider->setValue(NAN);
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    ASSERT_EQ(warnings().size(), 1u);
    EXPECT_EQ(warnings()[0], "UI Slider on \"Canvas/Bar\": refused a value that is not a number; it stays 0.500000");
}

TEST_F(UiSliderTest, EditsThroughTheInspectorAreClampedWithoutAnnouncement) {
    engine.editField(*slider, "value", 9.0f);
    // Read from the field and not through value(), which could hide an unclamped number by
    // clamping as it reads.
    EXPECT_EQ(slider->type().findField("value")->toJson(*slider), 1.0f) << "the stored value itself is clamped";
    engine.editField(*slider, "maxValue", 0.5f);
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    EXPECT_FLOAT_EQ(fillRect->anchorMax.x, 1.0f);
    EXPECT_TRUE(recorder.calls.empty());
}

} // namespace
} // namespace ui_test
