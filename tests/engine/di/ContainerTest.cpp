/*
 * Exercises the dependency container from binding to ticking. Contracts are bound first and built
 * when resolved, or at FinishInstallation if marked non-lazy; finishing also injects queued
 * objects and then runs Initialize. The small types below take their dependencies either in a
 * constructor that receives the resolver or through an Inject hook. The last test attaches the
 * container to a world, which then injects scene components and drives the ticks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/di/Container.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

struct IGreeter {
    virtual ~IGreeter() = default;
    virtual std::string Greet() const = 0;
};

struct Greeter : IGreeter {
    // Shared by all tests in the process, so a test that counts constructions sets it to zero
    // first.
    static inline int constructed = 0;
    Greeter() { ++constructed; }
    std::string Greet() const override { return "hi"; }
};

struct Clock {
    int now = 7;
};

// Built with the resolver: takes its dependency in the constructor.
struct Announcer {
    IGreeter& greeter;
    explicit Announcer(Resolver& r) : greeter(r.Resolve<IGreeter>()) {}
};

// Built with the default constructor, then Inject.
struct LateWired {
    Clock* clock = nullptr;
    void Inject(Resolver& r) { clock = &r.Resolve<Clock>(); }
};

struct Service : IGreeter, IInitializable, ITickable {
    std::vector<std::string>* log;
    // Resolving the log here makes it a hard dependency: a container that builds Service must also
    // bind the string vector.
    explicit Service(Resolver& r) : log(&r.Resolve<std::vector<std::string>>()) {}
    std::string Greet() const override { return "service"; }
    void Initialize() override { ++initialized; }
    void Tick() override { ++ticks; }
    int initialized = 0;
    int ticks = 0;
};

// Its constructor asks for the very type being built, the shortest possible cycle.
struct SelfNeeder {
    explicit SelfNeeder(Resolver& r) { r.Resolve<SelfNeeder>(); }
};

struct Consumer : Component {
    IGreeter* greeter = nullptr;
    bool hadItAtAwake = false;
    void Inject(Resolver& r) override { greeter = &r.Resolve<IGreeter>(); }
    // Records the state at Awake itself, so a dependency that arrives later cannot pass for one
    // that was on time.
    void Awake() override { hadItAtAwake = greeter != nullptr; }
};

} // namespace

TEST(Container, SingleBindingIsCreatedOnceOnFirstRequest) {
    Greeter::constructed = 0;
    Container c;
    c.Bind<IGreeter>().To<Greeter>().AsSingle();
    // Binding alone builds nothing: the first Resolve does.
    EXPECT_EQ(Greeter::constructed, 0);
    IGreeter& a = c.Resolve<IGreeter>();
    IGreeter& b = c.Resolve<IGreeter>();
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(Greeter::constructed, 1);
    EXPECT_EQ(a.Greet(), "hi");
}

TEST(Container, NonLazyBindingExistsAfterInstallation) {
    Greeter::constructed = 0;
    Container c;
    c.Bind<IGreeter>().To<Greeter>().AsSingle().NonLazy();
    // NonLazy does not build at once either, but waits for FinishInstallation, so bindings it
    // needs may still be added after it.
    EXPECT_EQ(Greeter::constructed, 0);
    c.FinishInstallation();
    EXPECT_EQ(Greeter::constructed, 1);
    c.Resolve<IGreeter>();
    EXPECT_EQ(Greeter::constructed, 1);
}

TEST(Container, ConstructorAndInjectHookReceiveDependencies) {
    Container c;
    Clock clock;
    // A raw pointer is borrowed: the clock is a local here and must outlive its use through the
    // container.
    c.Bind<Clock>().FromInstance(&clock);
    c.Bind<IGreeter>().To<Greeter>().AsSingle();
    c.Bind<Announcer>().AsSingle();
    c.Bind<LateWired>().AsSingle();
    EXPECT_EQ(c.Resolve<Announcer>().greeter.Greet(), "hi");
    EXPECT_EQ(c.Resolve<LateWired>().clock, &clock);
}

TEST(Container, UnboundContractIsAnErrorNamingIt) {
    Container c;
    try {
        c.Resolve<IGreeter>();
        FAIL() << "expected an error";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("IGreeter"), std::string::npos) << e.what();
    }
    // The same missing binding gives null from TryResolve, for callers that can do without it.
    EXPECT_EQ(c.TryResolve<IGreeter>(), nullptr);
}

TEST(Container, CircularDependencyIsReportedNotOverflowed) {
    Container c;
    c.Bind<SelfNeeder>().AsSingle();
    EXPECT_THROW(c.Resolve<SelfNeeder>(), std::logic_error);
}

TEST(Container, InterfacesAndSelfShareOneInstanceAndGetTheirRoles) {
    Container c;
    // Passing a unique_ptr hands the instance over to the container, unlike the raw pointer form.
    c.Bind<std::vector<std::string>>().FromInstance(std::make_unique<std::vector<std::string>>());
    c.BindInterfacesAndSelfTo<Service, IGreeter>().AsSingle();
    Service& s = c.Resolve<Service>();
    // The cast yields the address of the IGreeter part of the same object, which is what the
    // interface binding must return.
    EXPECT_EQ(&c.Resolve<IGreeter>(), static_cast<IGreeter*>(&s));
    // The service already exists, yet Initialize waits for the end of installation.
    EXPECT_EQ(s.initialized, 0);
    c.FinishInstallation();
    EXPECT_EQ(s.initialized, 1);
    c.Tick();
    c.Tick();
    EXPECT_EQ(s.ticks, 2);
    // ITickable was not named in the binding, yet the service is listed under it, and just once.
    EXPECT_EQ(c.ResolveAll<ITickable>().size(), 1u);
}

TEST(Container, FromMethodOwnedAndBorrowed) {
    Container c;
    Clock borrowed;
    // The return type settles ownership: a raw pointer stays with the caller, while the unique_ptr
    // below passes to the container.
    c.Bind<Clock>().FromMethod([&](Resolver&) { return &borrowed; });
    c.Bind<IGreeter>().FromMethod([](Resolver&) { return std::make_unique<Greeter>(); }).AsSingle();
    EXPECT_EQ(&c.Resolve<Clock>(), &borrowed);
    EXPECT_EQ(c.Resolve<IGreeter>().Greet(), "hi");
}

TEST(Container, ResolveAllReturnsEveryBindingInOrder) {
    Container c;
    Clock a, b;
    a.now = 1;
    b.now = 2;
    c.Bind<Clock>().FromInstance(&a);
    c.Bind<Clock>().FromInstance(&b);
    auto all = c.ResolveAll<Clock>();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->now, 1);
    EXPECT_EQ(all[1]->now, 2);
    // With several bindings for one contract, a plain Resolve takes the first one made.
    EXPECT_EQ(&c.Resolve<Clock>(), &a);
}

TEST(Container, QueuedObjectsAreInjectedBeforeAnyInitialize) {
    struct Queued {
        Clock* clock = nullptr;
        void Inject(Resolver& r) { clock = &r.Resolve<Clock>(); }
    };
    struct Starter : IInitializable {
        Queued* queued;
        bool sawClock = false;
        explicit Starter(Queued* q) : queued(q) {}
        void Initialize() override { sawClock = queued->clock != nullptr; }
    };
    Container c;
    Clock clock;
    Queued q;
    Starter starter(&q);
    c.Bind<IInitializable>().FromInstance(&starter);
    // Queued before Clock is bound, which works because injection is put off until
    // FinishInstallation. By then the order of the bindings no longer matters.
    c.QueueForInject(q);
    c.Bind<Clock>().FromInstance(&clock);
    EXPECT_EQ(q.clock, nullptr);
    c.FinishInstallation();
    EXPECT_EQ(q.clock, &clock);
    // Starter looked at the queued object from within Initialize, so true means injection had
    // finished before that call.
    EXPECT_TRUE(starter.sawClock);
}

TEST(Container, SceneComponentsAreInjectedBeforeAwakeAndTickablesRunEachFrame) {
    World world;
    auto c = std::make_unique<Container>(&world);
    c->Bind<std::vector<std::string>>().FromInstance(std::make_unique<std::vector<std::string>>());
    c->BindInterfacesAndSelfTo<Service, IGreeter>().AsSingle();
    c->FinishInstallation();
    c->AttachTo(world);

    Scene& scene = world.Scenes().CreateScene("S");
    // The scene is already live, so injection and Awake have both run by the time AddComponent
    // returns.
    auto* consumer = scene.CreateRoot("A")->AddComponent<Consumer>();
    EXPECT_TRUE(consumer->hadItAtAwake);
    EXPECT_EQ(consumer->greeter->Greet(), "service");

    world.Advance(0.5f, 0.1f);
    // Advancing 0.5 s in steps of 0.1 s makes five frames, with one tick each.
    EXPECT_EQ(c->Resolve<Service>().ticks, 5);

    // The container may go before the world; the world must not tick a dead container.
    world.Shutdown();
    c.reset();
    // One more frame after the container is gone: it must pass without touching the destroyed
    // service.
    world.Frame(0.1f);
}
