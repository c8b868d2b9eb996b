/*
 * Drives the level-flow hub in small hand-built scenes and checks what raising completion or
 * failure does to the level manager and to the subscribed handlers. Listeners join the hub's
 * completed event and append a line to a journal owned by the fixture, so the journal shows which
 * handlers ran and in what order. The hub has to exist before a listener is created, and a level
 * manager before completion or failure is raised. The last tests go through the engine instead:
 * operations called by name, field dumps and edits, and copying.
 */
#include "kit/actions/game_flow_actions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/kit_fixture.h"
#include "platform/core/object_desc.h"
#include "platform/core/type_builder.h"

namespace flow_test {

using namespace platform::core;
using Reusable::Actions::GameFlowActions;
using Reusable::Enumeration::LevelType;

// Joins the completed event at creation or on its first frame, as the kit's listeners do.
class CompletionListener : public Behaviour {
    SCENTSTACK_TYPE(CompletionListener)

public:
    // Read by both hooks, so it has to be set before the component is attached.
    bool atCreation = true;
    // Not owned. Completed writes through it unchecked, so it must be set before the event is
    // raised.
    std::vector<std::string>* journal = nullptr;

    void onCreate() override {
        if (atCreation) GameFlowActions::Instance()->onLevelCompleted.add(*this, &CompletionListener::Completed);
    }
    void onStart() override {
        if (!atCreation) GameFlowActions::Instance()->onLevelCompleted.add(*this, &CompletionListener::Completed);
    }
    void Completed(LevelType t) { journal->push_back(object().name() + " " + enumName(t)); }
};

} // namespace flow_test

SCENTSTACK_REGISTER(flow_test::CompletionListener, platform::core::Behaviour, "KitTestCompletionListener")

