// The mesh renderer's material: shared until the first write, then a copy of its own that no
// other renderer sees; what the state dump shows of it; and how data files set it up.
#include <gtest/gtest.h>

#include "component_data_fixture.h"
#include "platform/scene/mesh_renderer.h"

namespace scene_data_test {
namespace {

using platform::scene::MeshRenderer;

// The constructor registers the red, striped material with the data source before a test loads its
// scene, because both twins refer to it by name. Tests then tell the shared look (red, offset
// 0.25) from a renderer's own copy by the values they write over it.
class MeshRendererTest : public ComponentDataTest {
protected:
    MeshRendererTest() {
        Material zone;
        zone.name = "Zone";
        zone.baseColor = {1, 0, 0, 1};
        zone.texture = "stripes";
        // The offset differs from the zero a renderer without a material reports, so a copy that
        // lost it would show. 0.25 is exact in binary, which lets the tests compare with == and
        // against JSON numbers.
        zone.textureOffset = {0.25f, 0};
        source->addMaterial(zone);
    }

    // Two objects whose renderers share the material "Zone".
    void loadTwins() {
        auto renderer = [] { return componentDesc("MeshRenderer", {{"mesh", "cylinder"}, {"material", "@materials/Zone"}}); };
        source->addScene(makeScene("Twins", {objectDesc("a", "ZoneA", {renderer()}), objectDesc("b", "ZoneB", {renderer()})}));
        engine.loadScene("Twins");
        a = engine.scene().find("ZoneA")->get<MeshRenderer>();
        b = engine.scene().find("ZoneB")->get<MeshRenderer>();
        ASSERT_TRUE(a && b);
        // Addresses are compared, not contents: two separately loaded but equal materials would
        // make the sharing tests below meaningless.
        ASSERT_EQ(a->sharedMaterial().get(), b->sharedMaterial().get()) << "one shared asset";
    }

