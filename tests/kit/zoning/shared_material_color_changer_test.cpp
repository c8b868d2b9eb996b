// The shared-material tint by level number: every user of the material changes, for the rest of
// the process, and the editor switch previews the next colour.
#include "kit/zoning/shared_material_color_changer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/kit_fixture.h"
#include "platform/core/scene_object.h"
#include "support/memory_asset_source.h"

namespace {

using platform::core::Color;
using platform::core::Material;
using platform::scene::MeshRenderer;
using Reusable::Zoning::SharedMaterialColorChanger;

const Color kWhite{1, 1, 1, 1};
const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};
const Color kBlue{0, 0, 1, 1};
// Grey is in no colour list of these tests, so a renderer still grey was not tinted.
const Color kGrey{0.5f, 0.5f, 0.5f, 1};

// A scene with the save system at a chosen level and four renderers: "Holder" and "Other" share
// the material Floor, "Wall" uses another material, and "Painted" uses Floor but has its own copy.
class TintTest : public kit_test::KitTest {
protected:
    // The materials are added before the renderers because renderer() looks them up by name. The
    // save system is kept in a pointer so that a test can choose the level before the first frame.
    void SetUp() override {
        addMaterial("Floor", kWhite);
        addMaterial("WallPaint", kGrey);
        auto& s = engine().loadEmptyScene("Tint");
        s.createObject("GameFlow").add<Reusable::Actions::GameFlowActions>();
        save = &s.createObject("SaveSystem").add<Reusable::Save::SaveSystem>();
        holder = &renderer(s, "Holder", "Floor");
        other = &renderer(s, "Other", "Floor");
        wall = &renderer(s, "Wall", "WallPaint");
        painted = &renderer(s, "Painted", "Floor");
        // Setting the colour through the renderer gives it its own copy, so Floor itself stays
        // white for Holder and Other.
        painted->setColor(kGrey);
    }

    void addMaterial(const std::string& name, Color color) {
        Material m;
        m.name = name;
        m.baseColor = color;
        engine().assets().addMaterial(m);
    }
    // Makes an object with a renderer that draws with the named material itself, not with a copy.
    // Two calls with the same name therefore share one material, which the tests rely on for
    // Holder and Other.
    MeshRenderer& renderer(platform::core::Scene& s, const char* name, const std::string& material) {
        auto& r = s.createObject(name).add<MeshRenderer>();
        r.setSharedMaterial({engine().assets().material(material), material});
        return r;
    }
    // Adds the component under test to a new object "Zone". The list is registered as "Tints"
    // because the tests refer to it by that name, in the edited field and in the expected warning.
    // No frame runs here, so the tint is not yet applied on return. With withHolder false the
    // holder reference stays empty.
    SharedMaterialColorChanger& changer(std::vector<Color> colors, bool withHolder = true) {
        auto list = std::make_shared<Reusable::Configs::ColorList>();
        list->items = std::move(colors);
        engine().assets().addSettings("Tints", list);
        auto& c = engine().scene().createObject("Zone").add<SharedMaterialColorChanger>();
        c.colors = {list, "Tints"};
        if (withHolder) c.sharedMaterialHolder = holder;
        return c;
    }

    Reusable::Save::SaveSystem* save = nullptr;
    MeshRenderer* holder = nullptr;
    MeshRenderer* other = nullptr;
    MeshRenderer* wall = nullptr;
    MeshRenderer* painted = nullptr;
};

// One row: the level and the colours expected for a list of three, so both indexes lie in 0 to 2.
struct LevelTint {
    int level;
    int colour;         // index into red, green, blue on the first frame
    int afterPress;     // after one editor press
};

class TintByLevel : public TintTest, public ::testing::WithParamInterface<LevelTint> {};

