// The background material by level number: runs of levelCountToChangeColor levels share one
// material, and the list repeats.
#include "kit/misc/background_color_change.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/kit_fixture.h"
#include "platform/core/scene_object.h"

namespace {

using platform::core::AssetRef;
using platform::core::Material;
using platform::scene::MeshRenderer;
using Reusable::Misc::BackgroundColorChange;

// One row of the table. The index follows level / perMaterial % materials in integer division,
// with perMaterial taken as at least 1 and an empty list left out of the sum.
struct BackgroundCase {
    int level;
    int perMaterial;   // levelCountToChangeColor
    int materials;     // entries of bgMaterials
    int expect;        // index of the material used; -1: the renderer keeps its own
    bool warns;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BackgroundCase; without it a failing case is printed as raw bytes.
void PrintTo(const BackgroundCase& c, std::ostream* os) {
    *os << "level " << c.level << ", levelCountToChangeColor " << c.perMaterial << ", " << c.materials << " materials";
}

class BackgroundByLevel : public kit_test::KitTest, public ::testing::WithParamInterface<BackgroundCase> {};

TEST_P(BackgroundByLevel, PicksTheMaterialOfTheLevelsRun) {
    const BackgroundCase& c = GetParam();
    std::vector<AssetRef<Material>> materials;
    // One material more than the list needs: with 4 entries, Bg0 to Bg3 go into bgMaterials and
    // Bg4 stays on the renderer, so an untouched renderer can't be mistaken for a picked entry.
    for (int i = 0; i < c.materials + 1; ++i) {
        Material m;
        m.name = "Bg" + std::to_string(i);
        engine().assets().addMaterial(m);
        materials.emplace_back(engine().assets().material(m.name), m.name);
    }
    auto& s = engine().loadEmptyScene("Background");
    s.createObject("GameFlow").add<Reusable::Actions::GameFlowActions>();
    s.createObject("SaveSystem").add<Reusable::Save::SaveSystem>().currentLevel = c.level;
    auto& mr = s.createObject("Background").add<MeshRenderer>();
    mr.setSharedMaterial(materials.back()); // the scene's own material, beyond the list
    auto& bg = s.createObject("Changer").add<BackgroundColorChange>();
    bg.levelCountToChangeColor = c.perMaterial;
    bg.mr = &mr;
    bg.bgMaterials.assign(materials.begin(), materials.begin() + c.materials);
    // The level and the changer's fields are filled in after the components are added, so the
    // result is checked only once a frame has run.
    launch->frames(1);
    // For the empty list this gives Bg0, the single material made above, which the renderer holds
    // from the start.
    const std::string expected = c.expect < 0 ? "Bg" + std::to_string(c.materials) : "Bg" + std::to_string(c.expect);
    EXPECT_EQ(mr.sharedMaterial().name(), expected);
    EXPECT_EQ(launch->logCount("BackgroundColorChange on \"Changer\": levelCountToChangeColor") == 1, c.warns);
}

// Levels start at 1, so the first run is one level shorter than the others: with 3 per material,
// levels 1 and 2 use entry 0 and levels 3 to 5 use entry 1. Level 11 gives 11 / 3 = 3, the last of
// four entries, and level 12 gives 4, which wraps to 0. With a count of -2, level 2 is divided by
// 1 and picks entry 2.
INSTANTIATE_TEST_SUITE_P(
    BackgroundColorChange, BackgroundByLevel,
    ::testing::Values(BackgroundCase{1, 3, 4, 0, false}, BackgroundCase{2, 3, 4, 0, false}, BackgroundCase{3, 3, 4, 1, false},
                      BackgroundCase{5, 3, 4, 1, false}, BackgroundCase{9, 3, 4, 3, false}, BackgroundCase{11, 3, 4, 3, false},
                      BackgroundCase{12, 3, 4, 0, false}, BackgroundCase{1, 2, 4, 0, false}, BackgroundCase{1, 5, 4, 0, false},
                      BackgroundCase{1, 1, 4, 1, false}, BackgroundCase{5, 1, 4, 1, false},
                      // below 1 counts as 1
                      BackgroundCase{1, 0, 4, 1, true}, BackgroundCase{2, -2, 4, 2, true},
                      // an empty list changes nothing
                      BackgroundCase{1, 3, 0, -1, false}));

using BackgroundColorChangeTest = kit_test::KitTest;

// An unset entry must not clear the renderer: the material it had stays in place, and the message
// names the changer's object and the index so the gap can be found in the scene.
TEST_F(BackgroundColorChangeTest, AnUnsetEntryKeepsTheMaterialAndSaysSo) {
    Material own;
    own.name = "Own";
    engine().assets().addMaterial(own);
    auto& s = engine().loadEmptyScene("Background");
    s.createObject("GameFlow").add<Reusable::Actions::GameFlowActions>();
    s.createObject("SaveSystem").add<Reusable::Save::SaveSystem>().currentLevel = 1;
    auto& mr = s.createObject("Background").add<MeshRenderer>();
    mr.setSharedMaterial({engine().assets().material("Own"), "Own"});
    auto& bg = s.createObject("Changer").add<BackgroundColorChange>();
    // Level 1 with one level per material and two entries gives 1 / 1 % 2 = 1.
    bg.levelCountToChangeColor = 1;
    bg.mr = &mr;
    bg.bgMaterials.resize(2); // entry 1, the one level 1 picks, is unset
    launch->frames(1);
    EXPECT_EQ(mr.sharedMaterial().name(), "Own");
    EXPECT_EQ(launch->logCount("BackgroundColorChange on \"Changer\": bgMaterials[1] is not set"), 1);
}

} // namespace
