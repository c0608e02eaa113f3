#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

struct Listener {
    virtual ~Listener() = default;
    int heard = 0;
};
// Component is not the first base: the handle must still give back the right address.
struct Pooled : Listener, Component {
    int value = 0;
    void Reuse() { StartNewLife(); }
};

} // namespace

TEST(Handle, NullByDefaultAndFromNullptr) {
    Handle<Pooled> none;
    Handle<Node> fromNull = nullptr;
    EXPECT_EQ(none.Get(), nullptr);
    EXPECT_FALSE(fromNull);
}

TEST(Handle, ReadsTheObjectWhileItLivesAndNullOnceItIsGone) {
    const size_t slotsBefore = handle_detail::LiveSlots();
    {
        World world;
        Scene& scene = world.Scenes().CreateScene("Test");
        Node* node = scene.CreateRoot("A");
        auto* pooled = node->AddComponent<Pooled>();
        const Handle<Pooled> component = HandleOf(*pooled);
        const NodeHandle nodeHandle = node->GetHandle();
        EXPECT_EQ(component.Get(), pooled);
        EXPECT_EQ(component->value, 0);
        EXPECT_EQ(nodeHandle.Get(), node);

        // A destroyed component reads null from the moment it is destroyed,
        // even while its node lives on.
        pooled->Destroy();
        world.Frame(1.0f / 60.0f);
        EXPECT_EQ(component.Get(), nullptr);
        EXPECT_EQ(nodeHandle.Get(), node);

        // A new object that takes over the freed slot is not reachable through an old handle.
        auto* next = node->AddComponent<Pooled>();
        EXPECT_EQ(component.Get(), nullptr);
        EXPECT_EQ(HandleOf(*next).Get(), next);
        const Handle<Pooled> nextHandle = HandleOf(*next);

        node->Destroy();
        world.Frame(1.0f / 60.0f);
        EXPECT_EQ(nodeHandle.Get(), nullptr);
        EXPECT_EQ(nextHandle.Get(), nullptr);
    }
    EXPECT_EQ(handle_detail::LiveSlots(), slotsBefore) << "every slot is given back";
}

TEST(Handle, APooledObjectsNewLifeLeavesHandlesToTheOldOneNull) {
    World world;
    Scene& scene = world.Scenes().CreateScene("Test");
    auto* pooled = scene.CreateRoot("A")->AddComponent<Pooled>();
    const Handle<Pooled> firstLife = HandleOf(*pooled);
    pooled->Reuse();
    const Handle<Pooled> secondLife = HandleOf(*pooled);
    EXPECT_EQ(firstLife.Get(), nullptr);
    EXPECT_EQ(secondLife.Get(), pooled);
    EXPECT_FALSE(firstLife == secondLife);
    EXPECT_TRUE(secondLife == HandleOf(*pooled));
}

TEST(Handle, ADelayedCallHoldingAHandleSkipsAnObjectThatWentAway) {
    World world;
    Scene& scene = world.Scenes().CreateScene("Test");
    Node* node = scene.CreateRoot("A");
    auto* pooled = node->AddComponent<Pooled>();
    auto call = [self = HandleOf(*pooled)] {
        if (Pooled* p = self.Get()) ++p->heard;
    };
    call();
    EXPECT_EQ(pooled->heard, 1);
    node->Destroy();
    world.Frame(1.0f / 60.0f);
    call(); // would touch freed memory with a raw pointer
}
