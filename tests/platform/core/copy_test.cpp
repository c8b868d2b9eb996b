// Template instances and copies of live objects: handles inside the hierarchy point inside the
// new one, handles outside stay, and the new behaviours are created and enabled at once.
#include <gmock/gmock.h>

#include <glm/gtc/quaternion.hpp>

#include "core_fixture.h"
#include "platform/core/rotation.h"

namespace core_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using scentstack_test::componentDesc;
using scentstack_test::instanceDesc;
using scentstack_test::makeScene;
using scentstack_test::makeTemplate;
using scentstack_test::objectDesc;

std::vector<SceneObject*> targetsOf(const HookProbe& p) {
    // One pointer is kept per handle, in the list's order, so the tests can compare by identity
    // which objects a list leads to.
    std::vector<SceneObject*> out;
    for (const auto& r : p.targets) out.push_back(r.get());
    return out;
}

// The object must have a child named Lid, as the result of the search is used without a check.
SceneObject& lidOf(SceneObject& crate) { return crate.transform().find("Lid")->object(); }

// Crate (probe: target = Lid, peer = Lid's probe, targets = [Crate, Lid]) / Lid (probe: peer = Crate's).
ObjectTemplate crateTemplate() {
    // The crate refers to "#lid" before the lid is described, and the lid refers back to the
    // crate. Handles can therefore be resolved only once the whole hierarchy is known.
    return makeTemplate(
        "Crate",
        objectDesc("crate", "Crate",
                   {componentDesc("HookProbe", {{"target", "#lid"}, {"peer", "#lid/HookProbe"},
                                                {"targets", {"#crate", "#lid"}}, {"value", 3}})},
                   {objectDesc("lid", "Lid", {componentDesc("HookProbe", {{"peer", "#crate"}})})}));
}

// Instances look alike in names and values, so the handles are compared by address. A handle that
// led into another instance or into the template would fail here.
void expectPointsInside(SceneObject& crate) {
    SceneObject& lid = lidOf(crate);
    HookProbe& cp = *crate.get<HookProbe>();
    HookProbe& lp = *lid.get<HookProbe>();
    EXPECT_EQ(cp.target.get(), &lid);
    EXPECT_EQ(cp.peer.get(), &lp);
    EXPECT_THAT(targetsOf(cp), ElementsAre(&crate, &lid));
    EXPECT_EQ(lp.peer.get(), &cp);
}

using InstantiateTest = CoreTest;

