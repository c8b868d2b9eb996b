// The snapshot of an object's fields and the editing call share one spelling: what a snapshot
// shows of a field, written back through the editing call, sets the same value.
#include <gmock/gmock.h>

#include "core_fixture.h"
#include "platform/core/object_snapshot.h"

namespace core_test {
namespace {

using ::testing::ElementsAre;

// Level / Gate (a probe) / HookProbe (an object named like a type, also with a probe), and a
// Holder probe that points at them.
class ObjectSnapshotTest : public CoreTest {
protected:
    // The raw pointers kept here belong to the scene's objects and hold only as long as this scene
    // stays loaded.
    ObjectSnapshotTest() {
        engine.loadEmptyScene();
        SceneObject& level = scene().createObject("Level");
        level.transform().setPosition({1, 2, 3});
        gate = &probeObject("Gate", &level);
        named = &probeObject("HookProbe", &gate->object());
        holder = &probeObject("Holder");
        holder->target = Ref<SceneObject>(&gate->object());
        // The last element is an empty handle, so that writing and reading a null inside a list is
        // covered too.
        holder->targets = {Ref<SceneObject>(&named->object()), Ref<SceneObject>(&level), {}};
        holder->peer = Ref<HookProbe>(named);
        holder->value = 7;
    }
    // The value a snapshot of `probe` shows for `field`.
    static nlohmann::json shown(const HookProbe& probe, const char* field) {
        // Goes through a full snapshot and not through the field directly, so the tests see
        // exactly what a reader of the snapshot sees. An unknown name fails the test and yields
        // null.
        for (const FieldSnapshot& f : snapshotComponent(probe).fields)
            if (std::string(f.info->name) == field) return f.value;
        ADD_FAILURE() << "no field " << field;
        return {};
    }

    HookProbe* gate = nullptr;
    HookProbe* named = nullptr;
    HookProbe* holder = nullptr;
};

TEST_F(ObjectSnapshotTest, ShowsPlaceFlagsTransformAndFieldsInTheClassOrder) {
    // Switches off the parent of the object in the snapshot, which makes its own flag and its
    // state in the hierarchy differ.
    gate->object().setActive(false);
    const ObjectSnapshot s = snapshotObject(named->object());
    EXPECT_EQ(s.path, "Level/Gate/HookProbe");
    EXPECT_EQ(s.name, "HookProbe");
    EXPECT_TRUE(s.active);
    EXPECT_FALSE(s.activeInHierarchy) << "its parent is inactive";
    // Only Level was moved, two levels up, so this is the place in the scene and not the offset
    // from the parent.
    EXPECT_EQ(s.position, glm::vec3(1, 2, 3));
    ASSERT_EQ(s.components.size(), 1u);
    EXPECT_EQ(s.components[0].type, "HookProbe");
    std::vector<std::string> names;
    for (const auto& f : s.components[0].fields) names.push_back(f.info->name);
    // The order in which the class describes its fields.
    EXPECT_THAT(names, ElementsAre("target", "targets", "peer", "value"));
}

TEST_F(ObjectSnapshotTest, ReferencesAreWrittenAsScenePathsWithTheTypeLast) {
    EXPECT_EQ(shown(*holder, "target"), "#Level/Gate");
    EXPECT_EQ(shown(*holder, "targets"), nlohmann::json({"#Level/Gate/HookProbe", "#Level", nullptr}));
    // The first HookProbe is the object's name, the second the component's type. The type is added
    // because this field holds a component.
    EXPECT_EQ(shown(*holder, "peer"), "#Level/Gate/HookProbe/HookProbe");
    EXPECT_EQ(referenceText(gate->object()), "#Level/Gate");
    EXPECT_EQ(referenceText(gate->object(), gate), "#Level/Gate/HookProbe");
}

TEST_F(ObjectSnapshotTest, WhatASnapshotShowsEditsBackToTheSameValue) {
    HookProbe& fresh = probeObject("Fresh");
    // Copies the fields one by one by name through the public editing call, with nothing but the
    // snapshot's own values as input.
    for (const FieldSnapshot& f : snapshotComponent(*holder).fields) engine.editField(fresh, f.info->name, f.value);
    EXPECT_EQ(fresh.target.get(), &gate->object());
    ASSERT_EQ(fresh.targets.size(), 3u);
    EXPECT_EQ(fresh.targets[0].get(), &named->object()) << "an object named like a type is still an object";
    EXPECT_EQ(fresh.targets[1].get(), &scene().find("Level").get()->transform().object());
    EXPECT_FALSE(fresh.targets[2]);
    EXPECT_EQ(fresh.peer.get(), named);
    EXPECT_EQ(fresh.value, 7);
    // Closes the circle: a snapshot of the edited probe must spell each field as the first one
    // did.
    for (const FieldSnapshot& f : snapshotComponent(*holder).fields)
        EXPECT_EQ(shown(fresh, f.info->name), f.value) << f.info->name;
}

// The first sibling of a name has no number and the later ones count from 1, so three bottles are
// Bottle, Bottle[1] and Bottle[2]. The same holds for roots.
TEST_F(ObjectSnapshotTest, SiblingsOfOneNameEachHaveTheirOwnPath) {
    SceneObject& level = *scene().find("Level");
    SceneObject* bottles[] = {&scene().createObject("Bottle", &level), &scene().createObject("Bottle", &level),
                              &scene().createObject("Bottle", &level)};
    // The fixture's own Holder came first and keeps the plain name, so this one becomes Holder[1].
    SceneObject& rootTwin = scene().createObject("Holder"); // a second root of that name
    HookProbe& list = probeObject("List");
    // Listed out of order, so that an index taken from the place in the list would not pass for
    // the index among siblings.
    list.targets = {Ref<SceneObject>(bottles[2]), Ref<SceneObject>(bottles[0]), Ref<SceneObject>(bottles[1]),
                    Ref<SceneObject>(&rootTwin)};
    EXPECT_EQ(shown(list, "targets"),
              nlohmann::json({"#Level/Bottle[2]", "#Level/Bottle", "#Level/Bottle[1]", "#Holder[1]"}));
    EXPECT_EQ(snapshotObject(*bottles[1]).path, "Level/Bottle[1]");

    HookProbe& fresh = probeObject("Fresh");
    // Reading the paths back has to reach the very same objects, which are compared by address
    // since their names are equal.
    engine.editField(fresh, "targets", shown(list, "targets"));
    ASSERT_EQ(fresh.targets.size(), 4u);
    EXPECT_EQ(fresh.targets[0].get(), bottles[2]);
    EXPECT_EQ(fresh.targets[1].get(), bottles[0]);
    EXPECT_EQ(fresh.targets[2].get(), bottles[1]);
    EXPECT_EQ(fresh.targets[3].get(), &rootTwin);
    EXPECT_THROW(engine.editField(fresh, "target", "#Level/Bottle[3]"), LoadError) << "there is no fourth bottle";
}

TEST_F(ObjectSnapshotTest, AnEditNamesObjectsByTheirPathOnly) {
    try {
        // Gate exists, but under Level. The path is followed from the root and no search by name
        // steps in.
        engine.editField(*holder, "target", "#Gate");
        ADD_FAILURE() << "a bare name below the root is not a path";
    } catch (const LoadError& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("HookProbe.target: no object at \"Gate\" in the scene"));
    }
    EXPECT_EQ(holder->target.get(), &gate->object()) << "a refused edit leaves the field alone";
}

} // namespace
} // namespace core_test
