// The shipped Runner scene drawn at 540x960, checked for what a player must see in the world: the
// track in its material's colour where the camera puts the track, the player's hand on the side
// of the screen it was dragged to, the outline on the hand's silhouette but not on the flat
// track, and the depth-and-normals texture holding the track's upward face.
#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/game_render_fixture.h"
#include "platform/core/asset_database.h"
#include "platform/core/transform.h"
#include "platform/gfx/depth_normals_packing.h"
#include "platform/gfx/render_pipeline.h"
#include "platform/scene/mesh_renderer.h"
#include "render/depth_normals_feature.h"
#include "render/depth_normals_probe.h"
#include "render/pipeline_setup.h"

namespace render_test {
namespace {

using platform::gfx::Lighting;
using platform::scene::MeshRenderer;

// The procedural stripes alternate a full-brightness band and one about three quarters as bright;
// filtering in the distance blends the two.
constexpr float kStripesDarkBand = 0.75f;
// How far, in 0-255 steps of any channel, a pixel may be from the colour it should have: the
// rounding of textures and of the read-back, and the coarse steps of litDistance's search.
constexpr int kColourTolerance = 8;

// How far `px` is from `base` as the lit shader can draw it: the colour times a texture brightness
// from `darkest` to 1, under the ambient light plus the directional light at any strength from
// none to full (which depends on the face's angle to the light). The largest channel difference
// to the closest such colour, in 0-255 steps.
int litDistance(glm::ivec4 px, const Color& base, const Lighting& light, float darkest) {
    const glm::vec3 colour(base.r, base.g, base.b);
    int best = 1 << 20;
    for (int i = 0; i <= 50; ++i)
        for (int j = 0; j <= 20; ++j) {
            const float strength = i / 50.0f;
            const float texel = darkest + (1.0f - darkest) * (j / 20.0f);
            const glm::vec3 want =
                glm::min(colour * texel * (light.ambient + light.lightColor * strength), glm::vec3(1.0f)) * 255.0f;
            int worst = 0;
            for (int k = 0; k < 3; ++k) worst = std::max(worst, int(std::lround(std::abs(px[k] - want[k]))));
            best = std::min(best, worst);
        }
    return best;
}

bool dark(glm::ivec4 p) { return p.r < 70 && p.g < 70 && p.b < 70; }

class GameWorldRender : public GameRenderTest {
protected:
    const Lighting& light() const { return s_renderer->scene().lighting; }
    glm::vec3 playerPosition() { return named("Player_Hand").transform().position(); }
    // The renderer of the track the current level runs on.
    MeshRenderer& track() {
        auto t = game->scene().find("Track");
        MeshRenderer* r = t ? t->get<MeshRenderer>() : nullptr;
        if (!r) throw std::runtime_error("the level has no track with a mesh renderer");
        return *r;
    }
    // A part of the player's hand by its path under the player.
    platform::core::Transform& handPart(const char* path) {
        platform::core::Transform* part = named("Player_Hand").transform().find(path);
        if (!part) throw std::runtime_error(std::string("the player has no part \"") + path + "\"");
        return *part;
    }
    // Points on the track's top face just behind the player, across the lanes but clear of the
    // lane lines at a third and two thirds of its width: the bottom of the screen, where nothing
    // stands between them and the camera during a run.
    std::vector<glm::vec3> openTrack() {
        const glm::vec3 player = playerPosition();
        const auto& t = track().transform();
        std::vector<glm::vec3> points;
        for (float dz : {-10.0f, -7.0f})
            for (float across : {0.25f, 0.415f, 0.585f, 0.75f}) {
                const glm::vec3 top = t.transformPoint({across - 0.5f, 0.5f, 0});
                points.push_back({top.x, top.y, player.z + dz});
            }
        return points;
    }
    void expectOnScreen(glm::vec2 p, const char* what) {
        EXPECT_TRUE(p.x >= 0 && p.y >= 0 && p.x < kScreen.x && p.y < kScreen.y)
            << what << " at (" << p.x << ", " << p.y << ") is on the screen";
    }
    // A rightward drag of `pixels` (negative: leftward) of the finger held since the run started,
    // over `steps` frames.
    void drag(float pixels, int steps) {
        const glm::vec2 from = input().pointerPosition();
        for (int i = 1; i <= steps; ++i) {
            input().pointerMove(from + glm::vec2(pixels * i / steps, 0));
            frames(1);
        }
    }
};

TEST_F(GameWorldRender, TheRunShowsTheTrackInItsMaterialsColourWhereTheTrackIs) {
    startRun(150);
    // The track draws the level's shared track material, the asset the level names, untinted by
    // any copy of its own.
    const MeshRenderer& r = track();
    ASSERT_TRUE(r.sharedMaterial());
    EXPECT_EQ(r.sharedMaterial().shared(), game->assets().material("Track")) << r.sharedMaterial().name();
    EXPECT_FALSE(r.hasInstanceMaterial());
    const platform::core::Material& material = r.drawnMaterial();
    const float darkest = material.texture == "stripes" ? kStripesDarkBand : 1.0f;

    const auto image = shot();
    for (const glm::vec3& p : openTrack()) {
        const glm::vec2 at = onScreen(p);
        expectOnScreen(at, "the track");
        const glm::ivec4 px = pixel(image, at);
        EXPECT_LE(litDistance(px, material.baseColor, light(), darkest), kColourTolerance)
            << "the track's colour at world (" << p.x << ", " << p.z << "), screen (" << at.x << ", " << at.y
            << "): drawn " << px.r << " " << px.g << " " << px.b;
    }
}

TEST_F(GameWorldRender, TheHandDraggedRightShowsRightOfCentreAndDraggedLeftLeftOfIt) {
    startRun(60);
    const float centre = kScreen.x / 2.0f;
    const Color trackColour = track().drawnMaterial().baseColor;
    const Color skin = handPart("player_hand/Palm").object().get<MeshRenderer>()->drawnMaterial().baseColor;
    // A drag a third of the screen to the right, then two thirds back to the left. The camera
    // follows the hand with a lag, so just after each drag the hand is off the camera's axis on
    // the side it went.
    for (const float pixels : {180.0f, -360.0f}) {
        const bool right = pixels > 0;
        drag(pixels, 20);
        const float offAxis = playerPosition().x - gameCamera().transform().position().x;
        ASSERT_GT(right ? offAxis : -offAxis, 1.5f) << "the hand has moved off the camera's axis to its side";
        // The front of the palm's top face: the cuff hides the rest of it from the camera.
        const glm::vec3 palm = handPart("player_hand/Palm").transformPoint({0, 0.5f, 0.35f});
        const glm::vec2 at = onScreen(palm);
        EXPECT_EQ(at.x > centre + 20, right) << "screen x " << at.x;
        EXPECT_EQ(at.x < centre - 20, !right) << "screen x " << at.x;
        const auto image = shot();
        const glm::ivec4 px = pixel(image, at);
        EXPECT_LE(litDistance(px, skin, light(), 1.0f), kColourTolerance)
            << "the palm is drawn where the camera puts it, dragged " << pixels << ": " << px.r << " " << px.g << " "
            << px.b;
        EXPECT_GT(litDistance(px, trackColour, light(), kStripesDarkBand), 3 * kColourTolerance) << "not the track";
    }
}

TEST_F(GameWorldRender, TheOutlineDrawsTheHandsSilhouetteAndLeavesTheFlatTrackAlone) {
    startRun(150);
    // The shipped settings draw the outline: the first shot is the game's own.
    const auto outlined = shot();
    auto& pipeline = game->service<platform::gfx::RenderPipeline>();
    render::setExtrasActive(pipeline, false);
    const auto plain = shot();
    render::setExtrasActive(pipeline, true);

    // The sleeve's left edge, halfway up its back face, stands against the track.
    for (const glm::vec3 local : {glm::vec3(-0.5f, 0, -0.5f), glm::vec3(0.5f, 0, -0.5f)}) {
        const glm::vec2 edge = onScreen(handPart("player_hand/Sleeve").transformPoint(local));
        int darkOutlined = 0, darkPlain = 0;
        for (int dx = -3; dx <= 3; ++dx) {
            darkOutlined += dark(pixel(outlined, edge + glm::vec2(dx, 0)));
            darkPlain += dark(pixel(plain, edge + glm::vec2(dx, 0)));
        }
        EXPECT_GT(darkOutlined, 0) << "a dark line on the sleeve's edge at (" << edge.x << ", " << edge.y << ")";
        EXPECT_EQ(darkPlain, 0) << "nothing dark there without the outline";
    }
    for (const glm::vec3& p : openTrack()) {
        const glm::vec2 at = onScreen(p);
        const glm::ivec4 a = pixel(outlined, at), b = pixel(plain, at);
        EXPECT_LE(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b), 3)
            << "the flat track at (" << at.x << ", " << at.y << ") is the same with the outline on and off";
    }
}

TEST_F(GameWorldRender, TheDepthNormalsTextureHoldsTheTracksUpwardFace) {
    startRun(150);
    auto& pipeline = game->service<platform::gfx::RenderPipeline>();
    auto& probe = static_cast<DepthNormalsProbe&>(pipeline.addFeature(std::make_unique<DepthNormalsProbe>()));
    shot();
    ASSERT_EQ(probe.pass.size, kScreen) << "the game camera's frame has the texture, at the camera's size";

    // The track's top faces up: seen from the camera, up turned into the camera's frame, where
    // looking down on the track turns it towards the camera.
    const glm::vec3 up = glm::inverse(gameCamera().transform().rotation()) * glm::vec3(0, 1, 0);
    ASSERT_LT(up.z, -0.2f);
    for (const glm::vec3& p : openTrack()) {
        const glm::vec3 at = gameCamera().worldToScreen(p, kScreen);
        const glm::vec4 texel = probe.pass.at(glm::vec2(at));
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(texel[k], up[k], 0.02f) << "normal component " << k << " at (" << at.x << ", " << at.y << ")";
        EXPECT_NEAR(texel.w, at.z, 0.02f * at.z) << "the view depth of the track there";
    }
}

} // namespace
} // namespace render_test