namespace flow_test {
namespace {

using kit_test::KitTest;

class GameFlowActionsTest : public KitTest {
protected:
    // Sets the fields before attaching, because attach already runs onCreate, which reads
    // atCreation.
    CompletionListener& listener(Scene& s, const std::string& name, bool atCreation) {
        auto owned = std::make_unique<CompletionListener>();
        owned->atCreation = atCreation;
        owned->journal = &journal;
        return static_cast<CompletionListener&>(s.createObject(name).attach(std::move(owned)));
    }
    std::vector<std::string> journal;
};

TEST_F(GameFlowActionsTest, CompletedAndFailedSetTheManagersFlagsWithoutAnyHandler) {
    kit_test::Flow f = kit_test::buildFlow(engine(), kit_test::withoutAnalytics());
    // With the list empty, the flags checked below can only come from the hub's own call, not from
    // a subscriber.
    f.hub->onLevelCompleted.clear(); // not even the save system listens
    f.hub->LevelCompleted(LevelType::LevelType_1);
    EXPECT_TRUE(f.manager->levelCompleted);
    EXPECT_FALSE(f.manager->gameOver);
    f.hub->LevelFailed();
    EXPECT_TRUE(f.manager->gameOver);
}

TEST_F(GameFlowActionsTest, RaisingCompletedTwiceCallsEveryHandlerTwice) {
    Scene& s = engine().loadEmptyScene();
    GameFlowActions& hub = s.createObject("GameFlow").add<GameFlowActions>();
    listener(s, "L", true);
    // LevelCompleted throws without a level manager in the scene, even when nothing reads its
    // flags.
    s.createObject("LevelManager").add<Reusable::Managers::LevelManager>();
    hub.LevelCompleted(LevelType::LevelType_2);
    // The manager's completed flag, set by the first call, does not hold back the second.
    hub.LevelCompleted(LevelType::LevelType_2);
    EXPECT_EQ(journal, (std::vector<std::string>{"L LevelType_2", "L LevelType_2"}));
}

TEST_F(GameFlowActionsTest, HandlersAddedAtCreationRunBeforeThoseAddedOnTheFirstFrame) {
    Scene& s = engine().loadEmptyScene();
    GameFlowActions& hub = s.createObject("GameFlow").add<GameFlowActions>();
    listener(s, "FirstFrame", false); // created first, subscribes later
    listener(s, "Creation", true);
    // Runs FirstFrame's onStart, which joins the list behind Creation.
    engine().runFrame(kit_test::kStep);
    // Joins as soon as it is attached, but after that frame, so it comes last: the order of
    // joining decides, not the object's age or the hook used.
    listener(s, "LateCreation", true);
    s.createObject("LevelManager").add<Reusable::Managers::LevelManager>();
    hub.LevelCompleted(LevelType::LevelType_1);
    EXPECT_EQ(journal, (std::vector<std::string>{"Creation LevelType_1", "FirstFrame LevelType_1",
                                                 "LateCreation LevelType_1"}));
}

TEST_F(GameFlowActionsTest, WithoutALevelManagerCompletionStopsBeforeRaising) {
    Scene& s = engine().loadEmptyScene();
    GameFlowActions& hub = s.createObject("GameFlow").add<GameFlowActions>();
    listener(s, "L", true);
    // The manager is looked up before any handler is called, which is why the journal stays empty
    // although L has subscribed.
    EXPECT_THROW(hub.LevelCompleted(LevelType::LevelType_1), MissingReference);
    EXPECT_THROW(hub.LevelFailed(), MissingReference);
    EXPECT_TRUE(journal.empty());
}

TEST_F(GameFlowActionsTest, TheBoundCompletedOperationTakesTheGameTypeByNumber) {
    Scene& s = engine().loadEmptyScene();
    GameFlowActions& hub = s.createObject("GameFlow").add<GameFlowActions>();
    listener(s, "L", true);
    s.createObject("LevelManager").add<Reusable::Managers::LevelManager>();
    // Numbers count from zero, so 2 arrives as LevelType_3, and a call without an argument arrives
    // as LevelType_1. The call with 9 also returns true, but reaches no handler and only leaves a
    // log line.
    EXPECT_TRUE(engine().callOperation(hub, "LevelCompleted", 2));
    EXPECT_TRUE(engine().callOperation(hub, "LevelCompleted"));
    EXPECT_TRUE(engine().callOperation(hub, "LevelCompleted", 9));
    EXPECT_EQ(journal, (std::vector<std::string>{"L LevelType_3", "L LevelType_1"}));
    EXPECT_TRUE(engine().log().contains("game type 9"));
}

TEST_F(GameFlowActionsTest, TheDumpShowsTheListenersAndDataFilesCannotAddAny) {
    kit_test::Flow f = kit_test::buildFlow(engine(), {});
    const FieldInfo* completed = f.hub->type().findField("onLevelCompleted");
    ASSERT_NE(completed, nullptr);
    // Each handler is shown as its owner's object and type, in joining order: buildFlow creates
    // the save system before the analytics bridge.
    EXPECT_EQ(completed->toJson(*f.hub), nlohmann::json::parse(R"(["#SaveSystem/SaveSystem", "#Analytics/AnalyticsManager"])"));
    // An empty array is accepted but does not clear the list, whose two handlers are still counted
    // at the end.
    EXPECT_NO_THROW(engine().editField(*f.hub, "onLevelStarted", nlohmann::json::array()));
    EXPECT_THROW(engine().editField(*f.hub, "onLevelStarted", nlohmann::json::parse(R"(["#SaveSystem/SaveSystem"])")),
                 LoadError);
    EXPECT_EQ(f.hub->onLevelStarted.size(), 2u); // the analytics bridge and the level manager
}

TEST_F(GameFlowActionsTest, ACopiedHubStartsWithoutHandlers) {
    kit_test::Flow f = kit_test::buildFlow(engine(), {});
    SceneObject& copy = engine().copy(f.hub->object());
    // The copy is a duplicate singleton, so its object is already on its way out: look past that.
    auto* copied = dynamic_cast<GameFlowActions*>(copy.components().front().get());
    ASSERT_NE(copied, nullptr);
    // Handlers belong to the hub they joined: the copy gets none, and the source keeps its own.
    EXPECT_TRUE(copied->onLevelCompleted.empty());
    EXPECT_FALSE(f.hub->onLevelCompleted.empty());
}

} // namespace
} // namespace flow_test
