/*
 * Pins down when component hooks run and when nodes and scenes really go away. The tests attach
 * small probe components that log or count their hooks, step the world with Frame or Advance, and
 * compare the record with what is expected. Destroy on a node only queues it; a Frame or Shutdown
 * does the teardown, so the world is stepped again before a test checks that nodes are gone. Logs
 * and counts that teardown hooks write to are declared before the World, so they outlive it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// Writes each hook as tag.Hook into a vector the test owns. The pointer must stay valid until the
// component is destroyed, because OnDisable and OnDestroy append as well.
struct Recorder : Component {
    std::vector<std::string>* log;
    std::string tag;
    Recorder(std::vector<std::string>* l, std::string t) : log(l), tag(std::move(t)) {}
    void Awake() override { log->push_back(tag + ".Awake"); }
    void OnEnable() override { log->push_back(tag + ".OnEnable"); }
    void Start() override { log->push_back(tag + ".Start"); }
    void Update() override { log->push_back(tag + ".Update"); }
    void OnDisable() override { log->push_back(tag + ".OnDisable"); }
    void OnDestroy() override { log->push_back(tag + ".OnDestroy"); }
};

struct Counter : Component {
    int updates = 0, fixed = 0, late = 0;
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixed; }
    void LateUpdate() override { ++late; }
};

// No frame hooks of its own: kept out of the update list, but still started.
struct StartOnly : Component {
    int starts = 0;
    void Start() override { ++starts; }
};
// Inherits its frame hooks: still ticks.
struct LateCounter : Counter {};

} // namespace

TEST(Lifecycle, ComponentsWithoutFrameHooksStartAndOthersTickThroughBases) {
    static_assert(!Component::TicksEveryFrame<StartOnly>());
    static_assert(Component::TicksEveryFrame<LateCounter>());
    World world;
    Scene& scene = world.Scenes().CreateScene("Test");
    Node* n = scene.CreateRoot("A");
    auto* quiet = n->AddComponent<StartOnly>();
    auto* inherited = n->AddComponent<LateCounter>();
    // A component handed over untyped may tick: it stays in the list.
    auto* untyped = static_cast<Counter*>(n->AddComponent(std::unique_ptr<Component>(new Counter())));
    world.Frame(1.0f / 60.0f);
    // Switching the node off and on between frames must neither repeat Start nor lose or double an
    // update: two frames give one start and two updates.
    n->SetActive(false);
    n->SetActive(true);
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(quiet->starts, 1);
    EXPECT_EQ(inherited->updates, 2);
    EXPECT_EQ(inherited->late, 2);
    EXPECT_EQ(untyped->updates, 2);
}

namespace {
// Logs the phases it has hooks for.
struct FixedOnly : Component {
    std::vector<std::string>* log = nullptr;
    std::string tag;
    void FixedUpdate() override { log->push_back(tag + ".Fixed"); }
};
struct UpdateAndLate : Component {
    std::vector<std::string>* log = nullptr;
    std::string tag;
    void Update() override { log->push_back(tag + ".Update"); }
    void LateUpdate() override { log->push_back(tag + ".Late"); }
};
struct EveryPhase : UpdateAndLate {
    void FixedUpdate() override { log->push_back(tag + ".Fixed"); }
};
} // namespace

// Each phase walks only the components with that hook, in the order they were
// switched on (a component switched off and on again goes last).
TEST(Lifecycle, EachPhaseWalksItsComponentsInTheOrderTheyWereSwitchedOn) {
    static_assert(Component::HooksOf<FixedOnly>() == Component::kFixedUpdateHook);
    static_assert(Component::HooksOf<UpdateAndLate>() == (Component::kUpdateHook | Component::kLateUpdateHook));
    static_assert(Component::HooksOf<EveryPhase>() == Component::kAllHooks);
    std::vector<std::string> log;
    World world;
    Scene& scene = world.Scenes().CreateScene("Test");
    // log and tag are set only after AddComponent returns. That works because these types log from
    // the frame phases and not from Awake or OnEnable.
    const auto add = [&](auto* c, const char* tag) {
        c->log = &log;
        c->tag = tag;
        return c;
    };
    auto* a = add(scene.CreateRoot("A")->AddComponent<UpdateAndLate>(), "a");
    add(scene.CreateRoot("B")->AddComponent<FixedOnly>(), "b");
    add(scene.CreateRoot("C")->AddComponent<EveryPhase>(), "c");
    auto* d = add(scene.CreateRoot("D")->AddComponent<FixedOnly>(), "d");
    // a was switched on first; going off and on puts it behind c, so Update runs c, then a. d was
    // already last among the fixed-step components, so toggling its node leaves the order b, c, d.
    a->SetEnabled(false);
    a->SetEnabled(true);
    d->GetNode().SetActive(false);
    d->GetNode().SetActive(true);
    // A frame of exactly one fixed step runs FixedUpdate once per component, ahead of Update and
    // LateUpdate.
    world.Frame(Time::kFixedStep);
    EXPECT_EQ(log, (std::vector<std::string>{"b.Fixed", "c.Fixed", "d.Fixed", "c.Update", "a.Update", "c.Late",
                                             "a.Late"}));
}

TEST(Lifecycle, OrderFromCreationToDestruction) {
    std::vector<std::string> log;
    World world;
    Scene& scene = world.Scenes().CreateScene("Test");
    Node* n = scene.CreateRoot("A");
    n->AddComponent<Recorder>(&log, "a");
    // Awake and OnEnable have run by the time AddComponent returns; Start waits for the first
    // frame.
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    world.Frame(1.0f / 60);
    world.Frame(1.0f / 60);
    n->Destroy();
    EXPECT_EQ(log.size(), 5u); // destruction waits for the end of the frame
    world.Frame(1.0f / 60);
    // The frame that carries out the destruction still runs one last Update before OnDisable and
    // OnDestroy, so 5 entries become 8.
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update",
                                             "a.Update", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_TRUE(scene.Roots().empty());
}

TEST(Lifecycle, InactiveNodeWakesOnlyWhenActivated) {
    std::vector<std::string> log;
    World world;
    Scene& scene = world.Scenes().CreateScene("Test");
    Node* parent = scene.CreateRoot("P");
    // The parent is off before the child exists, so adding the component runs no hook, not even
    // Awake.
    parent->SetActive(false);
    Node* child = parent->CreateChild("C");
    child->AddComponent<Recorder>(&log, "c");
    world.Frame(0.016f);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(child->ActiveInHierarchy());
    parent->SetActive(true);
    EXPECT_TRUE(child->ActiveInHierarchy());
    EXPECT_EQ(log, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    // No frame ran while the node was active, so Start is still pending here and must not fire in
    // the next frame.
    parent->SetActive(false);
    EXPECT_EQ(log.back(), "c.OnDisable");
    world.Frame(0.016f);
    EXPECT_EQ(log.back(), "c.OnDisable") << "a disabled component gets no Start or Update";
}

TEST(Lifecycle, DestroyingFromInsideUpdateIsSafe) {
    struct Killer : Component {
        Node* victim;
        explicit Killer(Node* v) : victim(v) {}
        void Update() override {
            // These calls rely on deferred destruction: the killer's own node must stay valid
            // until Update returns. The spawned child hangs under a node already marked for
            // destruction and has to go with it.
            victim->Destroy();
            GetNode().Destroy();
            GetNode().CreateChild("spawned")->AddComponent<Counter>();
        }
    };
    World world;
    Scene& scene = world.Scenes().CreateScene("Test");
    Node* victim = scene.CreateRoot("victim");
    auto* counter = victim->AddComponent<Counter>();
    (void)counter;
    scene.CreateRoot("killer")->AddComponent<Killer>(victim);
    world.Frame(0.016f);
    world.Frame(0.016f);
    EXPECT_TRUE(scene.Roots().empty());
}

TEST(Lifecycle, FixedStepsFollowScaledTimeWithBoundedCatchUp) {
    World world;
    Scene& scene = world.Scenes().CreateScene("Test");
    auto* c = scene.CreateRoot("n")->AddComponent<Counter>();
    world.Frame(0.0f); // Start
    // One second of game time gives 50 fixed steps; with the time scale at 0 the same call adds
    // none.
    world.Advance(1.0f, 0.02f);
    EXPECT_EQ(c->fixed, 50);
    world.GetTime().SetTimeScale(0);
    world.Advance(1.0f, 0.02f);
    EXPECT_EQ(c->fixed, 50);
    world.GetTime().SetTimeScale(1);
    world.Frame(5.0f); // a long hitch runs a bounded number of steps
    // At 50 steps a second, five seconds would need 250. The hitch may add at most 5 to the 50
    // already counted.
    EXPECT_LE(c->fixed, 55);
    EXPECT_EQ(c->updates, c->late);
}

TEST(Lifecycle, SingleLoadReplacesScenesButKeepsPersistent) {
    struct Source : ISceneSource {
        // Returning false makes LoadScene give null and pass the error text to its caller.
        // Otherwise the new scene gets one root named after the key.
        bool Populate(Scene& s, std::string_view key, std::string& error) override {
            if (key == "missing") { error = "no such scene"; return false; }
            s.CreateRoot(std::string(key));
            return true;
        }
    } source;
    World world;
    world.Scenes().SetSource(&source);
    world.Scenes().Persistent().CreateRoot("project");
    ASSERT_NE(world.Scenes().LoadScene("a", ELoadSceneMode::Single), nullptr);
    ASSERT_NE(world.Scenes().LoadScene("b", ELoadSceneMode::Additive), nullptr);
    // The persistent scene plus a and b. The single load of c then drops both, leaving the
    // persistent scene at index 0 with its project root and c at index 1.
    EXPECT_EQ(world.Scenes().LoadedScenes().size(), 3u);
    ASSERT_NE(world.Scenes().LoadScene("c", ELoadSceneMode::Single), nullptr);
    world.Frame(0.016f);
    auto scenes = world.Scenes().LoadedScenes();
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[1]->Name(), "c");
    EXPECT_EQ(scenes[0]->Roots().size(), 1u);
    std::string error;
    EXPECT_EQ(world.Scenes().LoadScene("missing", ELoadSceneMode::Single, &error), nullptr);
    EXPECT_EQ(error, "no such scene");
    EXPECT_EQ(world.Scenes().LoadedScenes().size(), 2u) << "a failed single load unloads nothing";
}

// Regression: a teardown hook that destroys nodes of the tree being torn down
// (its own node, a child, its parent) used to queue pointers to freed nodes.
TEST(Lifecycle, DestroyFromOnDestroyDuringShutdownIsSafe) {
    struct Wrecker : Component {
        int* destroyed;
        explicit Wrecker(int* d) : destroyed(d) {}
        void OnDisable() override {
            if (GetNode().ChildCount() > 0) GetNode().Child(0)->Destroy();
        }
        void OnDestroy() override {
            ++*destroyed;
            GetNode().Destroy();
            if (GetNode().Parent()) GetNode().Parent()->Destroy();
            if (GetNode().ChildCount() > 0) GetNode().Child(0)->Destroy();
        }
    };
    int destroyed = 0;
    {
        World world;
        Scene& scene = world.Scenes().CreateScene("s");
        Node* root = scene.CreateRoot("root");
        root->AddComponent<Wrecker>(&destroyed);
        Node* mid = root->CreateChild("mid");
        mid->AddComponent<Wrecker>(&destroyed);
        mid->CreateChild("leaf")->AddComponent<Wrecker>(&destroyed);
        world.Scenes().Persistent().CreateRoot("p")->AddComponent<Wrecker>(&destroyed);
        world.Frame(0.016f);
        mid->Destroy(); // queued, then the world goes away before the frame ends
        world.Shutdown();
    }
    // One each for root, mid, leaf and p. The check comes after the block, so the World destructor
    // that follows the explicit Shutdown must not run the hooks again either.
    EXPECT_EQ(destroyed, 4);
}
