// Following a handle whose target is gone: the frame catches the MissingReference around the
// behaviour call, reports it once naming the holder's object, component and field, and goes on.
#include <gmock/gmock.h>

#include "core_fixture.h"
#include "platform/core/type_builder.h"

namespace core_test {

// Follows its handles in every update, either the single one or the list, so a test can choose
// which field breaks.
class Follower : public Behaviour {
    SCENTSTACK_TYPE(Follower)

public:
    // The names given here are the ones that the report and the exception show. An element of the
    // list goes by the name of the list.
    static void describe(TypeBuilder<Follower>& t) { t.field("target", &Follower::target).field("chain", &Follower::chain); }
    Ref<SceneObject> target;
    std::vector<Ref<SceneObject>> chain;
    bool followChain = false;
    int updates = 0;

    void onUpdate() override {
        // Counted before any handle is followed, so an update that ends in an exception counts
        // too.
        ++updates;
        if (followChain) {
            for (const auto& link : chain) (void)link->name();
        } else {
            (void)target->name();
        }
    }
};

} // namespace core_test

// The registered name differs from the class name. Scene files and reports use the registered one.
SCENTSTACK_REGISTER(core_test::Follower, platform::core::Behaviour, "CoreFollower")

namespace core_test {
namespace {

using ::testing::HasSubstr;
using scentstack_test::componentDesc;
using scentstack_test::makeScene;
using scentstack_test::objectDesc;

TEST_F(CoreTest, ABrokenHandleInOnUpdateIsReportedOnceAndTheOtherUpdatesStillRun) {
    SceneObject& level = scene().createObject("Level");
    // Placed under Level so that the report has to give the whole path and not just the object's
    // name.
    SceneObject& holder = scene().createObject("Holder", &level);
    Follower& follower = holder.add<Follower>();
    probeObject("After");
    SceneObject& target = scene().createObject("Target");
    follower.target = target;
    frames(2);
    EXPECT_TRUE(warnings().empty());

    // Destroyed between frames, so each of the next three updates meets the missing target.
    engine.destroy(target);
    frames(3);
    ASSERT_EQ(warnings().size(), 1u) << "one report, not one per frame";
    EXPECT_THAT(warnings()[0], HasSubstr("Level/Holder/CoreFollower.target"));
    // Two updates with a live target and three that threw.
    EXPECT_EQ(follower.updates, 5) << "the failing behaviour is still updated";
    EXPECT_EQ(hooks.count("After.onUpdate"), 5) << "the behaviour after it still runs";
}

// No frame stands around the call here, so the exception reaches the test. The target was never
// assigned: an empty handle throws like a broken one and already knows its holder and field.
TEST_F(CoreTest, TheExceptionNamesTheHolderAndTheFieldWhenFollowedDirectly) {
    Follower& follower = scene().createObject("Holder").add<Follower>();
    try {
        (void)follower.target->name();
        // Reached only if following the handle did not throw.
        ADD_FAILURE() << "no MissingReference";
    } catch (const MissingReference& e) {
        EXPECT_EQ(e.holderObject(), "Holder");
        EXPECT_EQ(e.holderComponent(), "CoreFollower");
        EXPECT_EQ(e.field(), "target");
        EXPECT_THAT(e.what(), HasSubstr("Holder/CoreFollower.target"));
    }
}

TEST_F(CoreTest, AHandleAssignedInCodeKeepsTheFieldsName) {
    Follower& follower = scene().createObject("Holder").add<Follower>();
    SceneObject& target = scene().createObject("Target");
    follower.target = Ref<SceneObject>(target); // assignment replaces the target, not the label
    engine.destroy(target);
    try {
        (void)follower.target->name();
        ADD_FAILURE() << "no MissingReference";
    } catch (const MissingReference& e) {
        EXPECT_EQ(e.field(), "target");
    }
}

TEST_F(CoreTest, AListElementLoadedFromAFileNamesItsFieldToo) {
    // The handle in the list is made by the decoder from "#link", not by code, and must get its
    // label on that way too.
    load(makeScene("Chain", {objectDesc("holder", "Holder", {componentDesc("CoreFollower", {{"chain", {"#link"}}})}),
                             objectDesc("link", "Link")}));
    Follower& follower = *scene().find("Holder")->get<Follower>();
    follower.followChain = true;
    // The list keeps its element. It is the element's target that goes, and the loop in onUpdate
    // then follows it.
    engine.destroy(*scene().find("Link"));
    frames(2);
    ASSERT_EQ(warnings().size(), 1u);
    EXPECT_THAT(warnings()[0], HasSubstr("Holder/CoreFollower.chain"));
}

} // namespace
} // namespace core_test
