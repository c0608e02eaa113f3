/*
 * Tests small helpers of the game core and then the boot sequence as a whole. The helper tests
 * build prefabs from JSON text held in memory and check injection, cancellation and node
 * references. The boot tests write a content folder to the temporary directory, start a GameBoot
 * on it, and look at its result, its log and its container. Files have to be written before Start
 * is called, since the boot reads them from that folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/content/AssetCatalogue.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentRegistration.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/signals/SignalBus.h"
#include "game/core/CustomTemplateFactory.h"
#include "game/GameTypes.h"
#include "game/core/GameBoot.h"
#include "game/core/GameDataModel.h"
#include "game/core/ObjectVector3.h"
#include "game/core/SessionData.h"
#include "game/save/SaveSignals.h"
#include "game/core/TaskUtils.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

// Remembers whether the bus was already there when Awake ran, because by the time a test can look,
// both calls are over.
struct Needle : engine::Component {
    engine::SignalBus* bus = nullptr;
    bool hadBusAtAwake = false;
    void Inject(engine::Resolver& r) override { bus = &r.Resolve<engine::SignalBus>(); }
    void Awake() override { hadBusAtAwake = bus != nullptr; }
};

struct Holder : engine::Component {
    ObjectVector3 wheel;
    void DescribeFields(engine::FieldVisitor& f) override { f("wheel", wheel); }
};

} // namespace

TEST(CustomTemplateFactory, CopiesAreInjectedBeforeAwakeAndParented) {
    engine::ComponentRegistry registry;
    engine::RegisterContentTypes(registry);
    registry.Register<Needle>("Needle");
    engine::AssetCatalogue catalogue(registry);
    // The component sits on a child, not on the prefab's root, so the factory has to search the
    // copy's whole tree for it.
    catalogue.AddText("needle", R"({ "type": "Prefab", "root": { "children": [ { "name": "Tip",
        "components": [ { "type": "Needle" } ] } ] } })");
    engine::World world;
    auto container = std::make_unique<engine::Container>(&world);
    container->Bind<engine::SignalBus>().AsSingle();
    // The order matters: bindings first, then the installation is finished, then the container is
    // attached to the world, and only then are copies made that need injection.
    container->FinishInstallation();
    container->AttachTo(world);
    CustomTemplateFactory factory(*container);

    engine::Node* parent = world.Scenes().CreateScene("S").CreateRoot("Parent");
    Needle* needle = factory.Create<Needle>(catalogue.Get<engine::Prefab>("needle"), parent);
    ASSERT_TRUE(needle);
    EXPECT_TRUE(needle->hadBusAtAwake);
    // Needle sits on Tip, Tip's parent is the root of the copy, and the parent of that is the node
    // passed in.
    EXPECT_EQ(needle->GetNode().Parent()->Parent(), parent);

    engine::LogCapture log;
    // A type the prefab does not contain: the call must return null and log one error.
    struct Absent : engine::Component {};
    EXPECT_EQ(factory.Create<Absent>(catalogue.Get<engine::Prefab>("needle"), parent), nullptr);
    EXPECT_EQ(log.Count(engine::ELogLevel::Error), 1);
    // The child count is read after a frame has run, so the failed copy may be removed as late as
    // that; the one child left is the first, successful copy.
    world.Frame(0.016f);
    EXPECT_EQ(parent->ChildCount(), 1u); // the useless copy is gone
    // Shuts the world down while the container, catalogue and registry still exist; as locals they
    // are destroyed after this, the container before the world.
    world.Shutdown();
}

TEST(TaskUtils, RefreshCancelsThePreviousSourceKillLeavesItInPlace) {
    std::unique_ptr<engine::CancellationSource> source;
    TaskUtils::KillToken(source); // nothing held: harmless
    engine::CancellationToken first = TaskUtils::RefreshToken(source);
    EXPECT_FALSE(first.IsCancellationRequested());
    engine::CancellationToken second = TaskUtils::RefreshToken(source);
    // The old token can still be asked after its source was replaced, so work holding it sees the
    // cancellation.
    EXPECT_TRUE(first.IsCancellationRequested());
    EXPECT_FALSE(second.IsCancellationRequested());
    // Keeps the bare address to show that KillToken cancels the source without releasing or
    // replacing it.
    engine::CancellationSource* kept = source.get();
    TaskUtils::KillToken(source);
    EXPECT_TRUE(second.IsCancellationRequested());
    EXPECT_EQ(source.get(), kept);
    TaskUtils::KillToken(source); // twice: still harmless
    // A killed source is not reused: refreshing gives a token that is not cancelled.
    EXPECT_FALSE(TaskUtils::RefreshToken(source).IsCancellationRequested());
}

TEST(GameDataModel, StartsEmptyAndHoldsWithoutOwning) {
    GameDataModel model;
    EXPECT_EQ(model.CurrentLevelController(), nullptr);
    EXPECT_EQ(model.Ship(), nullptr);
    // This flag belongs to no instance, so the whole test process shares it; a test that sets it
    // has to put it back.
    EXPECT_FALSE(SessionData::LoadFromLoading);
}

TEST(ObjectVector3, ReadsItsNodeByPathAndItsVector) {
    engine::ComponentRegistry registry;
    engine::RegisterContentTypes(registry);
    registry.Register<Holder>("Holder");
    engine::AssetCatalogue catalogue(registry);
    // "Object" is a path looked up from the component's node. It names a child, so it can only be
    // resolved once that child has been built.
    catalogue.AddText("car", R"({ "type": "Prefab", "root": {
        "components": [ { "type": "Holder", "wheel": { "Object": "Wheel", "Vector3Val": [1, 0, 0] } } ],
        "children": [ { "name": "Wheel" } ] } })");
    auto car = catalogue.Get<engine::Prefab>("car").Build();
    auto* h = car->GetComponent<Holder>();
    // The reference points at the node inside this built copy, the same one Find returns.
    EXPECT_EQ(h->wheel.Object, car->Find("Wheel"));
    EXPECT_EQ(h->wheel.Vector3Val, engine::Vec3(1, 0, 0));
}

namespace {
struct BootTest : ::testing::Test {
    fs::path root;
    void SetUp() override {
        // The process id keeps two checkouts' test runs on one machine apart.
        root = fs::temp_directory_path() /
               ("drill-boot-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(::getpid()));
        // Clears anything an aborted run with the same process id left behind.
        fs::remove_all(root);
        fs::create_directories(root / "core");
    }
    // Runs after the test body has ended, so its local GameBoot is already destroyed when the
    // folder goes.
    void TearDown() override { fs::remove_all(root); }
    // The temporary stream is flushed and closed at the end of the statement, so the file is
    // complete on return. A stream creates no folders: only paths under core work unless a test
    // makes others.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }
    // An empty scene name requests none, which leaves the choice to the boot config.
    GameBootOptions Options(std::string scene = "") const {
        GameBootOptions o;
        o.contentDir = root;
        o.registerTypes = RegisterGameTypes;
        o.scene = std::move(scene);
        return o;
    }
    // A chain of keys: the project config names "values", which lists "signals-installer". A key
    // is the file name without folder and extension.
    void WriteProject() {
        Write("core/project-installers.json", R"({ "type": "ProjectInstallersConfig", "valuesConfig": "values" })");
        Write("core/values.json", R"({ "type": "ProjectInstallerValuesConfig", "InstallersDictionary": [
            { "installer": "signals-installer", "enabled": true } ] })");
        Write("core/signals-installer.json", R"({ "type": "SignalsInstaller" })");
        Write("core/island.json", R"({ "type": "Scene", "roots": [ { "name": "Ground" } ] })");
    }
};
} // namespace

TEST_F(BootTest, InstallsTheProjectAndLoadsTheConfiguredScene) {
    WriteProject();
    Write("core/boot-config.json", R"({ "type": "BootConfig", "startScene": "island" })");
    GameBoot boot(Options());
    std::string error;
    ASSERT_TRUE(boot.Start(&error)) << error;
    EXPECT_EQ(boot.StartScene(), "island");
    EXPECT_TRUE(boot.GetContainer().Resolve<engine::SignalBus>().IsDeclared<CurrencyChangedSignal>());
    boot.GetWorld().Advance(1.0f);
    // One second gives 60 frames, so Advance steps by a sixtieth of a second.
    EXPECT_EQ(boot.GetWorld().GetTime().FrameCount(), 60);
}

TEST_F(BootTest, RequestedSceneThatDoesNotLoadFailsWithTheReason) {
    WriteProject();
    // A second scene, so that the message has a list to show; installers and value files must not
    // appear in it.
    Write("core/harbour.json", R"({ "type": "Scene", "roots": [] })");
    GameBoot boot(Options("nowhere"));
    engine::LogCapture log;
    std::string error;
    EXPECT_FALSE(boot.Start(&error));
    EXPECT_NE(error.find("'nowhere'"), std::string::npos) << error;
    // A mistyped key: the message says which scenes there are (and only scenes).
    EXPECT_NE(error.find("(scenes: harbour, island)"), std::string::npos) << error;
}

TEST_F(BootTest, WithoutAnySceneTheWorldRunsEmptyAndSaysSo) {
    // The folder exists but holds no files. That is no failure: Start succeeds, reports both gaps
    // in the log, and still provides a signal bus.
    GameBoot boot(Options());
    engine::LogCapture log;
    ASSERT_TRUE(boot.Start());
    EXPECT_TRUE(log.Contains("running an empty world", engine::ELogLevel::Warning));
    EXPECT_TRUE(log.Contains("No project installers", engine::ELogLevel::Error));
    EXPECT_TRUE(boot.GetContainer().TryResolve<engine::SignalBus>());
    boot.GetWorld().Advance(0.5f);
}

TEST_F(BootTest, MissingContentFolderFails) {
    GameBootOptions o;
    // SetUp creates the root but not this folder, and here Start has to return false.
    o.contentDir = root / "absent";
    GameBoot boot(o);
    engine::LogCapture log;
    EXPECT_FALSE(boot.Start());
}
