// The conveyor band: its own material copy scrolls along v; other users of the material stand still.
#include "game/band_script.h"
#include "game/game_fixture.h"
#include "platform/core/scene_object.h"
#include "platform/scene/mesh_renderer.h"

namespace game_test {
namespace {

TEST_F(GameTest, TheBandScrollsItsOwnMaterialAtMinus2Point5PerSecondWithoutWrapping) {
    platform::core::Material belt;
    belt.name = "TestBelt";
    // A start away from zero shows that the scroll adds to the material's own offset and leaves x
    // alone.
    belt.textureOffset = {0.25f, 0.5f};
    engine().assets().addMaterial(belt);
    platform::core::AssetRef<platform::core::Material> shared(engine().assets().material("TestBelt"), "TestBelt");

    auto& s = engine().loadEmptyScene("Band");
    auto& band = s.createObject("Band");
    auto& renderer = band.add<platform::scene::MeshRenderer>();
    renderer.setSharedMaterial(shared);
    band.add<BandScript>();
    auto& other = s.createObject("OtherBelt").add<platform::scene::MeshRenderer>();
    other.setSharedMaterial(shared);

    frames(60);
    EXPECT_NEAR(renderer.textureOffset().x, 0.25f, 1e-6);
    // Sixty frames make one second, so v goes from 0.5 to -2.0; wrapped it would be 0.
    EXPECT_NEAR(renderer.textureOffset().y, 0.5f - 2.5f, 1e-4) << "no wrap into [0, 1)";
    EXPECT_TRUE(renderer.hasInstanceMaterial());
    // Both renderers were given the same shared material, so an unchanged offset here and on the
    // asset shows that the scroll went to the band's copy.
    EXPECT_EQ(other.textureOffset(), glm::vec2(0.25f, 0.5f));
    EXPECT_EQ(engine().assets().material("TestBelt")->textureOffset, glm::vec2(0.25f, 0.5f));
}

TEST_F(GameTest, ABandWithoutARendererSaysSoOnce) {
    engine().loadEmptyScene("Band").createObject("Band").add<BandScript>();
    frames(5);
    // Five frames without a renderer leave one log line, not one a frame.
    EXPECT_EQ(logCount("BandScript on \"Band\": no MeshRenderer"), 1);
}

} // namespace
} // namespace game_test