    // Both stay null until loadTwins fills them. The objects in the engine's scene own the
    // renderers, so these are only borrowed.
    MeshRenderer* a = nullptr;
    MeshRenderer* b = nullptr;
};

TEST_F(MeshRendererTest, TheFirstWriteMakesAnOwnCopyAndLeavesTheSharedMaterialAlone) {
    loadTwins();
    EXPECT_FALSE(a->hasInstanceMaterial());
    EXPECT_EQ(a->color(), (Color{1, 0, 0, 1})) << "reads come from the shared material";

    a->setColor({0, 1, 0, 1});
    EXPECT_TRUE(a->hasInstanceMaterial());
    EXPECT_EQ(a->color(), (Color{0, 1, 0, 1}));
    EXPECT_EQ(a->sharedMaterial()->baseColor, (Color{1, 0, 0, 1})) << "the asset is untouched";
    EXPECT_EQ(b->color(), (Color{1, 0, 0, 1})) << "the other renderer keeps the shared look";
    // The colour of b was read just before, so this also shows that reading makes no copy.
    EXPECT_FALSE(b->hasInstanceMaterial());

    // The copy starts as the shared material and stays the same copy through later writes.
    Material& own = a->material();
    EXPECT_EQ(own.texture, "stripes");
    EXPECT_EQ(own.name, "Zone");
    a->setTextureOffset({0.25f, -2.5f});
    // The same address means the second write reused the copy. A fresh copy of the shared material
    // would bring back red and leave the reference above pointing at the wrong object.
    EXPECT_EQ(&a->material(), &own);
    EXPECT_EQ(a->textureOffset(), glm::vec2(0.25f, -2.5f));
    EXPECT_EQ(a->color(), (Color{0, 1, 0, 1})) << "the colour written before is kept";
    EXPECT_EQ(b->textureOffset(), glm::vec2(0.25f, 0));
}

TEST_F(MeshRendererTest, ANewSharedMaterialDropsTheOwnCopy) {
    loadTwins();
    a->setColor({0, 0, 1, 1});
    Material gold;
    gold.baseColor = {1, 0.8f, 0, 1};
    a->setSharedMaterial(AssetRef<Material>(std::make_shared<const Material>(gold), "Gold"));
    EXPECT_FALSE(a->hasInstanceMaterial());
    EXPECT_EQ(a->color(), (Color{1, 0.8f, 0, 1}));
    // This write forces a new copy. Had the old one survived in any form, the colour would come
    // back as the blue set at the start, not gold.
    a->setTextureOffset({0, 1});
    EXPECT_EQ(a->color(), (Color{1, 0.8f, 0, 1})) << "the next copy is made from the new material";
}

TEST_F(MeshRendererTest, WithoutAMaterialItDrawsPlainWhite) {
    SceneObject& o = engine.scene().createObject("Hand");
    auto& r = o.add<MeshRenderer>();
    EXPECT_EQ(r.color(), (Color{1, 1, 1, 1}));
    EXPECT_EQ(r.textureOffset(), glm::vec2(0));
    // Here the write has no shared material to copy from, so it must start from the plain
    // defaults. The shared reference stays empty afterwards: a write never fills it in.
    r.setColor({1, 1, 1, 0.5f});
    EXPECT_EQ(r.color(), (Color{1, 1, 1, 0.5f}));
    EXPECT_FALSE(r.sharedMaterial());
}

TEST_F(MeshRendererTest, TheStateDumpShowsTheColourAndOffsetAsDrawn) {
    loadTwins();
    // Only the offset of a is written, so its dumped colour is still the red it copied, while b
    // shows the shared 0.25 and no instance.
    a->setTextureOffset({0, -1.5f});
    nlohmann::json own = dumpedFields(*a);
    // The dump goes on naming the shared asset even though a now draws with its own copy; only
    // "instance" tells the two cases apart.
    EXPECT_EQ(own["material"], "@materials/Zone");
    EXPECT_EQ(own["mesh"], "cylinder");
    EXPECT_EQ(own["drawn"], (nlohmann::json{{"color", {1, 0, 0, 1}}, {"textureOffset", {0, -1.5}}, {"instance", true}}));
    nlohmann::json shared = dumpedFields(*b);
    EXPECT_EQ(shared["drawn"], (nlohmann::json{{"color", {1, 0, 0, 1}}, {"textureOffset", {0.25, 0}}, {"instance", false}}));
}

TEST_F(MeshRendererTest, DataFilesSetMeshMaterialAndVisibility) {
    SceneObject& o = loadOne("MeshRenderer", {{"mesh", "bottle"}, {"material", "@materials/Zone"}, {"visible", false}});
    auto* r = o.get<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->mesh, "bottle");
    EXPECT_FALSE(r->visible);
    EXPECT_EQ(r->sharedMaterial().name(), "Zone");
    EXPECT_EQ(warningsContaining("MeshRenderer"), 0);
}

TEST_F(MeshRendererTest, BadRendererDataIsNamedWithTheFileAndPlace) {
    // The state dump writes "drawn", but a data file may not set it. The fault must point to the
    // exact field and suggest "material" instead.
    std::string drawn = loadFault("MeshRenderer", {{"drawn", {{"color", {1, 1, 1, 1}}}}});
    EXPECT_NE(drawn.find("scenes/Data.json"), std::string::npos) << drawn;
    EXPECT_NE(drawn.find("objects[0].components[0].fields.drawn"), std::string::npos) << drawn;
    EXPECT_NE(drawn.find("set \"material\""), std::string::npos) << drawn;

    std::string missing = loadFault("MeshRenderer", {{"material", "@materials/Nope"}});
    EXPECT_NE(missing.find("fields.material"), std::string::npos) << missing;

    // An unknown mesh is milder than an unknown material: the object still loads and one warning
    // is logged. The expected text includes the full list of meshes, so adding a mesh changes this
    // line too.
    loadOne("MeshRenderer", {{"mesh", "cube"}});
    EXPECT_EQ(warningsContaining("MeshRenderer on \"Thing\": unknown mesh \"cube\" (one of: box, sphere, cylinder, capsule, "
                                 "plane, bottle, bottle_liquid)"),
              1);
}

TEST_F(MeshRendererTest, ACopiedObjectGetsItsOwnCopyOfTheRenderersMaterial) {
    loadTwins();
    a->setColor({0, 1, 0, 1});
    SceneObject& copy = engine.copy(a->object());
    auto* c = copy.get<MeshRenderer>();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->hasInstanceMaterial());
    EXPECT_EQ(c->color(), (Color{0, 1, 0, 1}));
    // Only the renderer's own material is duplicated; the shared asset behind both is still the
    // same object.
    EXPECT_EQ(c->sharedMaterial().get(), a->sharedMaterial().get());
    c->setColor({0, 0, 1, 1});
    EXPECT_EQ(a->color(), (Color{0, 1, 0, 1})) << "the copies do not share a material";

    // The twin that was never written to has no own material, and copying it must not create one.
    SceneObject& plain = engine.copy(b->object());
    EXPECT_FALSE(plain.get<MeshRenderer>()->hasInstanceMaterial());
}

} // namespace
} // namespace scene_data_test
