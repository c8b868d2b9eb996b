// The list settings assets and the scene loader, follow and colour behaviours as data files see
// them: registered names, fields in order, bound operations, and lists loaded from files.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/configs/boolean_list.h"
#include "kit/configs/color_list.h"
#include "kit/configs/string_list.h"
#include "kit/kit_fixture.h"
#include "platform/core/type_info.h"
#include "support/memory_asset_source.h"

namespace {

using platform::core::TypeCategory;
using platform::core::TypeRegistry;

// Data files refer to types and fields by these strings, so renaming or reordering one in code
// shows up here.
TEST(KitListTypes, AreRegisteredUnderTheirDataFileNamesWithTheirFieldsInOrder) {
    struct Case {
        const char* name;
        TypeCategory category;
        std::vector<std::string> fields;
        std::vector<std::string> operations;
    };
    // Settings assets and components share one table because both are found in the same registry;
    // the category column tells them apart.
    const Case table[] = {
        {"StringList", TypeCategory::SettingsAsset, {"items"}, {}},
        {"BooleanList", TypeCategory::SettingsAsset, {"items"}, {}},
        {"ColorList", TypeCategory::SettingsAsset, {"items"}, {}},
        {"LevelLoader", TypeCategory::Component, {"preventLoadOnCreate", "sceneNames", "sceneActiveStatus", "printSceneStatus"},
         {"LoadSaveFile"}},
        {"TargetFollow", TypeCategory::Component, {"keepStartingYPosition", "followOffset", "followTarget", "startingYPosition"}, {}},
        {"BackgroundColorChange", TypeCategory::Component, {"levelCountToChangeColor", "mr", "bgMaterials"}, {}},
        {"SharedMaterialColorChanger", TypeCategory::Component, {"updateColor", "sharedMaterialHolder", "colors", "colorCounter"}, {}},
    };
    for (const Case& c : table) {
        const platform::core::TypeInfo* t = TypeRegistry::instance().find(c.name);
        // Has to stop the test, since the lines below dereference the type.
        ASSERT_NE(t, nullptr) << c.name;
        EXPECT_EQ(t->category, c.category) << c.name;
        EXPECT_TRUE(t->create) << c.name;
        std::vector<std::string> fields;
        for (const auto& f : t->fields) fields.push_back(f.name);
        // Compares the whole list, so an added, missing or moved field fails, whereas the
        // operations below are only looked up one by one.
        EXPECT_EQ(fields, c.fields) << c.name;
        for (const auto& op : c.operations) EXPECT_NE(t->findOperation(op), nullptr) << c.name << "." << op;
    }
}

// Does not derive from KitTest, whose launch is built without an asset source.
class ListFiles : public ::testing::Test {
protected:
    ListFiles() : launch(dir.path(), source) {}

    // Adds a settings file that exists only in memory, with its fields given as JSON text. The
    // locator's path, such as settings/Flags.json, is what a load error names.
    void add(const char* name, const char* type, const char* fields) {
        platform::core::SettingsDesc d;
        d.name = name;
        d.type = type;
        d.fields = nlohmann::json::parse(fields);
        d.path = {};
        d.source = std::make_shared<scentstack_test::MemoryLocator>(std::string("settings/") + name + ".json");
        source->addSettings(d);
    }
    // Gives null when the asset is of another type than T.
    template <class T>
    std::shared_ptr<const T> load(const char* name) {
        return std::dynamic_pointer_cast<const T>(launch.engine.assets().settings(name));
    }

    // Members are built in declaration order, and launch takes both the folder and the source, so
    // it must stay last.
    kit_test::TempDir dir;
    // Shared with the engine, so files added after the launch is built are still found.
    std::shared_ptr<scentstack_test::MemoryAssetSource> source = std::make_shared<scentstack_test::MemoryAssetSource>();
    kit_test::Launch launch;
};

TEST_F(ListFiles, LoadTheirItemsFromSettingsFiles) {
    add("Names", "StringList", R"({"items": ["Level1", "Level2"]})");
    add("Flags", "BooleanList", R"({"items": [true, false, true]})");
    // The three ways to write a colour: a hex string, three numbers, for which alpha becomes 1,
    // and four numbers with alpha given, here 0.25.
    add("Tints", "ColorList", R"({"items": ["#FF0000", [0, 0.5, 1], [0, 0, 0, 0.25]]})");
    // A file without the items field loads as an empty list instead of failing.
    add("Nothing", "StringList", "{}");
    ASSERT_TRUE(load<Reusable::Configs::StringList>("Names"));
    EXPECT_EQ(load<Reusable::Configs::StringList>("Names")->items, (std::vector<std::string>{"Level1", "Level2"}));
    EXPECT_EQ(load<Reusable::Configs::BooleanList>("Flags")->items, (std::vector<bool>{true, false, true}));
    const auto tints = load<Reusable::Configs::ColorList>("Tints");
    // Stops the test before the indexing below if an item is missing.
    ASSERT_EQ(tints->items.size(), 3u);
    EXPECT_EQ(tints->items[0], (platform::core::Color{1, 0, 0, 1}));
    EXPECT_EQ(tints->items[1], (platform::core::Color{0, 0.5f, 1, 1}));
    EXPECT_EQ(tints->items[2], (platform::core::Color{0, 0, 0, 0.25f}));
    EXPECT_TRUE(load<Reusable::Configs::StringList>("Nothing")->items.empty());
}

TEST_F(ListFiles, ABadItemIsRefusedWithItsPlace) {
    add("Flags", "BooleanList", R"({"items": [true, "yes"]})");
    // Caught by hand because the message is checked too, not just the exception's type.
    try {
        launch.engine.assets().settings("Flags");
        FAIL() << "the list was accepted";
    } catch (const platform::core::LoadError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("settings/Flags.json"), std::string::npos) << message;
        // Positions count from zero: "yes" is the second item, so the message must say items[1].
        EXPECT_NE(message.find("items[1]"), std::string::npos) << message;
    }
}

} // namespace
