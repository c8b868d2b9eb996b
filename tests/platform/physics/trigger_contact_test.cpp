// When a trigger contact begins and who hears it: once on entering, never while staying, again
// after leaving; only pairs with a trigger, never within one object; both objects in a fixed
// order; for colliders that appear inside a trigger, from a scene file or from a template.
#include <gmock/gmock.h>

#include "physics_fixture.h"
#include "platform/core/type_builder.h"
#include "support/memory_asset_source.h"

// The string is the name data uses for the component: the template and scene tests below ask for
// "PhysicsContactProbe" through componentDesc, so renaming it here means renaming it there.
SCENTSTACK_REGISTER(physics_test::ContactProbe, platform::core::Behaviour, "PhysicsContactProbe")
SCENTSTACK_REGISTER(physics_test::PhysicsMover, platform::core::Behaviour, "PhysicsMover")

namespace physics_test {
namespace {

// Listeners that lie at different places within their objects: the listener base first, and
// after a base with data of its own. Each writes "Tag@Receiver:Other".
class ListenerFirst : public TriggerListener, public Behaviour {
    SCENTSTACK_TYPE(ListenerFirst)

public:
    // Takes the journal without the null check that ContactProbe makes, so an engine that runs
    // this listener must have a ContactJournal added, as the PhysicsTest fixture does.
    void onTriggerBegin(Collider& other) override {
        engine().service<ContactJournal>().record("First@" + object().name() + ":" + other.object().name());
    }
};

// A polymorphic base with data of its own. Placed ahead of TriggerListener in the class below, it
// pushes the listener part further from the object's start, so a Behaviour pointer and a
// TriggerListener pointer to the same component hold different addresses.
struct Padding {
    virtual ~Padding() = default;
    double weight[5] = {};
};

class ListenerAfterPadding : public Behaviour, public Padding, public TriggerListener {
    SCENTSTACK_TYPE(ListenerAfterPadding)

public:
    void onTriggerBegin(Collider& other) override {
        engine().service<ContactJournal>().record("Padded@" + object().name() + ":" + other.object().name());
    }
};

} // namespace
} // namespace physics_test

SCENTSTACK_REGISTER(physics_test::ListenerFirst, platform::core::Behaviour, "PhysicsListenerFirst")
SCENTSTACK_REGISTER(physics_test::ListenerAfterPadding, platform::core::Behaviour, "PhysicsListenerAfterPadding")

void physics_test::PhysicsMover::describe(TypeBuilder<PhysicsMover>& t) { SCENTSTACK_FIELDS(t, velocity, turnRate); }

namespace physics_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using TriggerContactTest = PhysicsTest;

// Pairs that stay in contact must not be delivered again, so the contacts of every frame are
// gathered into one list and compared exactly; a single repeat while inside would fail the test.
TEST_F(TriggerContactTest, BeginsOnceWhenEnteringStaysSilentInsideAndBeginsAgainAfterLeaving) {
    BoxCollider& gate = box("Gate", {0, 0, 0}, {2, 2, 1}, true);
    // The qualified call is needed because the new variable `ball` already hides the fixture's
    // helper of that name inside its own initializer.
    SphereCollider& ball = this->ball("Ball", {0, 0, -3});
    auto& mover = ball.object().add<PhysicsMover>();
    mover.velocity = {0, 0, 3}; // 0.05 per frame: about 25 frames inside the gate

    std::vector<std::string> all;
    std::vector<bool> inside;
    // 120 frames of 0.05 units carry the ball 6 units, from z = -3 to z = 3. The gate's faces are
    // at -0.5 and 0.5 and the radius is 0.25, so it ends well clear.
    for (int frame = 0; frame < 120; ++frame) { // through the gate and 3 units beyond
        for (auto& c : contactsOfStep()) all.push_back(c);
        inside.push_back(world.touching(gate, ball));
    }
    EXPECT_THAT(all, ElementsAre("Gate:Ball", "Ball:Gate"));
    // The journal tells only of beginnings. These two checks use the world's own view to show that
    // the pair was held for a time and then dropped, which the second beginning below depends on.
    EXPECT_TRUE(std::find(inside.begin(), inside.end(), true) != inside.end());
    EXPECT_FALSE(inside.back());

    mover.velocity = {0, 0, -3}; // and back through it
    all.clear();
    for (int frame = 0; frame < 120; ++frame)
        for (auto& c : contactsOfStep()) all.push_back(c);
    EXPECT_THAT(all, ElementsAre("Gate:Ball", "Ball:Gate"));
}

