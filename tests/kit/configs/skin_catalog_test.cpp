// The shop's skin list as a settings file: records read in order, found by id, and a bad record
// refused with its place and what is wrong.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kit/configs/skin_catalog.h"
#include "kit/kit_fixture.h"
#include "support/memory_asset_source.h"

namespace {

using Reusable::Configs::SkinCatalog;
using Reusable::Configs::SkinPart;

// Puts skin lists written as JSON text through the engine's own settings loading, with memory in
// place of files. The fixture and the launched engine share one source, so a description passed to
// add() can then be loaded by its name, and add() has to come before that load. One test inspects
// the catalog that comes back; the other expects a LoadError and searches its text.
class SkinFiles : public ::testing::Test {
protected:
    SkinFiles() : launch(dir.path(), source) {}

    // `skins` is the text of the whole array, brackets included; malformed JSON throws here,
    // before the engine sees it.
    void add(const char* name, const std::string& skins) {
        platform::core::SettingsDesc d;
        d.name = name;
        d.type = "SkinCatalog";
        d.fields = nlohmann::json::parse(R"({"skins": )" + skins + "}");
        // For "Bad0" the locator is made from "settings/Bad0.json", the path the refusal test
        // looks for in the message.
        d.source = std::make_shared<scentstack_test::MemoryLocator>(std::string("settings/") + name + ".json");
        source->addSettings(d);
    }

    kit_test::TempDir dir;
    std::shared_ptr<scentstack_test::MemoryAssetSource> source = std::make_shared<scentstack_test::MemoryAssetSource>();
    // Stays last: members are built in declaration order, and the launch takes both the folder's
    // path and the source.
    kit_test::Launch launch;
};

TEST_F(SkinFiles, ReadInOrderAndFoundById) {
    add("Skins", R"([{"id": 7, "name": "gold glove", "price": 90, "part": "hand", "color": "#FFD700"},
                     {"id": 2, "name": "blue glass", "price": 0, "part": "glass", "color": [0, 0, 1]}])");
    const auto c = std::dynamic_pointer_cast<const SkinCatalog>(launch.engine.assets().settings("Skins"));
    ASSERT_TRUE(c);
    ASSERT_EQ(c->skins.size(), 2u);
    EXPECT_EQ(c->skins[0].name, "gold glove");
    EXPECT_EQ(c->skins[1].part, SkinPart::Glass);
    // Comparing addresses shows that find() points into the list itself and does not hand out a
    // copy.
    EXPECT_EQ(c->find(7), &c->skins[0]);
    EXPECT_EQ(c->find(2)->price, 0);
    EXPECT_EQ(c->find(1), nullptr);
}

TEST_F(SkinFiles, ABadSkinIsRefusedWithItsPlace) {
    struct Case {
        const char* record;
        const char* says;
    } cases[] = {
        {R"({"id": 0, "name": "n", "price": 1, "part": "hand", "color": "#FFFFFF"})", "id"},
        {R"({"id": 1, "name": "n", "price": -5, "part": "hand", "color": "#FFFFFF"})", "price"},
        {R"({"id": 1, "name": "n", "price": 5, "part": "hat", "color": "#FFFFFF"})", "hat"},
        {R"({"id": 1, "name": "n", "price": 5, "part": "hand"})", "color"},
        {R"({"id": 1, "name": "n", "price": 5, "part": "hand", "color": "#FFFFFF", "size": 2})", "size"},
        {R"("gold")", "object"},
    };
    // Numbers the names Bad0 to Bad5, so no case loads another's settings.
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "Bad" + std::to_string(n++);
        // The valid first record pushes the bad one to index 1, so a message that named index 0
        // would fail.
        add(name.c_str(), std::string(R"([{"id": 9, "name": "ok", "price": 1, "part": "sleeve", "color": "#000000"}, )") +
                              c.record + "]");
        try {
            launch.engine.assets().settings(name);
            // Non-fatal, so the remaining cases still run.
            ADD_FAILURE() << c.record << " was accepted";
        } catch (const platform::core::LoadError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("settings/" + name + ".json"), std::string::npos) << message;
            EXPECT_NE(message.find("skins[1]"), std::string::npos) << message;
            EXPECT_NE(message.find(c.says), std::string::npos) << message;
        }
    }
}

} // namespace
