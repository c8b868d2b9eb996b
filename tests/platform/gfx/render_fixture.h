// Rendering tests' common ground: a window on SDL's off-screen driver (no X server needed) with
// a GL 3.3 core context, opened once per test program, and an engine with the UI service whose
// frame is drawn and read back. The engine reads a scratch assets folder of this test program
// (assetsDir()), where tests put the PNG textures and sprites they draw. Tests skip, saying why,
// where no GL context can be made.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/engine.h"
#include "platform/core/screen.h"
#include "platform/gfx/renderer.h"
#include "platform/ui/ui_system.h"
#include "platform/window/window.h"

namespace render_test {

using namespace platform::core;

class RenderTest : public ::testing::Test {
protected:
    static constexpr glm::ivec2 kScreen = platform::core::kDefaultScreenSize;

    static void SetUpTestSuite() {
        // Tests render off-screen, on GL 3.3 exactly, wherever they run.
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("MESA_GL_VERSION_OVERRIDE", "3.3", 1);
        if (s_window) return;
        std::string warning;
        s_window = platform::window::Window::open({kScreen, "render test", false, true}, s_skipReason);
        if (!s_window) return;
        s_renderer = platform::gfx::Renderer::create(s_skipReason, warning);
        if (!s_renderer) s_window.reset();
    }

    void SetUp() override {
        if (!s_window) GTEST_SKIP() << "no OpenGL 3.3 core context on this machine (" << s_skipReason << ")";
        engine.log().setEcho(false);
    }

    Scene& scene() { return engine.scene(); }

    // The assets folder the engine reads: a minimal project, made once per test program.
    static const std::filesystem::path& assetsDir();
    // Writes a `size` PNG filled by `color(x, y)` ({r, g, b, a}, y from the top) under assetsDir().
    template <class F>
    static void writeTestPng(const std::string& relative, glm::ivec2 size, F&& color) {
        platform::gfx::Image image;
        image.size = size;
        image.rgba.resize(static_cast<size_t>(size.x) * size.y * 4);
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x) {
                const glm::u8vec4 c = color(x, y);
                for (int k = 0; k < 4; ++k) image.rgba[(static_cast<size_t>(y) * size.x + x) * 4 + k] = c[k];
            }
        const auto file = assetsDir() / relative;
        std::filesystem::create_directories(file.parent_path());
        std::string error;
        ASSERT_TRUE(platform::gfx::writePng(file, image, error)) << error;
    }

    // A camera tagged "MainCamera" at `position`, turned by `euler` degrees, with a dark background.
    SceneObject& camera(glm::vec3 position, glm::vec3 euler = glm::vec3(0.0f));

    // Draws the current frame and reads it back, rows from the top.
    platform::gfx::Image frame() {
        s_renderer->render(engine, kScreen);
        return platform::gfx::Renderer::readPixels(kScreen);
    }

    // The pixel at screen position `p` (bottom-left origin, as the engine counts).
    static glm::ivec4 pixel(const platform::gfx::Image& image, glm::vec2 p) {
        const int x = glm::clamp(int(p.x), 0, image.size.x - 1);
        const int y = glm::clamp(image.size.y - 1 - int(p.y), 0, image.size.y - 1);
        const uint8_t* px = image.at(x, y);
        return {px[0], px[1], px[2], px[3]};
    }

    static std::shared_ptr<AssetSource> assetSource();

    static std::unique_ptr<platform::window::Window> s_window;
    static std::unique_ptr<platform::gfx::Renderer> s_renderer;
    static std::string s_skipReason;

    Engine engine{assetSource()};
    platform::ui::UiSystem& ui = engine.addService<platform::ui::UiSystem>(engine);
};

} // namespace render_test
