// The faucet drop: its countdown and the copies that chain into a stream, gravity on the copies
// only, the contacts that end a drop, and a stream that ends once its last drop has landed.
#include "game/stack_fixture.h"

#include "game/musluk_script.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

#include <algorithm>

namespace game_test {
namespace {

using platform::core::SceneObject;

class FaucetTest : public StackTest {
protected:
    // The run, then the drop template placed at `at` with its countdown at `timer`.
    MuslukScript& placeDrop(glm::vec3 at, float timer = 7.0f) {
        makeRun();
        auto& o = engine().instantiate(*engine().assets().objectTemplate("faucet_drop"), {at, std::nullopt, nullptr});
        o.setName("Drop");
        placed = &o;
        auto& drop = *o.get<MuslukScript>();
        drop.Timer = timer;
        return drop;
    }
    std::vector<SceneObject*> drops() {
        std::vector<SceneObject*> out;
        for (const auto& o : engine().scene().objects())
            if (o->get<MuslukScript>() && !o->destroyRequested()) out.push_back(o.get());
        return out;
    }
    // A "Platform" slab whose top face is at height `top`.
    void platformAt(float top) {
        auto& c = marker("Platform", {0.0f, top - 0.5f, 0.0f});
        c.setSize({20.0f, 1.0f, 20.0f});
    }

