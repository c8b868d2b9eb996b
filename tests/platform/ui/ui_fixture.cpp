/*
 * Registers the recording behaviour with the type system and gives each of its operations the
 * string name by which bindings, such as a button's click list, call it.
 */
#include "ui_fixture.h"

#include "platform/core/type_builder.h"

SCENTSTACK_REGISTER(ui_test::UiRecorder, platform::core::Behaviour, "UiRecorder")

namespace ui_test {

void UiRecorder::describe(TypeBuilder<UiRecorder>& t) {
    t.op("TouchDown", &UiRecorder::TouchDown)
        .op("TouchUp", &UiRecorder::TouchUp)
        .op("Clicked", &UiRecorder::Clicked)
        .op("Other", &UiRecorder::Other)
        .op("Received", &UiRecorder::Received)
        .op("Fail", &UiRecorder::Fail);
}

} // namespace ui_test