// The ball spans z 0.25 to 0.75 inside a gate that spans -1 to 1, and nothing moves. It touches no
// face, so full containment has to count as overlap.
TEST_F(TriggerContactTest, Resting_OverlapIsReportedOnItsFirstStepOnly) {
    box("Gate", {0, 0, 0}, {2, 2, 2}, true);
    ball("Ball", {0, 0, 0.5f});
    EXPECT_THAT(contactsOfStep(), ElementsAre("Gate:Ball", "Ball:Gate"));
    for (int frame = 0; frame < 30; ++frame) EXPECT_THAT(contactsOfStep(), IsEmpty());
}

struct TriggerKind {
    const char* name;
    bool firstIsTrigger, secondIsTrigger, reported;
};
// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the same namespace as the struct.
void PrintTo(const TriggerKind& c, std::ostream* os) { *os << c.name; }

class TriggerRuleTest : public PhysicsTest, public ::testing::WithParamInterface<TriggerKind> {};

// The boxes span x -0.5 to 0.5 and 0 to 1, so they overlap in every case and the flags alone
// decide. First is created first and is named first even when only Second is the trigger.
TEST_P(TriggerRuleTest, OnlyPairsWithAtLeastOneTriggerAreReported) {
    const TriggerKind& kind = GetParam();
    box("First", {0, 0, 0}, {1, 1, 1}, kind.firstIsTrigger);
    box("Second", {0.5f, 0, 0}, {1, 1, 1}, kind.secondIsTrigger);
    const auto contacts = contactsOfStep();
    if (kind.reported)
        EXPECT_THAT(contacts, ElementsAre("First:Second", "Second:First"));
    else
        EXPECT_THAT(contacts, IsEmpty());
}

