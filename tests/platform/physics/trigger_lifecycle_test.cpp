// Colliders that leave and come back, and callbacks that change the scene while the contacts of
// a step are being delivered: switching off, destroying, deactivating, loading another scene.
#include <gmock/gmock.h>

#include "physics_fixture.h"

namespace physics_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Checks that the world's record of colliders and touching pairs follows changes made between
// steps and in the middle of a delivery. The parameterised tests take their change as a function:
// a Switch turns a ball off or on in one particular way, and a CallbackCase acts from inside the
// gate's probe. The probe's action runs while further contacts of the same step are still waiting,
// so the lines missing from the journal show which deliveries the change cancelled. Later steps
// then check that nothing is reported twice or left behind.
struct Switch {
    const char* name;
    std::function<void(SceneObject& ball, bool on)> apply;
};
void PrintTo(const Switch& c, std::ostream* os) { *os << c.name; }

class SwitchOffOnTest : public PhysicsTest, public ::testing::WithParamInterface<Switch> {};

TEST_P(SwitchOffOnTest, LeavesTheWorldWhileOffAndBeginsItsOverlapsAgainWhenBackOn) {
    // The holder exists for the case that switches off the ball's parent; the other two cases act
    // on the ball or its collider.
    SceneObject& holder = scene().createObject("Holder");
    BoxCollider& gate = box("Gate", {0, 0, 0}, {2, 2, 2}, true);
    SphereCollider& ball = this->ball("Ball", {0, 0, 0}, 0.25f, false, &holder);
    EXPECT_THAT(contactsOfStep(), ElementsAre("Gate:Ball", "Ball:Gate"));

    GetParam().apply(ball.object(), false);
    // Both checks come before any further step: leaving the world takes effect at once, not at the
    // next physics phase.
    EXPECT_FALSE(ball.inWorld());
    EXPECT_FALSE(world.touching(gate, ball));
    ball.object().transform().setPosition({0, 0, 0.5f}); // moving while off changes nothing
    for (int i = 0; i < 5; ++i) EXPECT_THAT(contactsOfStep(), IsEmpty());

    GetParam().apply(ball.object(), true);
    // The ball never left the gate's volume, since z = 0.5 is still inside. The contact begins
    // again because the pair was dropped when the ball was switched off.
    EXPECT_THAT(contactsOfStep(), ElementsAre("Gate:Ball", "Ball:Gate"));
    EXPECT_THAT(contactsOfStep(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SwitchOffOnTest,
    ::testing::Values(
        Switch{"ColliderDisabled", [](SceneObject& b, bool on) { b.get<SphereCollider>()->setEnabled(on); }},
        Switch{"ObjectDeactivated", [](SceneObject& b, bool on) { b.setActive(on); }},
        Switch{"ParentDeactivated", [](SceneObject& b, bool on) { b.transform().parent()->object().setActive(on); }}),
    [](const auto& info) { return std::string(info.param.name); });

using TriggerLifecycleTest = PhysicsTest;

// Two long solid bottles that span both a marker and a station once placed side by side.
struct MarkerAndStation : PhysicsTest {
    // The bottles reach along x from -0.5 to 3.5, which covers the marker (-0.5 to 0.5) and the
    // station (2.5 to 3.5). They start 5 and 7 units away in z, so this first step takes in all
    // four colliders without a contact.
    MarkerAndStation() {
        box("Marker", {0, 0, 0}, {1, 1, 1}, true);
        box("Station", {3, 0, 0}, {1, 1, 1}, true);
        box("B1", {1.5f, 0, -5}, {4, 0.5f, 0.5f}, false);
        box("B2", {1.5f, 0, -7}, {4, 0.5f, 0.5f}, false);
        step();
    }
    void placeBottles() {
        // At z = 0 and z = 0.1 the bottles overlap each other as well, but both are solid, so only
        // the marker and the station give contacts.
        for (auto [name, z] : {std::pair{"B1", 0.0f}, std::pair{"B2", 0.1f}}) {
            SceneObject& b = *scene().find(name);
            b.transform().setPosition({1.5f, 0, z});
            world.teleport(b);
        }
    }
};

TEST_F(MarkerAndStation, ObjectDestroyedByACallbackGetsNoFurtherContactsWhileTheStepsOthersStillArrive) {
    // B1 hears of the marker second, after "Marker:B1" has been written. Destroying the marker at
    // that point must cancel the marker's contact with B2, which this same step would otherwise
    // deliver next.
    scene().find("B1")->get<ContactProbe>()->action = [this](ContactProbe&, Collider& other) {
        if (other.object().name() == "Marker") engine.destroy(other.object());
    };
    placeBottles();
    EXPECT_THAT(contactsOfStep(), ElementsAre("Marker:B1", "B1:Marker", // B2 never meets it
                                              "Station:B1", "B1:Station", "Station:B2", "B2:Station"));
    EXPECT_FALSE(scene().find("Marker").valid());
    // Four colliders less the marker: the station and the two bottles remain.
    EXPECT_EQ(world.colliderCount(), 3u);

    // B2 leaves and comes back where the marker was: nothing is left there to meet.
    SceneObject& b2 = *scene().find("B2");
    b2.transform().setPosition({1.5f, 0, -7});
    // The step lets the world see B2 outside the station. Without it the overlap would simply
    // continue and the station would have nothing new to report.
    step();
    b2.transform().setPosition({1.5f, 0, 0});
    EXPECT_THAT(contactsOfStep(), ElementsAre("Station:B2", "B2:Station"));
}

struct CallbackCase {
    const char* name;
    // What the gate does when it hears of Ball (the first of its two contacts of the step).
    std::function<void(Engine&, SceneObject& gate, SceneObject& ball)> act;
    // The exact lines of the step, in order. "Gate:Ball" is in every list, because the probe
    // writes its line even when its action then removes one of the two.
    std::vector<std::string> expected;
};
void PrintTo(const CallbackCase& c, std::ostream* os) { *os << c.name; }

class CallbackChangesTest : public PhysicsTest, public ::testing::WithParamInterface<CallbackCase> {};

TEST_P(CallbackChangesTest, LaterDeliveriesSeeWhatEarlierCallbacksDid) {
    BoxCollider& gate = box("Gate", {0, 0, 0}, {2, 2, 2}, true);
    ball("Ball", {0, 0, 0});
    ball("Ball2", {0, 0, 0.5f});
    gate.object().get<ContactProbe>()->action = [this](ContactProbe& self, Collider& other) {
        // The gate hears of Ball2 too in the cases where it survives. The name check keeps the
        // change to the first contact.
        if (other.object().name() == "Ball") GetParam().act(engine, self.object(), other.object());
    };
    EXPECT_EQ(contactsOfStep(), GetParam().expected);
    step(2); // the deferred destruction and the frames after it run cleanly
    // In the cases where Ball2 and the gate both remain, they still overlap here, and that must
    // not count as a new contact.
    EXPECT_THAT(contactsOfStep(), IsEmpty());
}

// Only "Ball:Gate" is missing: the ball is no longer told, while the gate's separate contact with
// Ball2 goes through on both sides.
const std::vector<std::string> kBallMissesOut{"Gate:Ball", "Gate:Ball2", "Ball2:Gate"};

// What is cancelled depends on who is gone. Losing Ball or its probe silences one line; losing the
// gate, alone or with its whole scene, silences everything after the first line, since the gate is
// part of both contacts.
INSTANTIATE_TEST_SUITE_P(
    Changes, CallbackChangesTest,
    ::testing::Values(
        CallbackCase{"Nothing",
                     [](Engine&, SceneObject&, SceneObject&) {},
                     {"Gate:Ball", "Ball:Gate", "Gate:Ball2", "Ball2:Gate"}},
        CallbackCase{"DestroyTheOther", [](Engine& e, SceneObject&, SceneObject& b) { e.destroy(b); }, kBallMissesOut},
        CallbackCase{"DeactivateTheOther", [](Engine&, SceneObject&, SceneObject& b) { b.setActive(false); },
                     kBallMissesOut},
        CallbackCase{"DisableTheOthersCollider",
                     [](Engine&, SceneObject&, SceneObject& b) { b.get<SphereCollider>()->setEnabled(false); },
                     kBallMissesOut},
        CallbackCase{"DisableTheOthersProbe",
                     [](Engine&, SceneObject&, SceneObject& b) { b.get<ContactProbe>()->setEnabled(false); },
                     kBallMissesOut},
        CallbackCase{"DestroyItself", [](Engine& e, SceneObject& g, SceneObject&) { e.destroy(g); }, {"Gate:Ball"}},
        CallbackCase{"MoveTheOtherAway",
                     [](Engine&, SceneObject&, SceneObject& b) {
                         // Moving away cancels nothing: the step's contacts were settled before
                         // delivery began, so the ball still hears of a gate it is now 50 units
                         // from.
                         b.transform().setPosition({0, 0, 50});
                     },
                     {"Gate:Ball", "Ball:Gate", "Gate:Ball2", "Ball2:Gate"}},
        CallbackCase{"LoadAnotherScene",
                     [](Engine& e, SceneObject&, SceneObject&) { e.loadEmptyScene("Next"); },
                     {"Gate:Ball"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerLifecycleTest, LaterComponentsOfAnObjectAnEarlierOneDestroyedHearNothing) {
    BoxCollider& gate = box("Gate", {0, 0, 0}, {2, 2, 2}, true);
    // The action sits on the first of the gate's two probes, so the object is already marked for
    // destruction when the second one's turn comes. The ball's side is dropped as well, as its
    // partner is gone.
    gate.object().get<ContactProbe>()->action = [this](ContactProbe& self, Collider&) {
        engine.destroy(self.object());
    };
    gate.object().add<ContactProbe>(); // would write "Gate:Ball" a second time
    ball("Ball", {0, 0, 0});
    EXPECT_THAT(contactsOfStep(), ElementsAre("Gate:Ball"));
}

TEST_F(TriggerLifecycleTest, QuittingInACallbackEndsTheDelivery) {
    BoxCollider& gate = box("Gate", {0, 0, 0}, {2, 2, 2}, true);
    ball("Ball", {0, 0, 0});
    ball("Ball2", {0, 0, 0.5f});
    // Quitting stops more than the gate's own lines: neither "Ball:Gate" nor the contact with
    // Ball2 follows, and the world holds no colliders once the step returns.
    gate.object().get<ContactProbe>()->action = [this](ContactProbe&, Collider&) { engine.quit(); };
    EXPECT_THAT(contactsOfStep(), ElementsAre("Gate:Ball"));
    EXPECT_EQ(world.colliderCount(), 0u);
}

TEST_F(TriggerLifecycleTest, ThrowingCallbackIsLoggedAndTheOtherSideStillHearsOfTheContact) {
    BoxCollider& gate = box("Gate", {0, 0, 0}, {2, 2, 2}, true);
    // The exception must not leave the step. It ends this one callback, whose line was already
    // written, and delivery goes on with the ball.
    gate.object().get<ContactProbe>()->action = [](ContactProbe&, Collider&) {
        throw std::runtime_error("gate jammed");
    };
    ball("Ball", {0, 0, 0});
    EXPECT_THAT(contactsOfStep(), ElementsAre("Gate:Ball", "Ball:Gate"));
    // The log must carry both the exception's own text and the name of the callback that threw it.
    EXPECT_TRUE(engine.log().contains("gate jammed"));
    EXPECT_TRUE(engine.log().contains("onTriggerBegin"));
}

} // namespace
} // namespace physics_test
