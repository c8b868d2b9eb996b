// The shipped looks (assets/templates/look/) are drawn parts only: placed under a gameplay object,
// a part with a collider, a tag or a behaviour would change how the level plays. Besides its
// renderer a part may carry the data-only drawing components (a pose for the animator's flags).
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/engine_setup.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_info.h"
#include "platform/scene/animator_pose.h"
#include "platform/scene/mesh_renderer.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// "look/station", "look/zones/zone01", ...: every template file under the looks' folder.
std::vector<std::string> lookTemplateNames() {
    const fs::path templates = fs::path(app::defaultAssetsDir()) / "templates";
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(templates / "look")) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        names.push_back(fs::relative(entry.path(), templates).replace_extension().generic_string());
    }
    return names;
}

// Counts the renderers in `o`'s hierarchy and reports any part that is more than drawn.
void checkDrawnOnly(const platform::core::SceneObject& o, const std::string& look, int& renderers) {
    EXPECT_EQ(o.tag(), "Untagged") << look << ": \"" << o.path() << "\"";
    for (const auto& c : o.components()) {
        if (dynamic_cast<const platform::scene::AnimatorPose*>(c.get())) continue;
        const auto* renderer = dynamic_cast<const platform::scene::MeshRenderer*>(c.get());
        if (!renderer) {
            ADD_FAILURE() << look << ": \"" << o.path() << "\" carries a " << c->type().name;
            continue;
        }
        ++renderers;
        EXPECT_TRUE(renderer->sharedMaterial()) << look << ": \"" << o.path() << "\" has no material";
    }
    for (size_t i = 0; i < o.transform().childCount(); ++i) checkDrawnOnly(o.transform().child(i).object(), look, renderers);
}

TEST(LookTemplates, EveryShippedLookIsDrawnPartsOnly) {
    test_support::TempDir dir("looks");
    auto engine = app::makeEngine({{}, dir.path() / "data", 1});
    engine->log().setEcho(false);
    const std::vector<std::string> looks = lookTemplateNames();
    ASSERT_FALSE(looks.empty()) << "no templates under assets/templates/look";
    for (const std::string& look : looks) {
        engine->loadEmptyScene(look);
        std::shared_ptr<const platform::core::ObjectTemplate> source;
        ASSERT_NO_THROW(source = engine->assets().objectTemplate(look)) << look;
        const platform::core::SceneObject& root = engine->instantiate(*source);
        int renderers = 0;
        checkDrawnOnly(root, look, renderers);
        EXPECT_GT(renderers, 1) << look << ": a look is built from several parts";
    }
}

} // namespace
