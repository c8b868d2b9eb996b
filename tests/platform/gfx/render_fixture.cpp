/*
 * Holds what the rendering tests share for the whole program: the window, the renderer and the
 * reason for skipping, and a scratch project folder. The folder is built on first use and each
 * test's engine reads it through assetSource(). camera() adds a tagged camera to that engine's
 * scene.
 */
#include "platform/gfx/render_fixture.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

#include <unistd.h>

#include "platform/assets/file_asset_source.h"
#include "platform/scene/camera.h"

namespace render_test {

std::unique_ptr<platform::window::Window> RenderTest::s_window;
std::unique_ptr<platform::gfx::Renderer> RenderTest::s_renderer;
std::string RenderTest::s_skipReason;

const std::filesystem::path& RenderTest::assetsDir() {
    static const std::filesystem::path dir = [] {
        // The process id keeps test programs running side by side apart; a folder left by an
        // earlier process with the same id is cleared first.
        auto d = std::filesystem::path(::testing::TempDir()) / ("scentstack_render_assets_" + std::to_string(::getpid()));
        std::filesystem::remove_all(d);
        std::filesystem::create_directories(d / "scenes");
        std::ofstream(d / "project.json") << "{}";
        std::ofstream(d / "scenes" / "index.json") << R"({"scenes": []})";
        // The labels' font, read from the assets like every file.
        std::filesystem::create_directories(d / "fonts");
        std::filesystem::copy_file(std::filesystem::path(SCENTSTACK_ASSETS_DIR) / "fonts" / "DejaVuSans.ttf",
                                   d / "fonts" / "DejaVuSans.ttf");
        return d;
    }();
    // Removed when the test program ends; registered after `dir` is made, so it runs while `dir` still lives.
    static void (*const removeDir)() = [] {
        // This overload reports failure without throwing; an exception leaving an exit handler
        // would terminate the program.
        std::error_code ignored;
        std::filesystem::remove_all(assetsDir(), ignored);
    };
    // Registers in a static's initialiser, so it happens once however often assetsDir() is called.
    [[maybe_unused]] static const bool removedAtExit = (std::atexit(removeDir), true);
    return dir;
}

std::shared_ptr<AssetSource> RenderTest::assetSource() {
    return std::make_shared<platform::assets::FileAssetSource>(assetsDir());
}

SceneObject& RenderTest::camera(glm::vec3 position, glm::vec3 euler) {
    SceneObject& o = scene().createObject("Main Camera");
    o.setTag("MainCamera");
    o.transform().setLocalPosition(position);
    o.transform().setLocalEulerAngles(euler);
    auto& c = o.add<platform::scene::Camera>();
    c.backgroundColor = {0.1f, 0.1f, 0.1f, 1.0f};
    return o;
}

} // namespace render_test