TEST_F(InstantiateTest, EachInstancesHandlesPointIntoItselfAndItsPoseIsApplied) {
    engine.assets().addTemplate(crateTemplate());
    auto crate = engine.assets().objectTemplate("Crate");
    SceneObject& shelf = scene().createObject("Shelf");
    // The shelf is moved so that world and local positions differ: read as local, the pose of the
    // second instance would end up at x = 10.
    shelf.transform().setPosition({10, 0, 0});

    SceneObject& a = engine.instantiate(*crate, SpawnPose{glm::vec3(1, 2, 3), std::nullopt, nullptr});
    EXPECT_THAT(hooks.entries(), ElementsAre("Crate.onCreate", "Crate.onEnable", "Lid.onCreate", "Lid.onEnable"))
        << "an instance is created and enabled at once";
    // The second instance is made while the first is alive, and both are checked afterwards, so
    // making one must not turn the other's handles.
    SceneObject& b = engine.instantiate(*crate, SpawnPose{glm::vec3(0, 0, 5), quatFromEuler({0, 90, 0}), &shelf});

    expectPointsInside(a);
    expectPointsInside(b);
    EXPECT_EQ(a.get<HookProbe>()->value, 3);
    EXPECT_EQ(a.transform().position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(b.transform().parent(), &shelf.transform());
    EXPECT_NEAR(glm::distance(b.transform().position(), glm::vec3(0, 0, 5)), 0.0f, 1e-5f) << "the pose is in world space";
    // A turn of 90 degrees about y makes the forward direction point along +x, which shows that
    // the rotation was applied as well as the position.
    EXPECT_NEAR(glm::distance(b.transform().forward(), glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
}

TEST_F(InstantiateTest, AnInstanceInASceneFileKeepsOverridesThatPointOutsideIt) {
    engine.assets().addTemplate(crateTemplate());
    // The first argument names the child to change, and an empty one means the root of the
    // instance.
    auto set = [](std::string child, std::string field, nlohmann::json value) {
        return OverrideDesc{std::move(child), "HookProbe", std::move(field), std::move(value), {}};
    };
    // "#anchor" is an id of the scene and not of the template, so overrides have to be resolved
    // among the scene's objects, while the template's own handles stay within the instance.
    load(makeScene("Yard", {objectDesc("anchor", "Anchor"),
                            instanceDesc("box", "Crate", {set("", "target", "#anchor"),
                                                          set("Lid", "target", "#anchor")})}));
    SceneObject& anchor = *scene().find("Anchor");
    SceneObject& crate = *scene().find("Crate");
    HookProbe& cp = *crate.get<HookProbe>();
    EXPECT_EQ(cp.target.get(), &anchor) << "the override replaced the template's own value";
    EXPECT_EQ(lidOf(crate).get<HookProbe>()->target.get(), &anchor);
    EXPECT_EQ(cp.peer.get(), lidOf(crate).get<HookProbe>()) << "handles the override left alone still point inside";
}

TEST_F(InstantiateTest, ABrokenTemplateIsRefusedAndLeavesNothingInTheScene) {
    // Adding the template succeeds, because this stands outside the try block. The bad handle is
    // found when an instance is made.
    engine.assets().addTemplate(
        makeTemplate("Broken", objectDesc("root", "Root", {componentDesc("HookProbe", {{"target", "#nowhere"}})})));
    try {
        engine.instantiate(*engine.assets().objectTemplate("Broken"));
        ADD_FAILURE() << "no LoadError";
    } catch (const LoadError& e) {
        // The message must name the template's file and the exact field, so that the author of the
        // template can find the handle.
        EXPECT_THAT(e.what(), ::testing::HasSubstr("templates/Broken.json: root.components[0].fields.target"));
        EXPECT_THAT(e.what(), ::testing::HasSubstr("no object with id \"nowhere\""));
    }
    // The root and its probe are valid by themselves; only the handle fails. Neither may remain in
    // the scene after the refusal.
    EXPECT_THAT(scene().objects(), IsEmpty()) << "a refused template was half-built into the scene";
    EXPECT_THAT(scene().components(), IsEmpty());
}

class CopyTest : public CoreTest {
protected:
    // Outside, and Crate / Lid with handles inside (to itself, the child, the child's probe) and
    // outside (to Outside). Crate sits under a turned, moved Stand.
    CopyTest() {
        outside = &scene().createObject("Outside");
        // Stand is at (0, 1, 0) and turned 90 degrees about y, so the crate's local (0, 0, 2) is
        // (2, 1, 0) in the world. The two differ, so a copy that took the local pose for the world
        // pose would be noticed.
        SceneObject& stand = scene().createObject("Stand");
        stand.transform().setPosition({0, 1, 0});
        stand.transform().setLocalEulerAngles({0, 90, 0});
        crate = &scene().createObject("Crate", &stand);
        crate->transform().setLocalPosition({0, 0, 2});
        SceneObject& lid = scene().createObject("Lid", crate);
        HookProbe& cp = crate->add<HookProbe>();
        HookProbe& lp = lid.add<HookProbe>();
        cp.target = lid;
        cp.peer = lp;
        // One list holds the crate itself, its child and an object outside, so both kinds of
        // handle are tested side by side.
        cp.targets = {*crate, lid, *outside};
        cp.value = 7;
        lp.target = *outside;
        lp.peer = cp;
        // The hooks of the setup are dropped, so a test sees just those of the copy.
        hooks.clear();
    }
    void expectCopyOf(SceneObject& copy, SceneObject& original) {
        // Were both the same object, every check below would pass without a copy having been made.
        ASSERT_NE(&copy, &original);
        SceneObject& lid = lidOf(copy);
        HookProbe& cp = *copy.get<HookProbe>();
        HookProbe& lp = *lid.get<HookProbe>();
        EXPECT_NE(&lid, &lidOf(original));
        EXPECT_EQ(cp.target.get(), &lid);
        EXPECT_EQ(cp.peer.get(), &lp);
        EXPECT_THAT(targetsOf(cp), ElementsAre(&copy, &lid, outside)) << "list elements are remapped one by one";
        EXPECT_EQ(cp.value, 7);
        EXPECT_EQ(lp.target.get(), outside) << "a handle outside the hierarchy stays";
        EXPECT_EQ(lp.peer.get(), &cp);
    }
    // Both objects belong to the scene; these pointers are good for as long as the test neither
    // destroys them nor loads another scene.
    SceneObject* outside = nullptr;
    SceneObject* crate = nullptr;
};

TEST_F(CopyTest, HandlesInsidePointIntoTheCopyHandlesOutsideStay) {
    SceneObject& copy = engine.copy(*crate);
    expectCopyOf(copy, *crate);
    // The original is untouched.
    HookProbe& original = *crate->get<HookProbe>();
    // Making the copy must not redirect the handles of the original, which still lead to its own
    // lid and to Outside.
    EXPECT_EQ(original.target.get(), &lidOf(*crate));
    EXPECT_THAT(targetsOf(original), ElementsAre(crate, &lidOf(*crate), outside));
}

TEST_F(CopyTest, TheCopysBehavioursAreCreatedAndEnabledAtOnceAndStartNextFrame) {
    // The copy gets its new name after copy() returns, so its create and enable entries still say
    // Crate, while the later start and update say Copy.
    engine.copy(*crate).setName("Copy");
    EXPECT_THAT(hooks.entries(), ElementsAre("Crate.onCreate", "Crate.onEnable", "Lid.onCreate", "Lid.onEnable"));
    hooks.clear();
    frames(1);
    EXPECT_EQ(hooks.count("Copy.onStart"), 1);
    // indexOf gives the place in the journal, so this shows that the start comes ahead of the
    // first update.
    EXPECT_LT(hooks.indexOf("Copy.onStart"), hooks.indexOf("Copy.onUpdate"));
}

TEST_F(CopyTest, ACopyOfACopyPointsIntoItself) {
    SceneObject& first = engine.copy(*crate);
    SceneObject& second = engine.copy(first);
    // If the first copy still had handles into the crate, they would lie outside the hierarchy
    // being copied and be kept, so the second copy would lead to the crate too.
    expectCopyOf(second, first);
    expectCopyOf(first, *crate);
}

TEST_F(CopyTest, TheCopyKeepsTheWorldPoseAtTheRootUnlessGivenOne) {
    // The crate stands under Stand but the copy goes to the root, so its own local pose has to
    // become the crate's world pose, (2, 1, 0).
    SceneObject& copy = engine.copy(*crate);
    EXPECT_EQ(copy.transform().parent(), nullptr);
    EXPECT_NEAR(glm::distance(copy.transform().position(), crate->transform().position()), 0.0f, 1e-5f);
    // A quaternion and its negative are the same turn, so the absolute value of the dot product is
    // compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(copy.transform().rotation(), crate->transform().rotation())), 1.0f, 1e-5f);

    // The quaternion lists w first, so this is no rotation at all. The given turn replaces the
    // crate's 90 degrees, which the last check confirms with |w| = 1.
    SceneObject& placed = engine.copy(*crate, SpawnPose{glm::vec3(4, 5, 6), glm::quat(1, 0, 0, 0), outside});
    EXPECT_EQ(placed.transform().parent(), &outside->transform());
    EXPECT_NEAR(glm::distance(placed.transform().position(), glm::vec3(4, 5, 6)), 0.0f, 1e-5f);
    EXPECT_NEAR(std::abs(placed.transform().rotation().w), 1.0f, 1e-5f);
}

} // namespace
} // namespace core_test
