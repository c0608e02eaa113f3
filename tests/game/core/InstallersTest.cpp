/*
 * Checks how installers loaded from JSON fill a dependency container. Each test adds its assets as
 * text to the catalogue, runs one or more installers, finishes the installation and only then
 * resolves what was bound. The log captured by the fixture is part of the result: bad entries must
 * be reported there without stopping the rest, and a valid setup must leave no errors.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/content/AssetCatalogue.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "engine/signals/SignalBus.h"
#include "engine/EngineTypes.h"
#include "engine/scene/World.h"
#include "game/common/BaseInjectableConfig.h"
#include "game/core/ConfigsInstaller.h"
#include "game/core/CoreRegistration.h"
#include "game/core/CustomTemplateFactory.h"
#include "game/core/GameDataModel.h"
#include "game/core/LevelModuleInstaller.h"
#include "game/core/LevelModuleSignals.h"
#include "game/core/ProjectInstallersConfig.h"
#include "game/save/SaveSignals.h"
#include "game/world/WorldSignals.h"
#include "game/common/WindowSignals.h"
#include "game/economy/buildings/BuildingSignals.h"
#include "game/SignalsInstaller.h"

using namespace game;
using engine::ELogLevel;

namespace {

// An installer that only records that it ran.
struct MarkerService {
    std::string name;
};
// The mark comes from the asset's JSON and ends up in the bound service, so resolving
// MarkerService tells which installer ran.
class MarkerInstaller : public BaseInstaller {
public:
    std::string mark;
    void DescribeFields(engine::FieldVisitor& f) override { f("mark", mark); }
    void InstallBindings(engine::Container& c) const override {
        // The service is a new object handed over through a unique_ptr, with its own copy of the
        // mark, so it does not refer back to the installer.
        c.Bind<MarkerService>().FromInstance(std::make_unique<MarkerService>(MarkerService{mark}));
    }
};

struct ConfigA : BaseInjectableConfig {
    int32_t value = 0;
    void DescribeFields(engine::FieldVisitor& f) override { f("value", value); }
};
// Has no fields. It serves as a second concrete config type and, in another test, as an asset that
// is not an installer.
struct ConfigB : BaseInjectableConfig {};

// Members are built in this order: the catalogue takes the registry and the container takes the
// world, so each must come after what it refers to.
struct InstallersTest : ::testing::Test {
    engine::ComponentRegistry registry;
    engine::AssetCatalogue catalogue{registry};
    engine::World world;
    std::unique_ptr<engine::Container> container = std::make_unique<engine::Container>(&world);
    engine::LogCapture log;

    void SetUp() override {
        // The "type" strings in the JSON are looked up among these registrations, so they come
        // before the first asset is loaded.
        engine::RegisterEngineTypes(registry);
        RegisterCoreTypes(registry);
        registry.RegisterAsset<SignalsInstaller>("SignalsInstaller");
        registry.RegisterAsset<MarkerInstaller>("MarkerInstaller");
        registry.RegisterAsset<ConfigA>("ConfigA");
        registry.RegisterAsset<ConfigB>("ConfigB");
        // Bound by address: the container hands out the same catalogue that the tests add their
        // texts to.
        container->Bind<engine::AssetCatalogue>().FromInstance(&catalogue);
    }
    void TearDown() override {
        // The world is shut down first, while the container it may still need exists; the
        // container was built with a pointer to the world and goes second.
        world.Shutdown();
        container.reset();
    }
    // Loads the root config and installs at once, so a test has to add the assets it names
    // beforehand. Nothing may be resolved until this returns.
    void InstallRoot(const std::string& rootJson) {
        catalogue.AddText("root", rootJson);
        catalogue.Get<ProjectInstallersConfig>("root").InstallBindings(*container);
        container->FinishInstallation();
    }
};

} // namespace

TEST_F(InstallersTest, EnabledInstallersRunInOrderDisabledOnesAreNotEvenLoaded) {
    catalogue.AddText("first", R"({ "type": "MarkerInstaller", "mark": "first" })");
    catalogue.AddText("off", R"({ "type": "MarkerInstaller", "mark": "off" })");
    catalogue.AddText("values", R"({ "type": "ProjectInstallerValuesConfig", "InstallersDictionary": [
        { "installer": "signals-installer", "enabled": true },
        { "installer": "off", "enabled": false },
        { "installer": "first", "enabled": true } ] })");
    // Added after the list that names it: keys are looked up when the root is installed, not when
    // text is added.
    catalogue.AddText("signals-installer", R"({ "type": "SignalsInstaller" })");
    InstallRoot(R"({ "type": "ProjectInstallersConfig", "valuesConfig": "values" })");

    EXPECT_EQ(container->Resolve<MarkerService>().name, "first");
    // Had the disabled installer run as well, there would be two services.
    EXPECT_EQ(container->ResolveAll<MarkerService>().size(), 1u);
    // Its text is in the catalogue, but a disabled entry is skipped before its key is looked up.
    EXPECT_FALSE(catalogue.IsLoaded("off"));
    EXPECT_TRUE(container->Resolve<engine::SignalBus>().IsDeclared<CurrencyChangedSignal>());
    EXPECT_TRUE(container->TryResolve<CustomTemplateFactory>());
    EXPECT_EQ(log.Count(ELogLevel::Error), 0);
}

// The list holds three kinds of bad entry: an empty key, a key without an asset, and an asset of
// the wrong type. The valid entry comes last, so it only runs if the loop goes on after each
// failure.
TEST_F(InstallersTest, MissingInstallerIsReportedAndTheOthersStillInstall) {
    catalogue.AddText("first", R"({ "type": "MarkerInstaller", "mark": "first" })");
    catalogue.AddText("not-an-installer", R"({ "type": "ConfigB" })");
    catalogue.AddText("values", R"({ "type": "ProjectInstallerValuesConfig", "InstallersDictionary": [
        { "installer": "", "enabled": true },
        { "installer": "nowhere", "enabled": true },
        { "installer": "not-an-installer", "enabled": true },
        { "installer": "first", "enabled": true } ] })");
    InstallRoot(R"({ "type": "ProjectInstallersConfig", "valuesConfig": "values" })");
    int missing = 0;
    // Counts exact matches only, so other messages logged on the way do not disturb the total.
    for (auto& m : log.Messages()) missing += m == "Missing installer in ProjectInstallersConfig";
    EXPECT_EQ(missing, 3);
    EXPECT_EQ(container->Resolve<MarkerService>().name, "first");
}

TEST_F(InstallersTest, WithoutValuesConfigOnlyTheBusAndFactoryAreBoundQuietly) {
    InstallRoot(R"({ "type": "ProjectInstallersConfig" })");
    EXPECT_TRUE(container->TryResolve<engine::SignalBus>());
    EXPECT_TRUE(container->TryResolve<CustomTemplateFactory>());
    // Leaving out the values config is a valid setup, so not even a warning is expected.
    EXPECT_EQ(log.Entries().size(), 0u);
}

TEST_F(InstallersTest, ConfigsAreBoundByConcreteTypeAndAnEmptySlotIsNamedByIndex) {
    catalogue.AddText("a", R"({ "type": "ConfigA", "value": 7 })");
    catalogue.AddText("b", R"({ "type": "ConfigB" })");
    // Slots 0 and 1 are filled, while null and the empty key at 2 and 3 both count as empty and
    // give one error each.
    catalogue.AddText("configs", R"({ "type": "ConfigsInstaller", "configs": [ "a", "b", null, "" ] })");
    const auto& installer = catalogue.Get<ConfigsInstaller>("configs");
    installer.InstallBindings(*container);
    container->FinishInstallation();

    // The installer's list holds mixed config types, yet each config is found under its own class,
    // not under the shared base.
    EXPECT_EQ(container->Resolve<ConfigA>().value, 7);
    // The container holds the catalogue's own object, not a copy, so both see the same values.
    EXPECT_EQ(&container->Resolve<ConfigA>(), catalogue.TryGet<ConfigA>("a"));
    EXPECT_EQ(&container->Resolve<ConfigB>(), catalogue.TryGet<ConfigB>("b"));
    ASSERT_EQ(log.Count(ELogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("Config at 2 index doesn't exist, please fix it!", ELogLevel::Error));
    EXPECT_TRUE(log.Contains("Config at 3 index doesn't exist, please fix it!", ELogLevel::Error));
    // Each entry carries the installer as its context, which leads from the message to the asset
    // with the empty slot.
    for (auto& e : log.Entries()) EXPECT_EQ(e.context, &installer);
}

TEST_F(InstallersTest, SignalCatalogueAndLevelModuleDeclarations) {
    // These installers are run directly, without the root config that binds a bus in the other
    // tests, so the bus is bound by hand first.
    container->Bind<engine::SignalBus>().AsSingle();
    catalogue.AddText("settings", R"({ "type": "LevelModuleSettingsConfig" })");
    catalogue.AddText("level", R"({ "type": "LevelModuleInstaller", "levelModuleSettingsConfig": "settings" })");
    // The installer is a temporary that is gone after this statement, so the bindings it makes
    // must not refer back to it.
    SignalsInstaller().InstallBindings(*container);
    catalogue.Get<LevelModuleInstaller>("level").InstallBindings(*container);
    container->FinishInstallation();

    auto& bus = container->Resolve<engine::SignalBus>();
    // The declarations from both installers are checked together on one bus; a signal class that
    // is added to either belongs in this list too.
    EXPECT_TRUE(bus.IsDeclared<PlatformLayerChangedSignal>());
    EXPECT_TRUE(bus.IsDeclared<StartDiggingPlatformLayerSignal>());
    EXPECT_TRUE(bus.IsDeclared<CarProgressionUpdatedSignal>());
    EXPECT_TRUE(bus.IsDeclared<BotProgressionUpdatedSignal>());
    EXPECT_TRUE(bus.IsDeclared<CurrencyChangedSignal>());
    EXPECT_TRUE(bus.IsDeclared<LevelProgressionRewardEarnedSignal>());
    EXPECT_TRUE(bus.IsDeclared<ChangeCarInventoryCountSignal>());
    EXPECT_TRUE(bus.IsDeclared<FirstExchangeSignal>());
    EXPECT_TRUE(bus.IsDeclared<CarTruckFullSignal>());
    EXPECT_TRUE(bus.IsDeclared<FirstExchangeRewardClaimSignal>());
    EXPECT_TRUE(bus.IsDeclared<UpgradesClosedWindowSignal>());
    EXPECT_TRUE(bus.IsDeclared<OfficeClosedWindowSignal>());
    EXPECT_TRUE(bus.IsDeclared<PlayerSkinUpdateSignal>());
    EXPECT_TRUE(bus.IsDeclared<CarSkinUpdateSignal>());
    EXPECT_TRUE(bus.IsDeclared<ResourceItemExchangedSignal>());
    EXPECT_TRUE(bus.IsDeclared<CoinPickupSignal>());
    EXPECT_TRUE(bus.IsDeclared<GemPickupSignal>());
    EXPECT_TRUE(bus.IsDeclared<StartLevelSignal>());
    EXPECT_TRUE(bus.IsDeclared<RestartLevelSignal>());
    EXPECT_TRUE(bus.IsDeclared<ReviveLevelSignal>());
    EXPECT_TRUE(bus.IsDeclared<LoseLevelSignal>());
    EXPECT_TRUE(bus.IsDeclared<WinLevelSignal>());

    // Nobody listens to the first-exchange chain while no island is loaded.
    bus.TryFire<FirstExchangeSignal>();
    // Two resolves give one address, so everyone who asks for the model shares its state.
    EXPECT_EQ(&container->Resolve<GameDataModel>(), &container->Resolve<GameDataModel>());
    EXPECT_EQ(container->Resolve<GameDataModel>().CurrentLevelController(), nullptr);
    // As with the configs, the settings are bound as the catalogue's own object.
    EXPECT_EQ(&container->Resolve<LevelModuleSettingsConfig>(), catalogue.TryGet<LevelModuleSettingsConfig>("settings"));
}

// Pins what a signal holds when its sender sets only part of it: a layer signal made with just an
// index is not below the last layer, and an untouched currency signal means zero coins with no
// change.
TEST(SignalRecords, ConstructorsAndDefaults) {
    PlatformLayerChangedSignal layer(4);
    EXPECT_EQ(layer.LayerIdx, 4);
    EXPECT_FALSE(layer.BelowLast);
    EXPECT_EQ(StartDiggingPlatformLayerSignal(3).LayerIdx, 3);
    CurrencyChangedSignal currency;
    EXPECT_EQ(currency.CurrencyType, ECurrencyType::Coin);
    EXPECT_EQ(currency.TotalAmount, 0);
    EXPECT_EQ(currency.Delta, 0);
    EXPECT_EQ(LevelProgressionRewardEarnedSignal().Reward, ELevelProgressionReward::Coins);
}
