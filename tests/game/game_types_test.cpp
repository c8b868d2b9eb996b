// The game's behaviours as data files see them: registered names, fields in declaration order,
// bound operations.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/type_info.h"

namespace {

// Each row is looked up by its string name, so renaming a type or moving a field without changing
// the data files shows up here.
TEST(GameTypes, AreRegisteredUnderTheirDataFileNamesWithTheirFieldsInOrder) {
    struct Case {
        const char* name;
        std::vector<std::string> fields;
        std::vector<std::string> operations;
    };
    // A row with empty operation braces checks its fields only.
    const Case table[] = {
        {"GameManager",
         {"OrtoCam", "gameCamera", "game_Started", "game_Finished", "Player", "PlayerSpeed", "inGamePanel", "camShake",
          "perfume_level2", "perfume_level3", "perfume_level1", "levelList", "levelOrder", "currentLevelObject", "station_1", "station_2",
          "first_perfume", "good_woman", "Sprey_Perfume", "multiplier_list", "hands_completed", "endGameMultiplier",
          "is_level_up", "drag_stopper", "deposited_perfume"},
         {"TouchDown", "TouchUp"}},
        {"CameraShake", {"vcam", "noise"}, {"StopNoise"}},
        {"ObstacleHandScript", {"Timer", "onPlatform", "i_stole_it", "gameMng", "onRight"}, {}},
        {"CameraFollow", {"isFollowing", "FollowObject", "dist"}, {}},
        {"BandScript", {"gameMng"}, {}},
    };
    for (const Case& c : table) {
        const platform::core::TypeInfo* t = platform::core::TypeRegistry::instance().find(c.name);
        // The assertion is fatal because t is dereferenced next, so a missing type also ends the
        // test before the later rows.
        ASSERT_NE(t, nullptr) << c.name;
        EXPECT_EQ(t->category, platform::core::TypeCategory::Component) << c.name;
        EXPECT_TRUE(t->create) << c.name;
        std::vector<std::string> fields;
        for (const auto& f : t->fields) fields.push_back(f.name);
        // The whole lists are compared, so an extra, missing or moved field fails.
        EXPECT_EQ(fields, c.fields) << c.name;
        // Operations are looked up one by one, so their order is free and an additional one goes
        // unnoticed.
        for (const auto& op : c.operations) EXPECT_NE(t->findOperation(op), nullptr) << c.name << "." << op;
    }
}

} // namespace
