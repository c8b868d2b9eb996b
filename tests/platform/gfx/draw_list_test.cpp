// The frame's draw list, built with no window: what a camera sees of a scene, at which level of
// detail, and in which order it is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/gfx/draw_list.h"
#include "platform/gfx/scene_renderer.h"
#include "platform/scene/blob_shadow.h"
#include "platform/scene/camera.h"
#include "platform/scene/mesh_renderer.h"

namespace {

using platform::core::Color;
using platform::core::SceneObject;
using platform::gfx::Draw;
using platform::gfx::DrawList;
using platform::gfx::MeshCatalog;
using platform::scene::MeshRenderer;

// A portrait screen: its width is 9/16 of its height, so the view is narrower to the sides than up
// and down, which decides what counts as out of view at the side.
constexpr glm::ivec2 kScreen{540, 960};

// Each test fills a real engine's scene through add(), then build() turns it into a draw list that
// is checked as plain data. The engine is declared before the catalog, builder and list, so it is
// destroyed after them.
class DrawListTest : public ::testing::Test {
protected:
    DrawListTest() {
        engine.log().setEcho(false);
        SceneObject& o = engine.scene().createObject("Main Camera");
        o.setTag("MainCamera");
        // Ten units back and looking along +z, so an object at z on the axis has depth z + 10: the
        // boxes at z 0 and 20 are listed at 10 and 30.
        o.transform().setLocalPosition({0, 0, -10});
        o.add<platform::scene::Camera>();
    }
    // An alpha below 1 in the colour sends the object to the translucent list. The returned
    // renderer lets a test adjust the material, visibility or transform before building.
    MeshRenderer& add(const std::string& name, const char* mesh, glm::vec3 position, Color color = {1, 1, 1, 1}, float scale = 1) {
        SceneObject& o = engine.scene().createObject(name);
        o.transform().setLocalPosition(position);
        o.transform().setLocalScale(glm::vec3(scale));
        auto& r = o.add<MeshRenderer>();
        r.mesh = mesh;
        r.setColor(color);
        return r;
    }
    // The result refers to the fixture's one list, which the next build() refills: finish checking
    // one build before starting another.
    const DrawList& build() {
        const auto view = platform::gfx::mainView(engine.scene(), 0.0, kScreen);
        builder.build(engine.scene(), view, kScreen, catalog, list);
        return list;
    }
    // The draws' depths, in the order drawn.
    static std::vector<float> depths(const std::vector<Draw>& draws) {
        std::vector<float> d;
        for (const Draw& x : draws) d.push_back(x.depth);
        return d;
    }

