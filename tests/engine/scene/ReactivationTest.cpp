// Pooled objects are switched off and on, moved and reparented all the time;
// the shortcuts that make that cheap must never skip real work.
#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>
#include <vector>

#include "engine/di/Resolver.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// Has no bindings at all: single lookups give null and the list lookup leaves its vector as it
// was. That is enough here, because the Inject hooks below ignore their argument.
struct NoBindings : Resolver {
    void* ResolveRaw(const std::type_info&, bool) override { return nullptr; }
    void ResolveAllRaw(const std::type_info&, std::vector<void*>&) override {}
    bool HasBindingRaw(const std::type_info&) const override { return false; }
};

struct Injected : Component {
    int* count;
    explicit Injected(int* c) : count(c) {}
    void Inject(Resolver&) override { ++*count; }
};

// Builds a child with an injected component from its own Inject hook.
struct Grower : Component {
    // Handed on to the grown child and not raised by the Grower itself, so one Grower adds one to
    // the count, like the other cases.
    int* count;
    explicit Grower(int* c) : count(c) {}
    void Inject(Resolver&) override { GetNode().CreateChild("Grown")->AddComponent<Injected>(count); }
};

struct Lonely : WorldSystem {};

struct Fixture {
    // Declared before the world, which is given a pointer to it, so it is destroyed after the
    // world.
    NoBindings resolver;
    World world;
    Scene* scene;
    Fixture() {
        // The resolver is set before a scene exists, so a component added to an active node can be
        // injected at once; the first count check relies on it.
        world.SetResolver(&resolver);
        scene = &world.Scenes().CreateScene("Main");
    }
};

} // namespace

// Each case adds one component while the item is off, so the count must go from 1 to 2 on
// activation and stay there.
TEST(Reactivation, EveryComponentIsInjectedOnceHoweverTheTreeIsBuilt) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas can capture nothing and get all they use as
        // arguments.
        void (*build)(Fixture&, Node* item, int* count); // adds components the item gets later
    };
    const Case cases[] = {
        {"added while the item is switched off",
         [](Fixture&, Node* item, int* count) { item->Find("Body/Part")->AddComponent<Injected>(count); }},
        {"added while the item is out of the scene",
         [](Fixture& f, Node* item, int* count) {
             // The raw item pointer stays valid: the node is only owned by this local until it
             // goes back under the pool.
             std::unique_ptr<Node> out = item->Detach();
             out->Find("Body/Part")->AddComponent<Injected>(count);
             f.scene->Find("Pool")->AddChild(std::move(out));
         }},
        {"a new branch built out of the scene and attached",
         [](Fixture&, Node* item, int* count) {
             std::unique_ptr<Node> branch = Node::Create("Branch");
             branch->CreateChild("Leaf")->AddComponent<Injected>(count);
             item->Find("Body")->AddChild(std::move(branch));
         }},
        {"a detached node reparented into the item",
         [](Fixture& f, Node* item, int* count) {
             // This node becomes an active root before it moves under the switched-off item, so it
             // may already be injected when the item comes on; the total must still be 2.
             std::unique_ptr<Node> other = f.scene->CreateRoot("Other")->Detach();
             other->AddComponent<Injected>(count);
             Node* raw = other.get();
             f.scene->AddRoot(std::move(other));
             raw->SetParent(item->Find("Body"), false);
         }},
        {"a component whose injection grows the tree",
         [](Fixture&, Node* item, int* count) { item->Find("Body")->AddComponent<Grower>(count); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        int count = 0;
        Node* pool = f.scene->CreateRoot("Pool");
        Node* item = pool->CreateChild("Item");
        item->CreateChild("Body")->CreateChild("Part");
        item->AddComponent<Injected>(&count);
        ASSERT_EQ(count, 1);
        // A round trip through the pool first, so the item counts as fully injected.
        item->SetActive(false);
        item->SetActive(true);
        // Off again, so the build step works on an item that was already injected once.
        item->SetActive(false);
        c.build(f, item, &count);
        item->SetActive(true);
        EXPECT_EQ(count, 2) << "the new component was not injected exactly once";
        for (int i = 0; i < 3; ++i) {
            item->SetActive(false);
            // Changing the parent between off and on must not make the item look new.
            item->SetParent(f.scene->CreateRoot("Layer"), true);
            item->SetActive(true);
        }
        EXPECT_EQ(count, 2) << "reactivation injected again";
    }
}

TEST(Reactivation, SystemLookupsFollowTheSystemList) {
    World world;
    EXPECT_EQ(world.FindSystem<Lonely>(), nullptr);
    // The first miss may be cached, so adding a system has to clear it.
    EXPECT_EQ(world.FindSystem<Lonely>(), nullptr); // a remembered "none"
    Lonely& added = world.AddSystem(std::make_unique<Lonely>(), 0);
    EXPECT_EQ(world.FindSystem<Lonely>(), &added);
    // Shutdown must drop the found system too, or the lookup would return a dangling pointer.
    world.Shutdown();
    EXPECT_EQ(world.FindSystem<Lonely>(), nullptr);
}
