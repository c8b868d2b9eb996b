// The per-level binding: switching a level on points the run controller's stations, first bottle
// and zones at that level's objects, before the first level's start placement reads them.
#include "game/game_fixture.h"
#include "game/level_binding.h"
#include "platform/core/scene_object.h"

namespace game_test {
namespace {

using LevelBindingTest = GameTest;

struct LevelParts {
    platform::core::SceneObject* station_1;
    platform::core::SceneObject* station_2;
    platform::core::SceneObject* bottle;
    platform::core::SceneObject* zone;
};

// Must run before the frame that switches a level on. The bottle's z of 40 serves as a marker: a
// later reading of 40 means that no start placement touched it.
LevelParts bind(platform::core::Scene& s, platform::core::SceneObject& level, GameManager& gm, const std::string& tag) {
    LevelParts p{&s.createObject("S1" + tag, &level), &s.createObject("S2" + tag, &level), &s.createObject("B" + tag, &level),
                 &s.createObject("Z" + tag, &level)};
    p.bottle->transform().setPosition({7.0f, 6.42f, 40.0f});
    auto& b = level.add<LevelBinding>();
    b.gameMng = platform::core::Ref<GameManager>(&gm);
    b.station_1 = p.station_1;
    b.station_2 = p.station_2;
    b.first_perfume = p.bottle;
    b.multiplier_list = {platform::core::Ref<platform::core::SceneObject>(p.zone)};
    return p;
}

TEST_F(LevelBindingTest, TheSwitchedOnLevelNamesItsOwnObjects) {
    for (int index : {0, 1}) {
        RunScene r = buildRun({.levelIndex = index});
        // Emptied first, so the check on the bottle below can pass only if the binding filled it
        // in.
        r.gm->first_perfume = {};
        // Both levels get a binding to the same run controller. If the switched-off level's
        // binding also wrote to it, the wrong station, bottle or zone would show up below.
        LevelParts parts[2] = {bind(engine().scene(), *r.levels[0], *r.gm, "0"), bind(engine().scene(), *r.levels[1], *r.gm, "1")};
        frames(1);
        const LevelParts& on = parts[index];
        EXPECT_EQ(r.gm->station_1.get(), on.station_1) << index;
        EXPECT_EQ(r.gm->station_2.get(), on.station_2) << index;
        EXPECT_EQ(r.gm->first_perfume.get(), on.bottle) << index;
        // Fatal because element 0 is read next. A size of 1 rather than 2 also shows that the
        // other level's zone was not added.
        ASSERT_EQ(r.gm->multiplier_list.size(), 1u);
        EXPECT_EQ(r.gm->multiplier_list[0].get(), on.zone) << index;
        // The first level's start placement moved this level's own bottle.
        EXPECT_FLOAT_EQ(on.bottle->transform().position().z, index == 0 ? GameManager::kFirstLevelPerfumeZ : 40.0f);
        // With index 0 this is level 1's bottle, with index 1 it is level 0's. Either way the
        // bottle of the level that is off stays at 40.
        EXPECT_FLOAT_EQ(parts[1 - index].bottle->transform().position().z, 40.0f);
    }
}

TEST_F(LevelBindingTest, WithoutARunControllerItWarnsAndChangesNothing) {
    RunScene r = buildRun({.levelIndex = 1});
    auto& b = r.levels[1]->add<LevelBinding>();
    // Gives the binding something it could copy, so the empty station on the run controller shows
    // that the whole copy was skipped, not that there was nothing to copy.
    b.station_1 = r.levels[1];
    frames(1);
    EXPECT_FALSE(r.gm->station_1);
    EXPECT_EQ(logCount("LevelBinding on \"Level1\": gameMng is not set"), 1);
}

} // namespace
} // namespace game_test
