// The shipped game drawn as a player sees it: the game's own engine (every service, the render
// pipeline with its settings) on the Runner scene, stepped at a fixed 1/60 s and drawn at 540x960
// into the off-screen window of RenderTest.
#pragma once

#include <fstream>
#include <memory>
#include <string>

#include "app/engine_setup.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/gfx/render_fixture.h"
#include "platform/input/input_service.h"
#include "platform/scene/camera.h"
#include "platform/ui/ui_system.h"
#include "support/temp_dir.h"

namespace render_test {

class GameRenderTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped()) return;
        if (!storedProgress.empty()) std::ofstream(dir.path() / "settings.json") << storedProgress;
        game = app::makeEngine({{}, dir.path(), 1});
        game->log().setEcho(false);
        input().setScreenSize(kScreen.x, kScreen.y);
        game->loadScene(0);
        while (game->scene().name() != "Runner") game->runFixedFrame(60.0);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) game->runFixedFrame(60.0);
    }
    platform::gfx::Image shot() {
        s_renderer->render(*game, kScreen);
        return platform::gfx::Renderer::readPixels(kScreen);
    }
    platform::input::InputState& input() { return game->service<platform::input::InputService>().state(); }
    platform::core::SceneObject& named(const char* name) {
        auto o = game->scene().findIncludingInactive(name);
        EXPECT_TRUE(o) << name;
        return *o;
    }
    platform::scene::Camera& gameCamera() {
        auto* cam = platform::scene::Camera::main(game->scene());
        EXPECT_NE(cam, nullptr) << "the Runner scene has a main camera";
        return *cam;
    }
    // Where `world` shows on the screen (pixels from the bottom left) through the game camera.
    glm::vec2 onScreen(glm::vec3 world) { return glm::vec2(gameCamera().worldToScreen(world, kScreen)); }

    // The finger goes down on the touch area as the input phase would put it there.
    void press(glm::vec2 at) {
        input().pointerDown(at);
        game->service<platform::ui::UiSystem>().pointerDown(at);
    }
    // Starts the run with a press in the middle of the screen and lets it go on for `steps` frames.
    void startRun(int steps) {
        frames(20);
        press(glm::vec2(kScreen) * 0.5f);
        frames(steps);
    }

    test_support::TempDir dir{"gamerender"};
    std::string storedProgress; // the stored settings of the launch, if a test sets them before SetUp
    std::unique_ptr<platform::core::Engine> game;
};

} // namespace render_test