// The index is the level modulo the number of colours, and a press moves one further with
// wrap-around. Level 4 with three colours gives 4 mod 3 = 1, green, and the press gives 2, blue.
TEST_P(TintByLevel, LevelNGetsColourNModuloTheCountOnEveryUserOfTheMaterial) {
    const LevelTint& c = GetParam();
    const std::vector<Color> colours{kRed, kGreen, kBlue};
    // Set before the first frame, which is when the level is read for the tint.
    save->currentLevel = c.level;
    auto& zone = changer(colours);
    launch->frames(1);
    EXPECT_EQ(holder->color(), colours[c.colour]) << "level " << c.level;
    EXPECT_EQ(other->color(), colours[c.colour]) << "a renderer that shares the material changes too";
    EXPECT_FALSE(other->hasInstanceMaterial()) << "it still draws with the shared material";
    EXPECT_EQ(wall->color(), kGrey) << "another material is left alone";
    EXPECT_EQ(painted->color(), kGrey) << "a renderer's own copy is left alone";
    // The asset itself is changed, which is why renderers that share it follow.
    EXPECT_EQ(engine().assets().material("Floor")->baseColor, colours[c.colour]);

    // Sets the field as the editor would, which also triggers the component's reaction to an edit;
    // a plain assignment would not show that.
    engine().editField(zone, "updateColor", true);
    EXPECT_FALSE(zone.updateColor) << "the switch turns itself off";
    EXPECT_EQ(holder->color(), colours[c.afterPress]);
    EXPECT_EQ(other->color(), colours[c.afterPress]);
    // Editing another field does not press the switch.
    engine().editField(zone, "colors", "@settings/Tints");
    EXPECT_EQ(holder->color(), colours[c.afterPress]);
}

// Level 3 wraps to index 0. Level -1 must give 2, although -1 % 3 is -1 in C++, and its press
// wraps from 2 to 0.
INSTANTIATE_TEST_SUITE_P(SharedMaterialColorChanger, TintByLevel,
                         ::testing::Values(LevelTint{1, 1, 2}, LevelTint{3, 0, 1}, LevelTint{4, 1, 2}, LevelTint{0, 0, 1},
                                           LevelTint{-1, 2, 0}));

// Level 2 of three colours gives index 2, blue. The new renderer is blue without a changer in its
// scene, because the colour was written into the material asset, which outlives the scene.
TEST_F(TintTest, TheTintHoldsForLaterScenesAndTemplateInstances) {
    save->currentLevel = 2;
    changer({kRed, kGreen, kBlue});
    launch->frames(1);

    auto tile = scentstack_test::makeTemplate(
        "Tile", scentstack_test::objectDesc("tile", "Tile", {scentstack_test::componentDesc("MeshRenderer", {{"material", "@materials/Floor"}})}));
    // A template built after the tint (the next scene's objects are built the same way).
    engine().loadEmptyScene("Next");
    auto& copy = engine().instantiate(tile);
    EXPECT_EQ(copy.get<MeshRenderer>()->color(), kBlue);
}

// No frame runs, so the press alone is tested: it must warn, turn the switch off and leave the
// material white.
TEST_F(TintTest, ThePressWithoutAHolderWarnsAndChangesNothing) {
    auto& zone = changer({kRed, kGreen, kBlue}, false);
    engine().editField(zone, "updateColor", true);
    EXPECT_FALSE(zone.updateColor);
    EXPECT_TRUE(engine().log().contains("Shared material holder is null! Assign an object with a mesh renderer component!"));
    EXPECT_EQ(holder->color(), kWhite);
    EXPECT_EQ(engine().assets().material("Floor")->baseColor, kWhite);
}

// With no colours the count is zero, and a remainder by zero is undefined in C++, so the component
// has to stop before the index is worked out.
TEST_F(TintTest, AnEmptyColourListChangesNothing) {
    save->currentLevel = 2;
    auto& zone = changer({});
    launch->frames(1);
    engine().editField(zone, "updateColor", true);
    EXPECT_EQ(holder->color(), kWhite);
    EXPECT_EQ(other->color(), kWhite);
    // Two warnings for two attempts: the first frame and the press.
    EXPECT_EQ(launch->logCount("SharedMaterialColorChanger on \"Zone\": the colour list \"Tints\" is empty"), 2);
}

// The constant must equal the id computed from the property's text, and another name must not give
// the same id.
TEST(ShaderPropertyId, IsStableAndTellsNamesApart) {
    EXPECT_EQ(SharedMaterialColorChanger::BaseColor, Reusable::Zoning::shaderPropertyId("_BaseColor"));
    EXPECT_NE(Reusable::Zoning::shaderPropertyId("_BaseColor"), Reusable::Zoning::shaderPropertyId("_MainTex"));
}

} // namespace
