/*
 * Adding a SettingsManager to a scene puts the project's target frame rate at 300 without running
 * a frame. Setting 60 between the two scenes shows that the second manager applies the value
 * again, not that the first one's lingers.
 */
#include "kit/managers/settings_manager.h"

#include <gtest/gtest.h>

#include "kit/kit_fixture.h"

namespace {

using kit_test::KitTest;

TEST_F(KitTest, SettingsManagerSetsTheTargetFrameRateOnEverySceneThatHoldsOne) {
    EXPECT_NE(engine().project().targetFrameRate, 300);
    engine().loadEmptyScene("One").createObject("Settings").add<Reusable::Managers::SettingsManager>();
    EXPECT_EQ(engine().project().targetFrameRate, 300);

    platform::core::ProjectSettings p = engine().project();
    p.targetFrameRate = 60;
    engine().setProject(p);
    engine().loadEmptyScene("Two").createObject("Settings").add<Reusable::Managers::SettingsManager>();
    EXPECT_EQ(engine().project().targetFrameRate, 300);
    EXPECT_TRUE(Reusable::Managers::SettingsManager::Instance());
}

} // namespace
