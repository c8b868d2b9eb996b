// The animator's bool parameters: set and read by name, defaults from data files, reported
// mistakes, and what the state dump shows.
#include <gtest/gtest.h>

#include "component_data_fixture.h"
#include "platform/scene/animator.h"

namespace scene_data_test {
namespace {

using platform::scene::Animator;

// The empty subclass gives these tests a suite name of their own while the engine, the in-memory
// source and the log helpers come from the shared fixture.
class AnimatorTest : public ComponentDataTest {};

TEST_F(AnimatorTest, AnimatorParametersStartAtTheirDefaultsAndAreSetByName) {
    // "isStolen" leaves "default" out and so starts false, while "isWaving" states true. The pair
    // covers both the implied and the written default.
    SceneObject& hand = loadOne("Animator", {{"parameters", {{{"name", "isStolen"}}, {{"name", "isWaving"}, {"default", true}}}}});
    auto* anim = hand.get<Animator>();
    ASSERT_NE(anim, nullptr);
    EXPECT_FALSE(anim->getBool("isStolen"));
    EXPECT_TRUE(anim->getBool("isWaving"));

    anim->setBool("isStolen", true);
    anim->setBool("isWaving", false);
    EXPECT_TRUE(anim->getBool("isStolen"));
    EXPECT_FALSE(anim->getBool("isWaving"));
    // The dump keeps the default beside the current value, so isStolen shows false and true after
    // being set. The extra parentheses keep the commas inside the braces from splitting the
    // macro's arguments.
    EXPECT_EQ(dumpedFields(*anim)["parameters"],
              (nlohmann::json{{{"name", "isStolen"}, {"default", false}, {"value", true}},
                              {{"name", "isWaving"}, {"default", true}, {"value", false}}}));

    // Both values were moved off their defaults above, so a reset that did nothing, or that
    // cleared everything to false, would fail one of these checks.
    anim->resetParameters();
    EXPECT_FALSE(anim->getBool("isStolen"));
    EXPECT_TRUE(anim->getBool("isWaving"));
}

TEST_F(AnimatorTest, AnUnknownAnimatorParameterChangesNothingAndIsReportedOnce) {
    SceneObject& hand = loadOne("Animator", {{"parameters", {{{"name", "isStolen"}}}}});
    auto* anim = hand.get<Animator>();
    for (int frame = 0; frame < 30; ++frame) anim->setBool("isStole", true); // every frame, as game code does
    EXPECT_FALSE(anim->getBool("isStole"));
    EXPECT_FALSE(anim->getBool("isStolen"));
    EXPECT_FALSE(anim->hasParameter("isStole"));
    // Counted last on purpose: 30 writes and then a read of the same unknown name must add up to a
    // single warning.
    EXPECT_EQ(warningsContaining("Animator on \"Thing\" has no bool parameter \"isStole\""), 1);
}

TEST_F(AnimatorTest, AnimatorParametersListedTwiceAreReported) {
    // The two entries carry opposite defaults, so the value read back tells which one won. A
    // duplicate is a warning and the load still succeeds.
    SceneObject& hand = loadOne("Animator", {{"parameters", {{{"name", "isStolen"}}, {{"name", "isStolen"}, {"default", true}}}}});
    EXPECT_FALSE(hand.get<Animator>()->getBool("isStolen")) << "the first entry counts";
    EXPECT_EQ(warningsContaining("parameter \"isStolen\" is listed twice (entries 0 and 1)"), 1);
}

struct BadParameter {
    // Becomes the test's name suffix, so it must be unique and hold letters, digits or
    // underscores.
    const char* what;
    nlohmann::json parameters;
    const char* path;  // where the message must point
    const char* fault; // what it must say
};

class BadAnimatorDataTest : public AnimatorTest, public ::testing::WithParamInterface<BadParameter> {};

TEST_P(BadAnimatorDataTest, IsRefusedNamingTheFileAndTheEntry) {
    // loadFault returns an empty string when the load succeeds, so data that is wrongly accepted
    // fails the searches below as well. The file name follows from the scene name "Data" that
    // loadOne uses.
    std::string message = loadFault("Animator", {{"parameters", GetParam().parameters}});
    EXPECT_NE(message.find("scenes/Data.json"), std::string::npos) << message;
    EXPECT_NE(message.find(GetParam().path), std::string::npos) << message;
    EXPECT_NE(message.find(GetParam().fault), std::string::npos) << message;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadAnimatorDataTest,
    ::testing::Values(
        BadParameter{"NotAList", "isStolen", "fields.parameters", "expected an array"},
        BadParameter{"NameMissing", nlohmann::json::array({{{"default", true}}}), "fields.parameters[0]", "needs a \"name\""},
        BadParameter{"NameEmpty", nlohmann::json::array({{{"name", ""}}}), "fields.parameters[0].name", "non-empty string"},
        BadParameter{"DefaultNotBool", nlohmann::json::array({{{"name", "a"}}, {{"name", "b"}, {"default", 1}}}),
                     "fields.parameters[1].default", "expected a boolean"},
        BadParameter{"UnknownKey", nlohmann::json::array({{{"name", "a"}, {"type", "bool"}}}), "fields.parameters[0]",
                     "unknown key \"type\""},
        BadParameter{"PlainString", nlohmann::json::array({"isStolen"}), "fields.parameters[0]", "expected {\"name\""}),
    [](const auto& info) { return std::string(info.param.what); });

} // namespace
} // namespace scene_data_test
