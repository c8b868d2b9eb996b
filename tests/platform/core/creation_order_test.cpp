// Creation order: the project's list of type names first (with "*" for every other type), the
// rest in file order, depth first; applied to scene loads, template instances and copies.
#include <gmock/gmock.h>

#include "core_fixture.h"
#include "platform/core/type_builder.h"

namespace core_test {

// Three probe types that differ only in name, so the project's order can sort them.
class OrderA : public HookProbe {
    SCENTSTACK_TYPE(OrderA)
};
class OrderB : public HookProbe {
    SCENTSTACK_TYPE(OrderB)
};
class OrderC : public HookProbe {
    SCENTSTACK_TYPE(OrderC)
};

} // namespace core_test

SCENTSTACK_REGISTER(core_test::OrderA, scentstack_test::HookProbe, "CoreOrderA")
SCENTSTACK_REGISTER(core_test::OrderB, scentstack_test::HookProbe, "CoreOrderB")
SCENTSTACK_REGISTER(core_test::OrderC, scentstack_test::HookProbe, "CoreOrderC")

namespace core_test {
namespace {

using ::testing::ElementsAreArray;
using scentstack_test::componentDesc;
using scentstack_test::makeScene;
using scentstack_test::makeTemplate;
using scentstack_test::objectDesc;

ObjectDesc one(const char* name, const char* type, std::vector<ObjectDesc> children = {}) {
    return objectDesc(name, name, {componentDesc(type)}, std::move(children));
}

std::vector<std::string> suffixed(const std::vector<std::string>& names, const char* hook) {
    std::vector<std::string> out;
    for (const auto& n : names) out.push_back(n + "." + hook);
    return out;
}

struct OrderCase {
    const char* name;
    std::vector<std::string> creationOrder;
    std::vector<std::string> expected; // object names in the order their components are created
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class CreationOrderTest : public CoreTest, public ::testing::WithParamInterface<OrderCase> {};

// File order, depth first: a1, c1 (child of a1), b1, c2, a2, b2.
TEST_P(CreationOrderTest, SceneLoadCreatesInTheProjectOrderAndUpdatesInIt) {
    engine.setProject(ProjectSettings{GetParam().creationOrder, {}, 60});
    load(makeScene("Order", {one("a1", "CoreOrderA", {one("c1", "CoreOrderC")}), one("b1", "CoreOrderB"),
                             one("c2", "CoreOrderC"), one("a2", "CoreOrderA"), one("b2", "CoreOrderB")}));
    const auto& expected = GetParam().expected;
    EXPECT_THAT(hooks.only("onCreate"), ElementsAreArray(suffixed(expected, "onCreate")));
    // onEnable follows each onCreate at once.
    std::vector<std::string> pairs;
    for (const auto& n : expected) {
        pairs.push_back(n + ".onCreate");
        pairs.push_back(n + ".onEnable");
    }
    EXPECT_THAT(hooks.entries(), ElementsAreArray(pairs));
    frames(1);
    EXPECT_THAT(hooks.only("onUpdate"), ElementsAreArray(suffixed(expected, "onUpdate")));
}

INSTANTIATE_TEST_SUITE_P(
    Core, CreationOrderTest,
    ::testing::Values(
        OrderCase{"NoList", {}, {"a1", "c1", "b1", "c2", "a2", "b2"}},
        OrderCase{"OneTypeFirst", {"CoreOrderC"}, {"c1", "c2", "a1", "b1", "a2", "b2"}},
        OrderCase{"StarInTheMiddle", {"CoreOrderB", "*", "CoreOrderA"}, {"b1", "b2", "c1", "c2", "a1", "a2"}},
        OrderCase{"StarFirst", {"*", "CoreOrderC"}, {"a1", "b1", "a2", "b2", "c1", "c2"}},
        OrderCase{"EveryTypeListed", {"CoreOrderC", "CoreOrderB", "CoreOrderA"}, {"c1", "c2", "b1", "b2", "a1", "a2"}},
        OrderCase{"UnknownNamesAreHarmless", {"NoSuchType", "CoreOrderA"}, {"a1", "a2", "c1", "b1", "c2", "b2"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CoreTest, TemplateInstancesAndCopiesAreCreatedInTheProjectOrder) {
    engine.setProject(ProjectSettings{{"CoreOrderC"}, {}, 60});
    engine.assets().addTemplate(makeTemplate("Mixed", one("root", "CoreOrderA", {one("inner", "CoreOrderC")})));
    SceneObject& instance = engine.instantiate(*engine.assets().objectTemplate("Mixed"));
    EXPECT_THAT(hooks.only("onCreate"), ElementsAreArray({"inner.onCreate", "root.onCreate"}));
    hooks.clear();
    engine.copy(instance);
    EXPECT_THAT(hooks.only("onCreate"), ElementsAreArray({"inner.onCreate", "root.onCreate"}));
}

} // namespace
} // namespace core_test
