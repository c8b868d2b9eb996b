/*
 * Exercises ActionList, the ordered list of owner and method pairs that a raise calls, with a
 * small behaviour whose handlers write what ran, and in which order, into a journal. Each test
 * adds handlers, raises the list and compares the whole journal, so a missing, an extra or a
 * misplaced call fails it. Errors are checked through the engine's log instead, because a raise is
 * expected to survive them. Listeners, journal and list are shared through pointers, so the
 * fixture has to keep the last two alive longer than the engine.
 */
#include "kit/actions/action_list.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "kit/actions/action_list_codec.h"
#include "kit/enumeration/level_type.h"
#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/type_builder.h"

namespace action_list_test {

using Reusable::Actions::ActionList;
using Reusable::Enumeration::LevelType;
using namespace platform::core;

// Writes "<object>.<handler>" into the test's journal.
class Listener : public Behaviour {
    SCENTSTACK_TYPE(Listener)

public:
    // Must be set before any handler runs, since note() writes through it unchecked; the fixture's
    // listener() does so.
    std::vector<std::string>* journal = nullptr;
    ActionList<>* list = nullptr; // for handlers that change the list they are called from

    void first() { note("first"); }
    void second() { note("second"); }
    void typed(LevelType t) { note(std::string("typed ") + enumName(t)); }
    // Notes itself before throwing, so the journal shows that it was called even though it failed.
    void boom() {
        note("boom");
        throw std::runtime_error("handler failed");
    }
    void addsSecond() {
        note("addsSecond");
        list->add(*this, &Listener::second);
    }
    void removesSecond() {
        note("removesSecond");
        list->remove(*this, &Listener::second);
    }
    // Removes one "first" entry at most, and does nothing when the list pointer is null, which
    // lets a test leave a dead owner's entry behind.
    void onDestroy() override {
        if (list) list->remove(*this, &Listener::first);
    }

private:
    void note(const std::string& what) { journal->push_back(object().name() + "." + what); }
};

} // namespace action_list_test

// This name, not the class name, is what the log messages are expected to contain.
SCENTSTACK_REGISTER(action_list_test::Listener, platform::core::Behaviour, "KitTestActionListener")

namespace action_list_test {
namespace {

class ActionListTest : public ::testing::Test {
protected:
    // Some tests cause errors on purpose; they are read from the log's lines, so echoing them
    // would only clutter the test output.
    ActionListTest() { engine.log().setEcho(false); }

    Listener& listener(const std::string& name) {
        auto& l = engine.scene().createObject(name).add<Listener>();
        l.journal = &journal;
        l.list = &list;
        return l;
    }

