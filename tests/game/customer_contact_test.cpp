// A bottle meeting a waiting customer: she is retagged at once, then on the tween library's next
// update replaced by a served customer who is sprayed and walks off to her side; she takes the
// bottle only if it is still in the stack.
#include "game/stack_fixture.h"

#include "game/woman_script.h"
#include "support/memory_asset_source.h"

namespace game_test {
namespace {

using platform::core::Ref;
using platform::core::SceneObject;
using platform::services::HapticKind;

// Drives a bottle's trigger handler directly, so the moment of contact with a waiting customer is
// exact. A touch has two halves: tag, haptic and speed are checked before a frame runs, while the
// swap for a served customer comes with the next frame. SetUp has to build the run before the
// template, because the template is hung on the run's controller, and it gives the stack of three
// 30 frames before a test begins. Results are read from the stack entries and from served(), which
// scans the scene.
class CustomerTest : public StackTest {
protected:
    void SetUp() override {
        makeRun();
        useServedTemplate(false);
        carried = stackOf(3);
        frames(30);
    }
    // Points good_woman at a template whose root has scale 2, the base for the pulse checks. A
    // second call swaps the reference, so the flag has to be chosen before the frame that converts
    // the customer.
    void useServedTemplate(bool alreadySprayed) {
        const std::string name = alreadySprayed ? "ServedSprayed" : "Served";
        auto root = scentstack_test::objectDesc("served", "Served", {scentstack_test::componentDesc("WomanScript", {{"isSprayed", alreadySprayed}})});
        root.tag = "Woman";
        root.scale = glm::vec3(2.0f);
        engine().assets().addTemplate(scentstack_test::makeTemplate(name, root));
        run.gm->good_woman = templateRef(name);
    }
    platform::physics::Collider& waiting(float x) { return marker("BadWoman", {x, 0.0f, 100.0f}); }
    void touch(SceneObject& bottle, platform::physics::Collider& other) { script(bottle).onTriggerBegin(other); }
    std::vector<SceneObject*> served() const {
        std::vector<SceneObject*> out;
        // An object whose destruction has been requested may still be listed, so it is skipped to
        // keep the counts exact.
        for (const auto& o : engine().scene().objects())
            if (!o->destroyRequested() && o->get<WomanScript>()) out.push_back(o.get());
        return out;
    }
    // Lets the const served() reach the base's engine(). The StackTest qualifier matters: without
    // it the call would find this same function and recurse without end.
    platform::core::Engine& engine() const { return const_cast<CustomerTest*>(this)->StackTest::engine(); }