    SceneObject* placed = nullptr;
};

TEST_F(FaucetTest, ThePlacedDropCopiesItselfEverySevenSecondsAndEachCopyChainsOnAFrameLater) {
    MuslukScript& drop = placeDrop({0.0f, 50.0f, 0.0f});
    const int sevenSeconds = static_cast<int>(7.0f / kStep + 0.5f);
    frames(sevenSeconds - 1);
    EXPECT_EQ(drops().size(), 1u);
    frames(1);
    ASSERT_EQ(drops().size(), 2u) << "the countdown ran out on the frame that makes 7 s";
    EXPECT_NEAR(drop.Timer, 7.0f, 1e-5f);
    SceneObject* copy = drops()[1];
    EXPECT_NEAR(copy->get<MuslukScript>()->Timer, 1.0f / 60.0f, 1e-5f) << "the next link is due 1/60 s on";
    EXPECT_TRUE(copy->get<MuslukScript>()->isCopy());
    EXPECT_FALSE(drop.isCopy());
    EXPECT_TRUE(copy->get<platform::physics::RigidBody>()->useGravity);
    EXPECT_FALSE(placed->get<platform::physics::RigidBody>()->useGravity) << "the placed drop keeps its setting";
    EXPECT_EQ(copy->transform().position(), placed->transform().position());

    // At 60 frames a second each copy makes one more on its first frame, where it has fallen to,
    // then waits 7 s.
    for (int f = 1; f <= 10; ++f) {
        frames(1);
        const auto chain = drops();
        ASSERT_EQ(chain.size(), 2u + f);
        SceneObject& newest = *chain.back();
        SceneObject& maker = *chain[chain.size() - 2];
        EXPECT_EQ(newest.transform().position(), maker.transform().position()) << "frame " << f;
        EXPECT_GT(maker.get<MuslukScript>()->Timer, 6.0f) << "the maker waits again";
        EXPECT_LT(maker.transform().position().y, 50.0f) << "the copies fall";
    }
    EXPECT_FLOAT_EQ(placed->transform().position().y, 50.0f);
}

// A stream is scenery: one link per 1/60 s of game time whatever the frame rate, so it looks and
// costs the same at 60 and at 300 frames a second.
class FaucetRateTest : public FaucetTest, public ::testing::WithParamInterface<int> {
protected:
    float step() const { return 1.0f / static_cast<float>(GetParam()); }
    int framesFor(double seconds) const { return static_cast<int>(seconds * GetParam() + 0.5); }
};

TEST_P(FaucetRateTest, AStreamAddsOneLinkPerSixtiethOfASecond) {
    placeDrop({0.0f, 500.0f, 0.0f}, 0.0f);
    frames(framesFor(0.5), step());
    EXPECT_NEAR(static_cast<double>(drops().size() - 1), 30.0, 1.0);
}

TEST_P(FaucetRateTest, AFaucetOverNothingStaysBounded) {
    MuslukScript& drop = placeDrop({0.0f, 50.0f, 0.0f}, 0.0f);
    // Three streams (at 0, 7 and 14 s), each growing for 3 s, each drop living 3 s at most.
    const size_t bound = static_cast<size_t>(60.0 * MuslukScript::kStreamSeconds) + 2;
    size_t most = 0;
    for (int f = 0; f < framesFor(16.0); ++f) {
        frames(1, step());
        most = std::max(most, drops().size());
        if (f + 1 == framesFor(6.5)) {
            EXPECT_EQ(drops().size(), 1u) << "the first stream is gone before the second";
        }
    }
    EXPECT_LE(most, bound);
    EXPECT_GE(most, bound - 4) << "the stream ran its full 3 s";
    EXPECT_GT(drop.Timer, 0.0f);
}

TEST_P(FaucetRateTest, ACopyLivesItsLifetimeAndNoLonger) {
    MuslukScript& drop = placeDrop({0.0f, 50.0f, 0.0f}, 0.0f);
    drop.Lifetime = 0.5f; // copied into every copy
    frames(1, step());
    ASSERT_EQ(drops().size(), 2u);
    platform::core::Ref<SceneObject> first(drops()[1]);
    frames(framesFor(0.5) - 1, step());
    EXPECT_TRUE(first) << "still within its 0.5 s";
    frames(1, step());
    EXPECT_FALSE(first) << "gone on the frame that makes 0.5 s";
}

INSTANTIATE_TEST_SUITE_P(FrameRates, FaucetRateTest, ::testing::Values(60, 120, 300),
                         [](const auto& info) { return std::to_string(info.param) + "fps"; });

TEST_F(FaucetTest, DropsNeverMeetOneAnother) {
    placeDrop({0.0f, 50.0f, 0.0f}, 0.0f);
    frames(20);
    const auto stream = drops();
    ASSERT_GT(stream.size(), 10u);
    auto& world = engine().service<platform::physics::PhysicsWorld>();
    int overlapping = 0;
    for (size_t i = 0; i < stream.size(); ++i)
        for (size_t j = i + 1; j < stream.size(); ++j) {
            const float apart = glm::distance(stream[i]->transform().position(), stream[j]->transform().position());
            if (apart < 0.35f) ++overlapping; // two radii of 0.175
            EXPECT_FALSE(world.touching(*stream[i]->get<platform::physics::Collider>(),
                                        *stream[j]->get<platform::physics::Collider>()));
        }
    EXPECT_GT(overlapping, 10) << "the stream's drops do overlap";
    for (SceneObject* d : stream)
        EXPECT_EQ(d->get<platform::physics::Collider>()->layer(), MuslukScript::kDropLayer);
}

TEST_F(FaucetTest, ACountdownSetAtOrBelowZeroStartsTheStreamOnTheFirstFrame) {
    for (float timer : {0.0f, -2.0f}) {
        placeDrop({0.0f, 50.0f, 0.0f}, timer);
        frames(1);
        EXPECT_EQ(drops().size(), 2u) << "Timer " << timer;
        frames(1);
        EXPECT_EQ(drops().size(), 3u) << "Timer " << timer;
    }
}

TEST_F(FaucetTest, ABottleOrAPlatformEndsTheDropAndNothingElseDoes) {
    struct Case {
        const char* tag;
        bool ends;
    };
    for (Case c : {Case{"Perfume", true}, Case{"Platform", true}, Case{"Player", false}, Case{"Station", false},
                   Case{"Untagged", false}}) {
        MuslukScript& drop = placeDrop({0.0f, 50.0f, 0.0f});
        drop.onTriggerBegin(marker(c.tag));
        EXPECT_EQ(placed->destroyRequested(), c.ends) << c.tag;
    }
}

TEST_F(FaucetTest, ADropWhoseDestructionIsPendingMakesNoCopy) {
    MuslukScript& drop = placeDrop({0.0f, 50.0f, 0.0f}, 0.0f);
    drop.onTriggerBegin(marker("Platform"));
    // Whatever runs the drop's step before the frame ends, the chain stops with it.
    drop.onUpdate();
    EXPECT_EQ(drops().size(), 0u);
    frames(2);
    EXPECT_EQ(drops().size(), 0u);
}

TEST_F(FaucetTest, ADropFallingOntoABottleIsGoneWhereverItIsInItsFall) {
    placeDrop({0.0f, 30.0f, 0.0f}, 0.0f);
    // A bottle hangs in the way of the stream, well above the ground.
    SceneObject& bottle = makeBottle({0.0f, 20.0f, 0.0f});
    frames(120);
    for (SceneObject* d : drops())
        EXPECT_GT(d->transform().position().y, 20.0f - 0.5f) << "no drop gets past the bottle";
    EXPECT_FALSE(bottle.destroyRequested());
    EXPECT_GT(drops().size(), 2u) << "the stream runs on above the bottle";
}

TEST_F(FaucetTest, AStreamEndsOnceItsLastDropHasLandedAndTheNextStartsSevenSecondsOn) {
    // Each new link starts where the one before it has fallen to in one frame, so the stream's
    // head creeps down to the platform; a link that lands as it is made must not make another.
    MuslukScript& drop = placeDrop({0.0f, 0.5f, 0.0f}, 0.0f);
    platformAt(0.0f);
    frames(1);
    size_t most = 0;
    int framesRun = 1;
    while (drops().size() > 1 && framesRun < 6 * 60) {
        frames(1);
        ++framesRun;
        most = std::max(most, drops().size());
    }
    EXPECT_GT(most, 10u) << "a stream ran (" << framesRun << " frames)";
    EXPECT_EQ(drops().size(), 1u) << "only the placed drop is left";
    EXPECT_LT(framesRun, 6 * 60) << "the stream ended within its 7 s";
    frames(30);
    EXPECT_EQ(drops().size(), 1u) << "nothing lives on under the platform";
    EXPECT_GT(drop.Timer, 0.0f);
    frames(static_cast<int>(drop.Timer / kStep) + 2);
    EXPECT_GT(drops().size(), 1u) << "the placed drop starts the next stream";
}

} // namespace
} // namespace game_test