    // Declared before the engine: listeners still reach them while the engine tears down.
    std::vector<std::string> journal;
    // A listener's onDestroy calls remove on this list, also when the engine's end destroys the
    // listener.
    ActionList<> list;
    Engine engine;
    Scene& scene = engine.loadEmptyScene();
};

// A is added twice, with B in between, so calls grouped by owner would give a different journal.
// The second raise shows that raising does not use up the entries.
TEST_F(ActionListTest, RaiseCallsEveryHandlerInTheOrderAddedEachTime) {
    Listener& a = listener("A");
    Listener& b = listener("B");
    list.add(a, &Listener::second);
    list.add(b, &Listener::first);
    list.add(a, &Listener::first);
    list.raise();
    list.raise();
    EXPECT_EQ(journal, (std::vector<std::string>{"A.second", "B.first", "A.first", "A.second", "B.first", "A.first"}));
}

TEST_F(ActionListTest, RaisingAnEmptyListDoesNothingAndReportsNothing) {
    list.raise();
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(engine.log().lines().empty());
}

TEST_F(ActionListTest, HandlersReceiveTheArgument) {
    // A's own list pointer still refers to the fixture's list, so its onDestroy never touches this
    // local one, which ends before the engine does.
    ActionList<LevelType> typed;
    Listener& a = listener("A");
    typed.add(a, &Listener::typed);
    typed.raise(LevelType::LevelType_3);
    EXPECT_EQ(journal, (std::vector<std::string>{"A.typed LevelType_3"}));
}

TEST_F(ActionListTest, RemoveDropsTheMostRecentlyAddedMatchingPair) {
    Listener& a = listener("A");
    Listener& b = listener("B");
    list.add(a, &Listener::first);
    list.add(b, &Listener::first);
    list.add(a, &Listener::second);
    list.add(a, &Listener::first);
    // The pair stands first and fourth. Removing the fourth leaves A.first, B.first, A.second;
    // removing the first instead would move A.first to the end.
    list.remove(a, &Listener::first);
    list.raise();
    EXPECT_EQ(journal, (std::vector<std::string>{"A.first", "B.first", "A.second"}));
}

TEST_F(ActionListTest, RemovingAPairThatIsNotThereChangesNothing) {
    Listener& a = listener("A");
    Listener& b = listener("B");
    list.add(a, &Listener::first);
    list.add(b, &Listener::second);
    // Same method of another owner, another method of the same owner, a pair never seen.
    list.remove(b, &Listener::first);
    list.remove(a, &Listener::second);
    list.remove(a, &Listener::boom);
    EXPECT_EQ(list.size(), 2u);
    list.raise();
    EXPECT_EQ(journal, (std::vector<std::string>{"A.first", "B.second"}));
}

TEST_F(ActionListTest, AThrowingHandlerIsLoggedAndTheRestStillRun) {
    Listener& a = listener("A");
    Listener& b = listener("B");
    // The label is the last part of the place named in the log, after the object and the
    // registered type: "A/KitTestActionListener.onThing".
    list.label(nullptr, "onThing");
    list.add(a, &Listener::boom);
    list.add(b, &Listener::first);
    list.raise();
    // The second raise throws again and B still runs again, but the log must not grow.
    list.raise();
    EXPECT_EQ(journal, (std::vector<std::string>{"A.boom", "B.first", "A.boom", "B.first"}));
    ASSERT_EQ(engine.log().lines().size(), 1u); // once per place
    EXPECT_NE(engine.log().lines()[0].text.find("A/KitTestActionListener.onThing: handler failed"), std::string::npos)
        << engine.log().lines()[0].text;
}

TEST_F(ActionListTest, AHandlerWhoseOwnerIsGoneIsReportedAndSkipped) {
    Listener& a = listener("A");
    Listener& b = listener("B");
    a.list = nullptr; // keep its own entry when it goes
    list.add(a, &Listener::first);
    list.add(b, &Listener::second);
    engine.destroy(a.object());
    // Lets the engine carry out the destruction, so that the raise meets an entry whose owner is
    // really gone.
    engine.runFrame(1.0f / 60);
    list.raise();
    EXPECT_EQ(journal, (std::vector<std::string>{"B.second"}));
    ASSERT_EQ(engine.log().lines().size(), 1u);
    EXPECT_NE(engine.log().lines()[0].text.find("missing reference"), std::string::npos) << engine.log().lines()[0].text;
    EXPECT_NE(engine.log().lines()[0].text.find("KitTestActionListener"), std::string::npos);
}

TEST_F(ActionListTest, AnOwnerCanLeaveFromItsOwnDestruction) {
    Listener& a = listener("A");
    list.add(a, &Listener::first);
    engine.destroy(a.object()); // its onDestroy removes the entry while it is already dead
    engine.runFrame(1.0f / 60);
    // The fixture gave A its list pointer, so the entry is removed by A itself and no raise is
    // needed to drop it.
    EXPECT_TRUE(list.empty());
}

TEST_F(ActionListTest, ChangesMadeByHandlersTakeEffectFromTheNextRaise) {
    Listener& a = listener("A");
    list.add(a, &Listener::addsSecond);
    // The added handler must not run in the raise that adds it, so the journal holds a single
    // line.
    list.raise();
    EXPECT_EQ(journal, (std::vector<std::string>{"A.addsSecond"}));
    journal.clear();

    // Drops both addsSecond and the entry it added, so the removal case starts from a known list.
    list.clear();
    list.add(a, &Listener::removesSecond);
    list.add(a, &Listener::second);
    // The opposite change follows the same rule: "second" is removed before its turn but still
    // runs in this raise, and is missing only from the next one.
    list.raise();
    EXPECT_EQ(journal, (std::vector<std::string>{"A.removesSecond", "A.second"}));
    journal.clear();
    list.raise();
    EXPECT_EQ(journal, (std::vector<std::string>{"A.removesSecond"}));
}

TEST_F(ActionListTest, ACopyStartsWithoutHandlers) {
    Listener& a = listener("A");
    list.add(a, &Listener::first);
    // Copying an object that owns a list must not make the copy raise the original's handlers, so
    // the entries stay behind.
    ActionList<> copy = list;
    copy.raise();
    EXPECT_TRUE(copy.empty());
    EXPECT_TRUE(journal.empty());
}

} // namespace
} // namespace action_list_test