    std::vector<SceneObject*> carried;
};

TEST_F(CustomerTest, TheCustomerTakesTheBottleAndIsReplacedByAServedOneWhoWalksOff) {
    auto& customer = waiting(8.0f);
    customer.object().transform().setEulerAngles({0.0f, 180.0f, 0.0f});
    Ref<SceneObject> her(customer.object());
    Ref<SceneObject> given(carried[1]);
    // Starts from a value other than 28, so the later check proves that the touch itself wrote the
    // speed.
    run.gm->PlayerSpeed = 20.0f;
    clearHaptics();
    // The middle bottle is used so both sides show: entry 2 ahead is scattered, entry 1 is taken
    // and entry 0 stays.
    touch(*carried[1], customer);

    EXPECT_EQ(customer.object().tag(), "badwomanrotated");
    EXPECT_EQ(newHaptics(), std::vector<HapticKind>{HapticKind::HeavyImpact});
    EXPECT_FLOAT_EQ(run.gm->PlayerSpeed, 28.0f);
    EXPECT_TRUE(her) << "the conversion waits for the tween library's next update";
    EXPECT_EQ(stack->stack_list.size(), 3u);

    frames(1);
    EXPECT_FALSE(her);
    EXPECT_FALSE(given) << "she took the bottle";
    EXPECT_EQ(entries(), std::vector<SceneObject*>{carried[0]}) << "the bottle ahead of it was scattered";
    const auto servedNow = served();
    ASSERT_EQ(servedNow.size(), 1u);
    SceneObject& woman = *servedNow[0];
    EXPECT_EQ(woman.transform().position(), glm::vec3(8.0f + 1.35f, 0.0f, 100.0f - 3.86f));
    EXPECT_NEAR(woman.transform().eulerAngles().y, 180.0f, 1e-3f);
    EXPECT_TRUE(woman.get<WomanScript>()->isSprayed);

    float largest = 0.0f;
    // 26 frames are about 0.43 s, just past the 0.4 s rise, so the peak of 2 * 1.3 = 2.6 falls
    // inside the sampled span.
    for (int i = 0; i < 26; ++i) {
        frames(1);
        largest = std::max(largest, woman.transform().localScale().x);
    }
    EXPECT_NEAR(largest, 2.6f, 0.02f) << "the spray pulse to 1.3 times her scale";
    frames(160); // the pulse's way back (0.4 s), the turn and the 2 s walk
    EXPECT_FLOAT_EQ(woman.transform().localScale().x, 2.0f);
    EXPECT_NEAR(woman.transform().eulerAngles().y, 270.0f, 1e-2f) << "turned towards +x";
    EXPECT_NEAR(woman.transform().position().x, 9.35f + 30.0f, 1e-3f);
}

TEST_F(CustomerTest, TheSideFollowsTheCustomersXWith4Point7GoingLeft) {
    struct Case {
        float x;
        float walk;
        float turnY;
    };
    // 4.7 itself still goes left and 4.71 goes right, which pins the comparison at the border.
    // SetUp runs again per case so that each has a full stack and no earlier served customer.
    for (Case c : {Case{4.7f, -30.0f, 90.0f}, Case{4.71f, 30.0f, 270.0f}, Case{-2.0f, -30.0f, 90.0f}}) {
        SetUp();
        touch(*carried[2], waiting(c.x));
        frames(1);
        ASSERT_EQ(served().size(), 1u) << c.x;
        SceneObject& woman = *served()[0];
        // Read after the swap, since she appears beside the old customer's place; the walk is
        // measured from there.
        const float startX = woman.transform().position().x;
        frames(190);
        EXPECT_NEAR(woman.transform().position().x - startX, c.walk, 1e-3f) << c.x;
        EXPECT_NEAR(woman.transform().eulerAngles().y, c.turnY, 1e-2f) << c.x;
    }
}

TEST_F(CustomerTest, AnAlreadySprayedServedCustomerNeitherPulsesNorWalks) {
    useServedTemplate(true);
    touch(*carried[2], waiting(8.0f));
    frames(1);
    ASSERT_EQ(served().size(), 1u);
    SceneObject& woman = *served()[0];
    const glm::vec3 at = woman.transform().position();
    frames(180);
    EXPECT_EQ(woman.transform().position(), at);
    EXPECT_FLOAT_EQ(woman.transform().localScale().x, 2.0f);
}

TEST_F(CustomerTest, ABottleOutsideTheStackIsNotTakenButTheCustomerIsStillServed) {
    // A lying bottle, and a carried one knocked off before her conversion runs.
    SceneObject& free = makeBottle({8.0f, kBottleY, 100.0f});
    touch(free, waiting(8.0f));
    SceneObject& lost = *carried[2];
    touch(lost, waiting(2.0f));
    // Knocked off between touch and conversion. The entries are copied afterwards, so the
    // comparison shows that the conversion removes nothing more.
    stack->SonicDestroyPart(lost);
    const auto before = entries();
    frames(1);
    EXPECT_TRUE(Ref<SceneObject>(&free)) << "a bottle she cannot take from the stack is left alone";
    EXPECT_FALSE(script(free).is_picked);
    EXPECT_EQ(entries(), before);
    EXPECT_EQ(served().size(), 2u);
}

TEST_F(CustomerTest, ACustomerIsConvertedOnceEvenIfTwoBottlesTouchHer) {
    auto& customer = waiting(8.0f);
    touch(*carried[2], customer);
    touch(*carried[1], customer); // she is already "badwomanrotated"
    frames(1);
    EXPECT_EQ(served().size(), 1u);
    EXPECT_EQ(entries(), std::vector<SceneObject*>({carried[0], carried[1]}));
}

TEST_F(CustomerTest, WithoutAServedTemplateTheCustomerGoesAndItIsNamed) {
    // Clearing the reference leaves nothing to create, yet the bottle is still taken from the
    // stack and one log line names the gap.
    run.gm->good_woman = {};
    touch(*carried[2], waiting(8.0f));
    frames(1);
    EXPECT_TRUE(served().empty());
    EXPECT_EQ(logCount("has no good_woman template"), 1);
    EXPECT_EQ(entries(), std::vector<SceneObject*>({carried[0], carried[1]}));
}

} // namespace
} // namespace game_test
