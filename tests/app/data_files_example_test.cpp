// The example scene of docs/data-files.md loads as written, with the project's own assets.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/engine_setup.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/scene/mesh_renderer.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// The first ```json block after `heading` in the page.
std::string jsonBlockAfter(const fs::path& page, const std::string& heading) {
    // An unreadable page leaves the text empty, so it ends in the same empty result as a missing
    // heading, opening fence or closing fence.
    std::ifstream in(page);
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    const size_t at = s.find(heading);
    if (at == std::string::npos) return {};
    // The search does not stop at the next heading: if this section had no JSON block, one from a
    // later section would be returned.
    const size_t open = s.find("```json\n", at);
    if (open == std::string::npos) return {};
    // Skips the opening fence: three backticks, four letters and the newline make 8 characters.
    const size_t body = open + 8;
    const size_t close = s.find("```", body);
    return close == std::string::npos ? std::string() : s.substr(body, close - body);
}

TEST(DataFilesExample, TheSceneOfThePageLoadsWithTheProjectsAssets) {
    test_support::TempDir dir("docs");
    // The docs directory is looked up beside the assets directory.
    const std::string scene = jsonBlockAfter(fs::path(app::defaultAssetsDir()).parent_path() / "docs" / "data-files.md", "## Scenes");
    ASSERT_FALSE(scene.empty()) << "no JSON example under \"## Scenes\"";
    const fs::path file = dir.path() / "Example.json";
    // The temporary stream closes at the end of this statement, so the whole scene is on disk
    // before loadScene reads it.
    std::ofstream(file) << scene;

    auto engine = app::makeEngine({{}, dir.path() / "data", 1});
    engine->log().setEcho(false);
    ASSERT_NO_THROW(engine->loadScene(file.string()));
    EXPECT_EQ(engine->scene().name(), "Sandbox");
    auto gm = engine->scene().find("GameManager");
    ASSERT_TRUE(gm);
    EXPECT_TRUE(gm->transform().find("Child"));
    EXPECT_TRUE(engine->scene().find("Player_Hand"));
    auto bottle = engine->scene().find("Bottle1");
    // Asserted rather than expected, because the lines below go through the object.
    ASSERT_TRUE(bottle) << "the template instance";
    EXPECT_EQ(bottle->tag(), "Perfume");
    auto* cap = bottle->transform().find("Cap");
    ASSERT_NE(cap, nullptr);
    // The material is read from the Cap child, not from the bottle itself, to show that an
    // override reaches a part inside the template.
    const auto* renderer = cap->object().get<platform::scene::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->sharedMaterial().name(), "Gold") << "the override reached the instance's part";
}

} // namespace
