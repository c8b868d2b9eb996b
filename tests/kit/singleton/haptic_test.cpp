/*
 * Each operation of the Haptic component is called by its name through the engine and must reach
 * the recording back end as one event of the matching kind, marked as coming from the platform
 * feedback.
 */
#include "kit/singleton/haptic.h"

#include <gtest/gtest.h>

#include <utility>

#include "kit/kit_fixture.h"

namespace {

using kit_test::KitTest;
using platform::services::HapticKind;
using platform::services::HapticSource;

TEST_F(KitTest, EachHapticOperationTriggersItsKindOnceOnThePlatformFeedback) {
    auto& haptic = engine().loadEmptyScene().createObject("Haptic").add<Reusable::Singleton::Haptic>();
    const std::pair<const char*, HapticKind> table[] = {
        {"Warning", HapticKind::Warning},    {"Failure", HapticKind::Failure},
        {"Success", HapticKind::Success},    {"Light", HapticKind::LightImpact},
        {"Medium", HapticKind::MediumImpact}, {"Heavy", HapticKind::HeavyImpact},
    };
    for (const auto& [op, kind] : table) {
        // Cleared for each operation, so a count of one belongs to this call alone and event 0 is
        // its own.
        launch->haptics->clear();
        ASSERT_TRUE(engine().callOperation(haptic, op)) << op;
        ASSERT_EQ(launch->haptics->events().size(), 1u) << op;
        EXPECT_EQ(launch->haptics->events()[0].kind, kind) << op;
        EXPECT_EQ(launch->haptics->events()[0].source, HapticSource::Platform) << op;
    }
    EXPECT_EQ(Reusable::Singleton::Haptic::Instance().get(), &haptic);
}

} // namespace
