// The customer's mark and the served-customer template: a customer starts unsprayed, and the
// shipped good_woman is sprayed once by the conversion and walks off to her side.
#include "game/stack_fixture.h"

#include "game/woman_script.h"

namespace game_test {
namespace {

using platform::core::SceneObject;

class WomanTest : public StackTest {
protected:
    // Tells customers by their WomanScript, so the "BadWoman" marker, which has only a collider,
    // is not counted. Objects already due for destruction are left out.
    std::vector<SceneObject*> served() {
        std::vector<SceneObject*> out;
        for (const auto& o : engine().scene().objects())
            if (!o->destroyRequested() && o->get<WomanScript>()) out.push_back(o.get());
        return out;
    }
};

TEST_F(WomanTest, ACustomerStartsUnsprayed) {
    makeRun();
    auto& woman = engine().scene().createObject("Customer").add<WomanScript>();
    frames(5);
    EXPECT_FALSE(woman.isSprayed);
}

TEST_F(WomanTest, TheShippedServedCustomerIsSprayedOnceAndWalksOffToHerSide) {
    struct Case {
        float x;
        float walk;
    };
    // Both customers appear to the right of the player's x of 5, at 9.35 and 6.05, yet the second
    // must walk left, ending at 6.05 - 30 = -23.95.
    for (Case c : {Case{8.0f, 30.0f}, Case{4.7f, -30.0f}}) {
        makeRun();
        // Set after makeRun, which replaces the run and its controller in each round.
        run.gm->good_woman = templateRef("good_woman");
        auto carried = stackOf(2);
        frames(30);
        auto& waiting = marker("BadWoman", {c.x, 0.0f, 100.0f});
        // Calls the contact handler directly, so the bottle and the marker need not touch.
        script(*carried[1]).onTriggerBegin(waiting);
        frames(2);
        auto women = served();
        ASSERT_EQ(women.size(), 1u) << c.x;
        SceneObject& her = *women[0];
        EXPECT_EQ(her.tag(), "Woman");
        EXPECT_TRUE(her.get<WomanScript>()->isSprayed);
        // Checked two frames after the contact, before the walk has moved her measurably.
        const glm::vec3 start{c.x + 1.35f, 0.0f, 100.0f - 3.86f};
        EXPECT_LT(glm::length(pos(her) - start), 1e-4f) << c.x;
        frames(200);
        EXPECT_NEAR(pos(her).x, start.x + c.walk, 1e-3f) << c.x;
        EXPECT_FLOAT_EQ(her.transform().localScale().x, 1.0f) << "the spray pulse came back";
        EXPECT_EQ(stack->stack_list.size(), 1u) << "she took the bottle";
    }
}

} // namespace
} // namespace game_test
