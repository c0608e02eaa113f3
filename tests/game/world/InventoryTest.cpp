/*
 * Checks the stack of items a collector carries: filling it to capacity, popping, changing the
 * capacity and handing the items back to the pool. Items come from the fixture's pool through
 * NewItem and go in through TryToCollect, and the recorded signals are then compared in their
 * exact order. Several tests clear that record halfway, so that only the later calls are judged.
 * The player car reports its changes as signals, while a bot's inventory stays silent.
 */
#include <gtest/gtest.h>

#include "game/world/drop/ResourceDropItem.h"
#include "tests/game/world/TestCollector.h"
#include "tests/game/world/WorldFixture.h"

namespace game::world_test {
namespace {

class InventoryTest : public WorldFixture {
protected:
    void SetUp() override {
        engine::Node* n = island->CreateChild("Car");
        car = n->AddComponent<TestCollector>(ECharacterType::PlayerCar);
        car->Build(3);
    }
    // The pool hands out a disposed item again before it makes a new one, so Init runs on each
    // item taken.
    ResourceDropItem* NewItem() {
        ResourceDropItem* item = pool->GetOrCreate<ResourceDropItem>(PrefabOf("drop-item-crystal"), island);
        item->Init();
        return item;
    }
    TestCollector* car = nullptr;
};

TEST_F(InventoryTest, CollectThatReachesCapacityFiresTheCountAndThenFull) {
    AInventory& inv = *car->inventory;
    EXPECT_TRUE(inv.IsEmpty());
    EXPECT_TRUE(inv.TryToCollect(NewItem()));
    EXPECT_TRUE(inv.TryToCollect(NewItem()));
    EXPECT_FALSE(inv.IsFull());
    EXPECT_TRUE(inv.TryToCollect(NewItem()));
    EXPECT_TRUE(inv.IsFull());
    // The third item gives two entries, its count first and "full" after it. The refused fourth
    // item below adds neither.
    EXPECT_EQ(signals.entries, (std::vector<std::string>{"count 1", "count 2", "count 3", "full"}));
    signals.entries.clear();
    EXPECT_FALSE(inv.TryToCollect(NewItem()));
    EXPECT_EQ(inv.Count(), 3);
    EXPECT_TRUE(signals.entries.empty());
}

TEST_F(InventoryTest, PopsNewestFirstAndAnEmptyPopFiresNothing) {
    AInventory& inv = *car->inventory;
    ResourceDropItem* a = NewItem();
    ResourceDropItem* b = NewItem();
    inv.TryToCollect(a);
    inv.TryToCollect(b);
    signals.entries.clear();
    EXPECT_EQ(inv.Pop(), b);
    EXPECT_EQ(inv.Pop(), a);
    EXPECT_EQ(inv.Pop(), nullptr);
    // The count falls from 2 to 1 to 0, and the third pop returns null without an entry.
    EXPECT_EQ(signals.entries, (std::vector<std::string>{"count 1", "count 0"}));
    EXPECT_TRUE(inv.IsEmpty());
}

TEST_F(InventoryTest, LoweringTheCapacityKeepsTheItemsAndReportsFull) {
    AInventory& inv = *car->inventory;
    inv.TryToCollect(NewItem());
    inv.TryToCollect(NewItem());
    inv.SetCapacity(1);
    EXPECT_EQ(inv.Count(), 2);
    // Two items against a capacity of 1: full has to mean "at least the capacity", as a test for
    // equality would let more items in.
    EXPECT_TRUE(inv.IsFull());
    EXPECT_FALSE(inv.TryToCollect(NewItem()));
}

TEST_F(InventoryTest, CapacityAboveTheSlotCountAimsTheExtraItemsAtTheTrunkNode) {
    car->inventory->SetCapacity(20);
    for (int i = 0; i < 20; ++i) {
        const engine::Vec3 target = car->GetFreeTrunkPosition();
        // The target is read before collecting, so i is the number already held. Items 0 to 11 get
        // places of their own, and from 12 on they share the node's position.
        if (i < 12) EXPECT_NE(target, car->grid->GetNode().Position()) << "item " << i;
        else EXPECT_EQ(target, car->grid->GetNode().Position()) << "item " << i;
        ASSERT_TRUE(car->inventory->TryToCollect(NewItem()));
    }
    EXPECT_TRUE(car->inventory->IsFull());
}

TEST_F(InventoryTest, ReturningItemsToThePoolDisposesThemWithoutSignals) {
    AInventory& inv = *car->inventory;
    ResourceDropItem* a = NewItem();
    ResourceDropItem* b = NewItem();
    inv.TryToCollect(a);
    inv.TryToCollect(b);
    signals.entries.clear();
    inv.ReturnItemsToPool();
    EXPECT_TRUE(inv.IsEmpty());
    EXPECT_TRUE(a->isFreeInPool);
    EXPECT_TRUE(b->isFreeInPool);
    EXPECT_TRUE(signals.entries.empty());
    // Free list is last in, first out: a was disposed last.
    EXPECT_EQ(NewItem(), a);
}

TEST_F(InventoryTest, BotInventoryIsTheSameStackWithoutSignals) {
    engine::Node* n = island->CreateChild("Bot");
    auto* bot = n->AddComponent<TestCollector>(ECharacterType::Bot);
    bot->Build(1);
    ResourceDropItem* a = NewItem();
    EXPECT_TRUE(bot->inventory->TryToCollect(a));
    EXPECT_FALSE(bot->inventory->TryToCollect(NewItem()));
    EXPECT_EQ(bot->inventory->Pop(), a);
    EXPECT_EQ(bot->inventory->Pop(), nullptr);
    EXPECT_TRUE(signals.entries.empty());
}

} // namespace
} // namespace game::world_test