    platform::core::Engine engine;
    MeshCatalog catalog;
    platform::gfx::DrawListBuilder builder;
    DrawList list;
};

TEST_F(DrawListTest, OnlyWhatTheCameraSeesIsListedOpaquesInRunsAndTranslucentsFarToNear) {
    add("near box", "box", {0, 0, 0});
    add("far box", "box", {1, 0, 20});
    add("sphere", "sphere", {-1, 0, 5});
    add("behind", "box", {0, 0, -20});
    // At depth 10 the view reaches only about 3.2 to each side (tan 30° * 10 * 9/16), so x = -200
    // is far outside.
    add("far left", "box", {-200, 0, 0});
    add("near glass", "box", {0, 1, -2}, {1, 1, 1, 0.5f});
    add("far glass", "box", {0, 1, 15}, {1, 1, 1, 0.5f});
    // In view at depth 13 but switched off: it counts as neither drawn nor culled, so eight
    // objects give 5 + 2.
    add("hidden", "box", {0, 0, 3}).visible = false;
    const DrawList& l = build();

    EXPECT_EQ(l.stats.drawn, 5);
    EXPECT_EQ(l.stats.culled, 2) << "behind the camera and far to the side";
    ASSERT_EQ(l.opaque.size(), 3u);
    // The boxes run together, near to far; the sphere's run after them, its nearest being farther.
    EXPECT_EQ(depths(l.opaque), (std::vector<float>{10, 30, 15}));
    EXPECT_TRUE(l.opaque[0].drawnAlike(l.opaque[1]));
    EXPECT_FALSE(l.opaque[1].drawnAlike(l.opaque[2]));
    EXPECT_EQ(catalog[l.opaque[2].mesh].name, "sphere");
    // Blending needs what lies behind to be drawn first, so this order is the reverse of the one
    // within an opaque run.
    EXPECT_EQ(depths(l.translucent), (std::vector<float>{25, 8}));
    // Three indices make a triangle. The four boxes, two opaque and two glass, have a single
    // level; the sphere is counted at the level chosen for it.
    const long boxTriangles = catalog[l.opaque[0].mesh].indexCount[0] / 3;
    EXPECT_EQ(l.stats.triangles, 4 * boxTriangles + catalog[l.opaque[2].mesh].indexCount[l.opaque[2].lod] / 3);
}

TEST_F(DrawListTest, RoundMeshesGetFewerSidesAsTheyShrinkOnScreen) {
    struct Case {
        float depth, scale;
        int lod;
    };
    // Scale over depth falls from 3/10 to 1/15 to 1/160, and the level rises from 0 to 2 with it.
    for (const Case& c : {Case{0, 3, 0}, Case{5, 1, 1}, Case{150, 1, 2}}) {
        engine.scene().createObject("x"); // keeps the scene order changing between cases
        MeshRenderer& r = add("ball", "sphere", {0, 0, c.depth}, {1, 1, 1, 1}, c.scale);
        const DrawList& l = build();
        ASSERT_EQ(l.opaque.size(), 1u) << c.depth;
        EXPECT_EQ(l.opaque[0].lod, c.lod) << "at depth " << c.depth + 10;
        // Without the destroy and the flush, the ball would still be in the scene for the next
        // case, and the count of one would fail. The renderer reference must not be used after
        // this.
        engine.destroy(r.object());
        engine.scene().flushDestroyed();
    }
    add("box", "box", {0, 0, 150});
    EXPECT_EQ(build().opaque[0].lod, 0) << "a box has one level";
}

TEST_F(DrawListTest, MaterialsGiveColourTextureAndLighting) {
    MeshRenderer& striped = add("striped", "box", {0, 0, 0}, {0.5f, 0.25f, 1, 1});
    striped.material().texture = "stripes";
    striped.material().textureScale = {2, 3};
    MeshRenderer& unlit = add("unlit", "plane", {2, 0, 0});
    unlit.material().shader = "Unlit";
    const DrawList& l = build();
    ASSERT_EQ(l.opaque.size(), 2u);
    // Told apart by closedness, as a box is closed and a plane is not, so the test does not depend
    // on the order of the two draws.
    const Draw& a = l.opaque[0].closed ? l.opaque[0] : l.opaque[1];
    const Draw& b = l.opaque[0].closed ? l.opaque[1] : l.opaque[0];
    EXPECT_EQ(a.color, glm::vec4(0.5f, 0.25f, 1, 1));
    EXPECT_EQ(catalog.textureName(a.texture), "stripes");
    // The material's scale is in x and y; z and w stay zero here.
    EXPECT_EQ(a.textureTransform, glm::vec4(2, 3, 0, 0));
    EXPECT_TRUE(a.lit);
    EXPECT_FALSE(b.lit);
    EXPECT_FALSE(b.closed) << "a plane is open: both sides drawn";
    EXPECT_EQ(b.texture, 0) << "no texture";
}

TEST_F(DrawListTest, AMirroringTransformTurnsTheWindingsOfClosedMeshesOnly) {
    // One negative axis reverses the winding, which matters where back faces are culled. The plane
    // is drawn from both sides, so its draw stays unmirrored.
    add("box", "box", {0, 0, 0}).transform().setLocalScale({-1, 1, 1});
    add("plane", "plane", {2, 0, 0}).transform().setLocalScale({-1, 1, 1});
    const DrawList& l = build();
    ASSERT_EQ(l.opaque.size(), 2u);
    for (const Draw& d : l.opaque) EXPECT_EQ(d.mirrored, d.closed) << catalog[d.mesh].name;
}

TEST_F(DrawListTest, BlobShadowsFadeWithHeightAndLeaveTheViewLikeObjects) {
    struct Case {
        glm::vec3 position;
        bool listed;
    };
    // With the ground at -1, the first object is 1.5 above it and casts a shadow. The second, 51
    // above, has faded out; the third is low enough but 30 behind the camera.
    for (const Case& c : {Case{{0, 0.5f, 0}, true}, Case{{0, 50, 0}, false}, Case{{0, 0.5f, -40}, false}}) {
        SceneObject& o = engine.scene().createObject("shadowed");
        o.transform().setLocalPosition(c.position);
        auto& shadow = o.add<platform::scene::BlobShadow>();
        shadow.groundHeight = -1;
        const DrawList& l = build();
        ASSERT_EQ(l.shadows.size(), c.listed ? 1u : 0u) << c.position.y << " " << c.position.z;
        if (c.listed) {
            // The height passed is measured from the ground: 0.5 - (-1) = 1.5.
            EXPECT_NEAR(l.shadows[0].color.a, shadow.opacityAt(1.5f), 1e-6f);
            EXPECT_FALSE(l.shadows[0].lit);
            EXPECT_EQ(catalog.textureName(l.shadows[0].texture), "blob");
            EXPECT_NEAR(l.shadows[0].model[3].y, -1 + 0.02f, 1e-5f) << "just over the ground";
        }
        engine.destroy(o);
        engine.scene().flushDestroyed();
    }
}

TEST_F(DrawListTest, WithoutACameraNothingIsListed) {
    add("box", "box", {0, 0, 0});
    // The box would be listed at depth 10 if the fixture's camera were still there; the flush
    // makes sure it is gone before the build.
    engine.destroy(*engine.scene().find("Main Camera"));
    engine.scene().flushDestroyed();
    const DrawList& l = build();
    EXPECT_TRUE(l.opaque.empty());
    EXPECT_EQ(l.stats.drawn, 0);
}

} // namespace
