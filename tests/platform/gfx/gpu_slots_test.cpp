// The device's handle tables, with no GL: a handle finds its record while the resource lives, and
// once it is destroyed the handle is refused, also after its slot went to a newcomer.
#include <gtest/gtest.h>

#include "platform/gfx/gpu_slots.h"

namespace {

using platform::gfx::GpuHandle;
using platform::gfx::SlotTable;

using Handle = GpuHandle<struct TestTag>;
struct Record {
    int value = 0;
};

TEST(GpuSlots, AHandleFindsItsRecordUntilRemovedAndIsRefusedAfterItsSlotIsReused) {
    SlotTable<Handle, Record> table;
    const Handle a = table.add({1});
    const Handle b = table.add({2});
    ASSERT_TRUE(a);
    ASSERT_NE(a, b);
    EXPECT_EQ(table.find(a)->value, 1);
    EXPECT_EQ(table.find(b)->value, 2);

    EXPECT_TRUE(table.remove(a));
    EXPECT_EQ(table.find(a), nullptr);
    EXPECT_FALSE(table.remove(a)) << "removed once only";

    const Handle c = table.add({3});
    EXPECT_EQ(c.slot, a.slot) << "the freed slot is reused";
    EXPECT_NE(c, a) << "under another generation";
    EXPECT_EQ(table.find(a), nullptr) << "the stale handle does not reach the newcomer";
    EXPECT_EQ(table.find(c)->value, 3);
    EXPECT_EQ(table.liveCount(), 2u);

    int sum = 0;
    table.each([&](Handle, Record& r) { sum += r.value; });
    EXPECT_EQ(sum, 5) << "only live records are walked";
}

TEST(GpuSlots, EmptyAndForeignHandlesFindNothing) {
    SlotTable<Handle, Record> table;
    table.add({1});
    for (const Handle h : {Handle{}, Handle{7, 1}, Handle{1, 0}, Handle{1, 2}}) {
        EXPECT_EQ(table.find(h), nullptr) << h.slot << "/" << h.generation;
        EXPECT_FALSE(table.remove(h));
    }
    EXPECT_FALSE(Handle{}) << "the default handle is empty";
}

} // namespace
