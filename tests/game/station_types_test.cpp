// The stations as data files see them: registered names and fields in declaration order.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/type_info.h"

namespace {

// Each row's name is looked up in the type registry, and the names registered there are compared
// with the row's, so renaming or moving a registered field fails here until the table follows.
TEST(StationTypes, AreRegisteredUnderTheirDataFileNamesWithTheirFieldsInOrder) {
    struct Case {
        const char* name;
        std::vector<std::string> fields;
    };
    const Case table[] = {
        {"MuslukScript", {"Timer", "Lifetime"}},
        {"LevelUpScript", {"gameMng", "newPerfume"}},
        {"WomanScript", {"isSprayed"}},
        {"DepositScript", {"LevelOfPerfume", "gameMng"}},
        {"FinishScript",
         {"hand_1", "hand_platform", "perfume_count", "gameMng", "hand_offset", "hand_pos", "stack_Finish_Cube",
          "finish_stack_pos", "timer_Has_Started", "timer", "is_completed", "timer_adjusted", "level_failed"}},
        {"MultiplierScript", {"touched", "gameMng", "multiplier", "same", "is_completed"}},
    };
    for (const Case& c : table) {
        const platform::core::TypeInfo* t = platform::core::TypeRegistry::instance().find(c.name);
        // Stops the test on an unknown name, since t is dereferenced below; the rows after it then
        // go unchecked.
        ASSERT_NE(t, nullptr) << c.name;
        EXPECT_EQ(t->category, platform::core::TypeCategory::Component) << c.name;
        EXPECT_TRUE(t->create) << c.name;
        std::vector<std::string> fields;
        for (const auto& f : t->fields) fields.push_back(f.name);
        // Vector equality covers count and order as well as spelling: DepositScript giving gameMng
        // before LevelOfPerfume would fail.
        EXPECT_EQ(fields, c.fields) << c.name;
    }
}

} // namespace
