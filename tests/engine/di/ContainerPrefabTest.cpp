/*
 * Covers the meeting of container and prefabs: copies made through the container must have their
 * dependencies before Awake runs. Shop and Till receive the wallet in Inject, and Shop's Awake
 * records what it found, so the tests can check the order afterwards. The fixture registers both
 * components, adds a shop prefab with a Till child, and binds one borrowed wallet.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/content/AssetCatalogue.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentRegistration.h"
#include "engine/content/Prefab.h"
#include "engine/di/Container.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

struct Wallet {
    int coins = 3;
};

// Records whether its dependency had arrived by Awake, and whether its child was there.
struct Shop : Component {
    Wallet* wallet = nullptr;
    bool walletAtAwake = false;
    bool childAtAwake = false;
    void Inject(Resolver& r) override { wallet = &r.Resolve<Wallet>(); }
    void Awake() override {
        walletAtAwake = wallet != nullptr;
        // A child is found by name from the component's own node, so this is true only if the tree
        // was complete before Awake.
        childAtAwake = GetNode().Find("Till") != nullptr;
    }
};

struct Till : Component {
    Wallet* wallet = nullptr;
    void Inject(Resolver& r) override { wallet = &r.Resolve<Wallet>(); }
};

struct ContainerPrefab : ::testing::Test {
    ComponentRegistry registry;
    AssetCatalogue catalogue{registry};
    World world;
    Wallet wallet;
    // Held by pointer so that TearDown can choose when the container goes.
    std::unique_ptr<Container> c = std::make_unique<Container>(&world);
    void SetUp() override {
        RegisterContentTypes(registry);
        registry.Register<Shop>("Shop");
        registry.Register<Till>("Till");
        catalogue.AddText("shop", R"({ "type": "Prefab", "root": { "name": "Shop",
            "components": [ { "type": "Shop" } ],
            "children": [ { "name": "Till", "components": [ { "type": "Till" } ] } ] } })");
        c->Bind<Wallet>().FromInstance(&wallet);
    }
    void TearDown() override {
        // The world is shut down while the container still exists, since the container was created
        // with the world's address and may be attached to it.
        world.Shutdown();
        c.reset();
    }
};

} // namespace

TEST_F(ContainerPrefab, InstantiateInjectsEveryComponentBeforeAwake) {
    c->FinishInstallation();
    c->AttachTo(world);
    Scene& scene = world.Scenes().CreateScene("S");
    Node* parent = scene.CreateRoot("Parent");
    Node* copy = c->Instantiate(catalogue.Get<Prefab>("shop"), parent);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Parent(), parent);
    Shop* shop = copy->GetComponent<Shop>();
    // The flag was written during Awake, so injection that came later would leave it false even
    // though the pointer is set by now.
    EXPECT_TRUE(shop->walletAtAwake);
    EXPECT_TRUE(shop->childAtAwake);
    // Injection reaches components on child nodes too, not just those on the prefab's root.
    EXPECT_EQ(copy->Find("Till")->GetComponent<Till>()->wallet, &wallet);
}

TEST_F(ContainerPrefab, ComponentInNewPrefabIsOneInstanceInThePersistentScene) {
    c->Bind<Shop>().FromComponentInNewPrefab(catalogue.Get<Prefab>("shop")).AsSingle();
    c->FinishInstallation();
    Shop& a = c->Resolve<Shop>();
    // Both calls give the same address: AsSingle keeps the first copy instead of building the
    // prefab again.
    EXPECT_EQ(&a, &c->Resolve<Shop>());
    EXPECT_EQ(a.GetNode().GetScene(), &world.Scenes().Persistent());
    EXPECT_TRUE(a.walletAtAwake);
}

TEST_F(ContainerPrefab, PrefabWithoutTheComponentIsAnErrorNamingIt) {
    c->Bind<Wallet>().FromInstance(&wallet);
    // A local type that the prefab's text does not name, so no copy of it can hold this component.
    struct Missing : Component {};
    c->Bind<Missing>().FromComponentInNewPrefab(catalogue.Get<Prefab>("shop"));
    try {
        c->Resolve<Missing>();
        // Reached only if Resolve returns normally. Making the binding raises no error: the throw
        // is expected from Resolve.
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("has no such component"), std::string::npos) << e.what();
    }
}