// The last argument turns each case's name into part of the test's name, so names must be unique
// within the suite and hold only characters GoogleTest accepts there, which excludes spaces.
INSTANTIATE_TEST_SUITE_P(Kinds, TriggerRuleTest,
                         ::testing::Values(TriggerKind{"BothSolid", false, false, false},
                                           TriggerKind{"FirstTrigger", true, false, true},
                                           TriggerKind{"SecondTrigger", false, true, true},
                                           TriggerKind{"BothTriggers", true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A layer is a number, while the ignore fields are bit masks in which bit n stands for layer n: 1u
// << 3 ignores layer 3.
struct LayerCase {
    const char* name;
    int firstLayer;
    uint32_t firstIgnores;
    int secondLayer;
    uint32_t secondIgnores;
    bool reported;
};
void PrintTo(const LayerCase& c, std::ostream* os) { *os << c.name; }

class LayerRuleTest : public PhysicsTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(LayerRuleTest, APairBeginsOnlyIfNeitherIgnoresTheOthersLayer) {
    const LayerCase& c = GetParam();
    BoxCollider& first = box("First", {0, 0, 0}, {1, 1, 1}, true);
    BoxCollider& second = box("Second", {0.5f, 0, 0}, {1, 1, 1}, true);
    first.setLayer(c.firstLayer);
    first.setIgnoreLayers(c.firstIgnores);
    second.setLayer(c.secondLayer);
    second.setIgnoreLayers(c.secondIgnores);
    const auto contacts = contactsOfStep();
    if (c.reported)
        EXPECT_THAT(contacts, ElementsAre("First:Second", "Second:First"));
    else
        EXPECT_THAT(contacts, IsEmpty());
    // An ignored pair must also be absent from the world's touching state, not merely go
    // undelivered.
    EXPECT_EQ(world.touching(first, second), c.reported);
}

// Either side's mask is enough to stop the pair: in SecondIgnoresTheFirst, 1u << 5 matches the
// first box's layer 5. In the last case layer 40 is treated as 0, and the second box's mask 1u has
// bit 0 set, so nothing is reported.
INSTANTIATE_TEST_SUITE_P(
    Layers, LayerRuleTest,
    ::testing::Values(LayerCase{"Defaults", 0, 0, 0, 0, true}, LayerCase{"OtherLayers", 1, 0, 2, 0, true},
                      LayerCase{"SameLayerIgnoringItself", 1, 1u << 1, 1, 1u << 1, false},
                      LayerCase{"FirstIgnoresTheSecond", 0, 1u << 3, 3, 0, false},
                      LayerCase{"SecondIgnoresTheFirst", 5, 0, 0, 1u << 5, false},
                      LayerCase{"IgnoringAnotherLayerOnly", 1, 1u << 1, 0, 0, true},
                      LayerCase{"OutOfRangeCountsAsLayer0", 40, 0, 0, 1u, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Neither box moves during this test, so each end and beginning can come only from the layer
// settings. They therefore have to be applied to pairs already touching, not just to new ones.
TEST_F(TriggerContactTest, ChangingALayerWhileOverlappingEndsOrBeginsThePair) {
    BoxCollider& drop = box("Drop", {0, 0, 0}, {1, 1, 1}, true);
    BoxCollider& other = box("Other", {0.5f, 0, 0}, {1, 1, 1}, true);
    EXPECT_THAT(contactsOfStep(), ElementsAre("Drop:Other", "Other:Drop"));
    other.setLayer(2);
    drop.setIgnoreLayers(1u << 2);
    EXPECT_THAT(contactsOfStep(), IsEmpty());
    EXPECT_FALSE(world.touching(drop, other)) << "the pair ended with the change";
    drop.setIgnoreLayers(0);
    EXPECT_THAT(contactsOfStep(), ElementsAre("Drop:Other", "Other:Drop")) << "and begins again once allowed";
}

TEST_F(TriggerContactTest, ALayerOutsideTheRangeIsNamedOnce) {
    box("Odd", {0, 0, 0}, {1, 1, 1}, true).setLayer(-1);
    step(3);
    // The exact match over the whole log after three steps shows that the warning is not repeated
    // each frame and that nothing else was warned about.
    EXPECT_THAT(warnings(), ElementsAre("Odd/BoxCollider: layer -1 is outside 0..31; 0 is used"));
}

TEST_F(TriggerContactTest, PairsWithinOneObjectAreNotReportedButParentAndChildAreTwoObjects) {
    BoxCollider& body = box("Body", {0, 0, 0}, {2, 2, 2}, true);
    // Hand overlaps both of Body's colliders, yet one contact is expected: only the box is set as
    // a trigger. The box and this sphere overlap too, but share an object.
    body.object().add<SphereCollider>().setRadius(0.5f); // inside the object's own trigger
    ball("Hand", {0, 0, 0}, 0.3f, false, &body.object());
    EXPECT_THAT(contactsOfStep(), ElementsAre("Body:Hand", "Hand:Body"));
    EXPECT_THAT(contactsOfStep(), IsEmpty());
}

// The expected order sorts pairs by the creation of their first collider, then of their second,
// and delivers each pair to both objects before the next. The steps below disturb every other
// order that could give the same result by chance.
TEST_F(TriggerContactTest, ContactsAreDeliveredInCreationOrderOfTheCollidersFirstObjectFirst) {
    BoxCollider& a = box("A", {-2, 0, 0}, {1, 1, 1}, true);
    box("B", {0, 0, 0}, {1, 1, 1}, true);
    box("C", {2, 0, 0}, {1, 1, 1}, true);
    box("Long1", {0, 0, -5}, {6, 0.5f, 0.5f}, false); // each spans all three triggers once moved
    box("Long2", {0, 0, -6}, {6, 0.5f, 0.5f}, false);
    step();
    // A leaves and comes back: it is now the last collider the world knows, yet keeps its place.
    a.setEnabled(false);
    // Switched off and on with no frame between, so A's return is seen by the world only at the
    // next step.
    a.setEnabled(true);
    // Long2 is moved and teleported into place after being created last but is repositioned before
    // Long1, so the order of movement differs from the order of creation. The two also overlap
    // each other, but both are solid and give no contact.
    scene().find("Long2")->transform().setPosition({0, 0, 0.1f});
    scene().find("Long1")->transform().setPosition({0, 0, 0});
    world.teleport(*scene().find("Long1"));
    world.teleport(*scene().find("Long2"));
    // Each long box covers x -3 to 3 and so meets the triggers at -2, 0 and 2: six pairs, two
    // entries each.
    EXPECT_THAT(contactsOfStep(), ElementsAre("A:Long1", "Long1:A", "A:Long2", "Long2:A", //
                                              "B:Long1", "Long1:B", "B:Long2", "Long2:B", //
                                              "C:Long1", "Long1:C", "C:Long2", "Long2:C"));
}

// The ball's listeners are expected in the order they were added: the probe from the helper, then
// the padded one, then the listener-first one. A wrongly adjusted pointer to any of them would
// lose or garble its entry.
TEST_F(TriggerContactTest, EveryListenerOfAnObjectHearsItsContactsWhereverItLiesInTheComponent) {
    box("Gate1", {0, 0, 0}, {1, 1, 1}, true);
    box("Gate2", {0, 0, 4}, {1, 1, 1}, true);
    SphereCollider& ball = this->ball("Ball", {0, 0, -4});
    ball.object().add<ListenerAfterPadding>();
    ball.object().add<ListenerFirst>();
    step();
    // Several contacts, so that each class is met again after its first delivery.
    for (const char* gate : {"Gate1", "Gate2", "Gate1"}) {
        // The gates are 4 units apart, so each jump also ends the previous contact; that is why
        // the third round can begin Gate1 again. The teleport keeps the path between them from
        // being swept.
        ball.transform().setPosition(scene().find(gate)->transform().position());
        world.teleport(ball.object());
        const std::string g = gate;
        EXPECT_THAT(contactsOfStep(), ElementsAre(g + ":Ball", "Ball:" + g, "Padded@Ball:" + g, "First@Ball:" + g));
    }
}

TEST_F(TriggerContactTest, ColliderCreatedInsideATriggerBeginsItsContactOnItsFirstStep) {
    box("Gate", {0, 0, 0}, {2, 2, 2}, true);
    // Lets the gate settle into the world first, so the contact below depends on the new collider
    // alone.
    step(3);
    ball("Late", {0, 0, 0});
    EXPECT_THAT(contactsOfStep(), ElementsAre("Gate:Late", "Late:Gate"));
    EXPECT_THAT(contactsOfStep(), IsEmpty());
}

TEST_F(TriggerContactTest, ColliderCreatedByAContactCallbackBeginsItsContactOnTheNextStep) {
    BoxCollider& gate = box("Gate", {0, 0, 0}, {2, 2, 2}, true);
    ball("Key", {0, 0, 0});
    gate.object().get<ContactProbe>()->action = [this](ContactProbe&, Collider& other) {
        // The name check stops a chain: Spawned also begins a contact with the gate, which runs
        // this action again and would otherwise create another ball every step. Spawned and Key
        // are both solid, so they add no entries.
        if (other.object().name() == "Key") ball("Spawned", {0, 0, 0.5f});
    };
    EXPECT_THAT(contactsOfStep(), ElementsAre("Gate:Key", "Key:Gate"));
    EXPECT_THAT(contactsOfStep(), ElementsAre("Gate:Spawned", "Spawned:Gate"));
    EXPECT_THAT(contactsOfStep(), IsEmpty());
}

TEST_F(TriggerContactTest, InstantiatedTemplateInsideATriggerBeginsItsContact) {
    box("Gate", {0, 0, 5}, {2, 2, 2}, true);
    step();
    ObjectTemplate bottle = scentstack_test::makeTemplate(
        "Bottle", scentstack_test::objectDesc("root", "Bottle",
                                              {scentstack_test::componentDesc("SphereCollider", {{"radius", 0.3}}),
                                               scentstack_test::componentDesc("PhysicsContactProbe")}));
    engine.instantiate(bottle, SpawnPose{glm::vec3(0, 0, 5), std::nullopt, nullptr});
    // A control far from the gate, which spans z 4 to 6. It bears the same name, so a false
    // contact would show up as extra entries.
    engine.instantiate(bottle, SpawnPose{glm::vec3(0, 0, 50), std::nullopt, nullptr});
    EXPECT_THAT(contactsOfStep(), ElementsAre("Gate:Bottle", "Bottle:Gate"));
}

TEST_F(TriggerContactTest, SceneFromDataFileTakesPartWithTheFieldsItNames) {
    auto source = std::make_shared<scentstack_test::MemoryAssetSource>();
    Engine fileEngine(source);
    fileEngine.log().setEcho(false);
    auto& fileWorld = fileEngine.addService<PhysicsWorld>();
    auto& fileJournal = fileEngine.addService<ContactJournal>();
    fileEngine.addStageRunner(FrameStage::Physics, fileWorld);
    using scentstack_test::componentDesc;
    using scentstack_test::objectDesc;
    // Takes the description by value, sets its position and hands it back, so objects can be
    // placed inline in the list below.
    auto at = [](ObjectDesc o, glm::vec3 p) {
        o.position = p;
        return o;
    };
    // Each object tests a field. The gate's centre puts it at z = 10, away from the drop's start
    // at 0. It ends at x = 2, and an upright pill of radius 0.2 at x = 3 would stop at 2.8. Off
    // lies in the middle of the gate and would be reported were it not disabled.
    source->addScene(scentstack_test::makeScene(
        "Track",
        {at(objectDesc(
                "gate", "Gate",
                {componentDesc("BoxCollider", {{"size", {4, 1, 1}}, {"center", {0, 0, 10}}, {"isTrigger", true}}),
                 componentDesc("PhysicsContactProbe")}),
            {0, 0, 0}),
         at(objectDesc("pill", "Pill",
                       {componentDesc("CapsuleCollider", {{"radius", 0.2}, {"height", 3}, {"direction", 0}}),
                        componentDesc("PhysicsContactProbe")}),
            {3, 0, 10}), // reaches the gate only because it lies along x
         at(objectDesc("off", "Off",
                       {componentDesc("SphereCollider", {{"radius", 1}}, false), componentDesc("PhysicsContactProbe")}),
            {0, 0, 10}),
         at(objectDesc(
                "drop", "Drop",
                {componentDesc("SphereCollider", {{"radius", 0.1}}),
                 componentDesc("RigidBody", {{"useGravity", false}, {"velocity", {0, 0, 30}}, {"isKinematic", false}}),
                 componentDesc("PhysicsContactProbe")}),
            {0, 0, 0})}));
    fileEngine.loadScene("Track");
    fileEngine.runFrame(kStep);
    EXPECT_THAT(fileJournal.take(), ElementsAre("Gate:Pill", "Pill:Gate"));
    // At 30 units per second the drop moves 0.5 per frame, so it goes from z 0.5 after the first
    // frame to 15.5, passing the gate at 9.5 to 10.5 on the way.
    for (int i = 0; i < 30; ++i) fileEngine.runFrame(kStep); // the drop flies 15 units along z
    EXPECT_THAT(fileJournal.take(), ElementsAre("Gate:Drop", "Drop:Gate"));
    EXPECT_EQ(fileWorld.colliderCount(), 3u); // the disabled sphere stays out
}

TEST_F(TriggerContactTest, StateDumpListsTheCollidersAndThePairsTouchingNow) {
    SceneObject& lane = scene().createObject("Lane");
    box("Gate", {0, 0, 0}, {2, 2, 2}, true, &lane);
    ball("Ball", {0, 0, 0});
    // Counts once as a collider and once as a rigid body. With gravity off it stays at z = 9 and
    // out of the touching list.
    ball("Far", {0, 0, 9}).object().add<RigidBody>().useGravity = false;
    step();
    nlohmann::json dump;
    world.dumpState(dump);
    EXPECT_EQ(dump["physics"]["colliders"], 3);
    EXPECT_EQ(dump["physics"]["rigidBodies"], 1);
    // Paths start at the topmost parent and end in the component's type, and the pair keeps
    // creation order: Gate, under Lane, before Ball.
    EXPECT_EQ(dump["physics"]["touching"],
              nlohmann::json::parse(R"([["Lane/Gate/BoxCollider", "Ball/SphereCollider"]])"));
}

TEST_F(TriggerContactTest, WorldInstalledAfterTheSceneWasBuiltTakesItsCollidersOnItsFirstStep) {
    // A separate engine is needed because the fixture's own gets its world before any scene is
    // loaded.
    Engine late;
    late.log().setEcho(false);
    late.loadEmptyScene("Late");
    SceneObject& gate = late.scene().createObject("Gate");
    auto& trigger = gate.add<BoxCollider>();
    trigger.setIsTrigger(true);
    gate.add<ContactProbe>();
    SceneObject& ball = late.scene().createObject("Ball");
    ball.add<SphereCollider>();
    auto& journal = late.addService<ContactJournal>();
    auto& lateWorld = late.addService<PhysicsWorld>();
    late.addStageRunner(FrameStage::Physics, lateWorld);
    late.runFrame(kStep);
    // Only the gate carries a probe, so the contact leaves a single entry instead of the usual
    // two.
    EXPECT_THAT(journal.take(), ElementsAre("Gate:Ball"));
    EXPECT_EQ(lateWorld.colliderCount(), 2u);
}

TEST_F(TriggerContactTest, BatchesOfCollidersEnteringTheTreesAllFindTheirContacts) {
    // A scene's worth into the empty tree (built at once), then as many again into the tree that
    // holds them (inserted and rebuilt), then a few one by one: every pair is found each time.
    const auto batch = [this](int first, int count) {
        std::vector<std::string> expected;
        for (int k = first; k < first + count; ++k) {
            const std::string n = std::to_string(k);
            // Gates stand 3 units apart in z and are 1 deep, so each meets only its own ball,
            // which reaches from 0.2 to 0.6 beside the gate's centre, across its face at 0.5. The
            // remainder scatters them in x: 0, 7, 14, 4 for k = 0 to 3.
            const glm::vec3 at(static_cast<float>((7 * k) % 17), 0, 3.0f * static_cast<float>(k));
            box("Gate" + n, at, {1, 1, 1}, true);
            ball("Ball" + n, at + glm::vec3(0.4f, 0, 0), 0.2f);
            expected.push_back("Gate" + n + ":Ball" + n);
            expected.push_back("Ball" + n + ":Gate" + n);
        }
        return expected;
    };
    // Numbering runs on from batch to batch, so names and places stay distinct. Earlier pairs are
    // still touching and must stay silent, which is why each step expects the new batch alone, in
    // creation order.
    for (auto [first, count] : {std::pair{0, 100}, std::pair{100, 100}, std::pair{200, 3}}) {
        const std::vector<std::string> expected = batch(first, count);
        EXPECT_EQ(contactsOfStep(), expected) << count << " from " << first;
    }
    EXPECT_THAT(contactsOfSteps(3), IsEmpty());
}

} // namespace
} // namespace physics_test
