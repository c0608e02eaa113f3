/*
 * Tests the scene, template and config level loaders, and the decorator that picks one by record
 * type, against small levels written as inline JSON. The fixture registers the test types and
 * feeds the texts to a catalogue that is also the world's scene source. A test wraps a key in a
 * load record, passes it to LoadLevel and unwraps the returned task as level data or as a failure
 * message. Replaced scenes and nodes are first only marked, so tests run one world frame before
 * they count what is left.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/content/AssetCatalogue.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentRegistration.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "game/economy/LevelsConfig.h"
#include "game/core/loading/BaseLevelDataComponent.h"
#include "game/core/loading/BaseLevelDataConfig.h"
#include "game/core/loading/LevelLoaderDecorator.h"

namespace game {
namespace {

// Adds nothing to its base, but gives the JSON a concrete type name to refer to and the tests a
// type to dynamic_cast to.
class TestLevelData : public BaseLevelDataComponent {};

// Level data of a configuration level: a plain object the loader copies.
class TestConfigLevelData : public ILevelData {
public:
    explicit TestConfigLevelData(std::string text) : text(std::move(text)) {}
    PlatformsController* GetPlatformsController() override { return nullptr; }
    std::string text;
};

// Owns one level data object. LevelData lends a pointer into the asset, while CloneLevelData
// returns a separate copy that the caller owns.
class TestLevelDataConfig : public BaseLevelDataConfig {
public:
    const ILevelData* LevelData() const override { return &data; }
    std::unique_ptr<ILevelData> CloneLevelData() const override { return std::make_unique<TestConfigLevelData>(data); }
    // The field name has to match the "text" key in the island-config JSON, or the text would not
    // reach the data.
    void DescribeFields(engine::FieldVisitor& f) override { f("text", data.text); }
    TestConfigLevelData data{""};
};

// Builds a load record of whichever kind the test names, so tests need not know which member holds
// the key.
template <class R> R Record(std::string key) {
    R r;
    // The branch is chosen at compile time: a record type with a sceneName member gets the key
    // there, and the others need a loadValue member. A plain if would not compile, because both
    // branches would be instantiated for each type.
    if constexpr (requires { r.sceneName; }) r.sceneName = std::move(key);
    else r.loadValue = std::move(key);
    return r;
}

// The task finishes within the call (loads complete synchronously); returns
// its level data or rethrows its failure.
ILevelData* Finish(engine::Task<ILevelData*> task) {
    // A non-fatal check, because the ASSERT macros can only be used in functions that return void.
    EXPECT_TRUE(task.IsDone());
    return task.Result();
}

// Turns a failed load into its message. A load that succeeds falls through to the last return, so
// a test expecting a message then fails on the comparison.
std::string FailureOf(engine::Task<ILevelData*> task) {
    try {
        task.Result();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

class LevelLoaders : public ::testing::Test {
protected:
    LevelLoaders() : catalogue(registry) {
        engine::RegisterContentTypes(registry);
        registry.Register<TestLevelData>("TestLevelData");
        registry.RegisterAsset<TestLevelDataConfig>("TestLevelDataConfig");
        world.Scenes().SetSource(&catalogue.SceneSource());
        const char* island = R"({ "type": "Scene", "roots": [ { "name": "Island", "components": [ { "type": "TestLevelData" } ] } ] })";
        catalogue.AddText("island-a", island);
        catalogue.AddText("island-b", island);
        // Here the data sits one level below the root, which the scene loader does not search.
        catalogue.AddText("island-data-on-child", R"({ "type": "Scene", "roots": [
            { "name": "Island", "children": [ { "name": "Data", "components": [ { "type": "TestLevelData" } ] } ] } ] })");
        // The first root carries no level data, so the loader has to go on to the second.
        catalogue.AddText("island-second-root", R"({ "type": "Scene", "roots": [
            { "name": "Sky" }, { "name": "Island", "components": [ { "type": "TestLevelData" } ] } ] })");
        catalogue.AddText("island-template", R"({ "type": "Prefab", "root":
            { "name": "IslandCopy", "components": [ { "type": "TestLevelData" } ] } })");
        catalogue.AddText("template-without-data", R"({ "type": "Prefab", "root": { "name": "Bare" } })");
        catalogue.AddText("island-config", R"({ "type": "TestLevelDataConfig", "text": "tiny island" })");
        // Plays the already running game scene, which an island load must leave in place.
        gameScene = &world.Scenes().CreateScene("GameScene");
        levelRoot = gameScene->CreateRoot("Levels");
    }

    // Members are constructed in declaration order and the catalogue's constructor takes the
    // registry, so the registry has to be declared first.
    engine::ComponentRegistry registry;
    engine::AssetCatalogue catalogue;
    engine::World world;
    engine::Scene* gameScene = nullptr;
    engine::Node* levelRoot = nullptr;
};

TEST_F(LevelLoaders, SceneLevelComesFromTheFirstRootCarryingLevelData) {
    SceneLevelLoader loader(world);
    ILevelData* data = Finish(loader.LoadLevel(Record<SceneLevelLoadData>("island-second-root")));
    auto* component = dynamic_cast<TestLevelData*>(data);
    ASSERT_NE(component, nullptr);
    // Finding "Island" rather than "Sky" shows that roots without level data are passed over.
    EXPECT_EQ(component->GetNode().Name(), "Island");
    ASSERT_NE(loader.CurrentSceneInstance(), nullptr);
    EXPECT_EQ(loader.CurrentSceneInstance()->Name(), "island-second-root");
    EXPECT_NE(world.Scenes().FindScene("GameScene"), nullptr); // additive: the game scene stays
}

TEST_F(LevelLoaders, LevelDataOnAChildObjectIsNotFound) {
    SceneLevelLoader loader(world);
    EXPECT_EQ(FailureOf(loader.LoadLevel(Record<SceneLevelLoadData>("island-data-on-child"))),
              "Can't find Level data on level prefab (scene 'island-data-on-child')");
}

// Checks only that the message contains the key, so the rest of the wording may change freely.
TEST_F(LevelLoaders, UnknownSceneKeyFailsNamingTheKey) {
    SceneLevelLoader loader(world);
    std::string failure = FailureOf(loader.LoadLevel(Record<SceneLevelLoadData>("island-missing")));
    EXPECT_NE(failure.find("island-missing"), std::string::npos) << failure;
}

TEST_F(LevelLoaders, LoadingTheSameIslandAgainUnloadsTheOldCopyFirst) {
    SceneLevelLoader loader(world);
    ILevelData* first = Finish(loader.LoadLevel(Record<SceneLevelLoadData>("island-a")));
    engine::Scene* firstScene = loader.CurrentSceneInstance();
    ILevelData* second = Finish(loader.LoadLevel(Record<SceneLevelLoadData>("island-a")));

    // The old scene is marked by the time the second load returns. Keep this read before the Frame
    // call, which completes the unload and may leave firstScene dangling.
    EXPECT_TRUE(firstScene->IsUnloading());
    EXPECT_NE(loader.CurrentSceneInstance(), firstScene);
    EXPECT_NE(first, second);
    world.Frame(1.0f / 60);
    int islands = 0;
    // Each comparison adds 0 or 1, so the sum is the number of loaded scenes with that name.
    for (engine::Scene* s : world.Scenes().LoadedScenes()) islands += s->Name() == "island-a";
    EXPECT_EQ(islands, 1);
    EXPECT_EQ(world.Scenes().FindScene("island-a"), loader.CurrentSceneInstance());
}

TEST_F(LevelLoaders, TemplateLevelIsCopiedUnderTheRootAndReplacedByTheNext) {
    TemplateLevelLoader loader(world, catalogue);
    // The root must be set before loading, since the copy is attached beneath it.
    loader.SetRoot(levelRoot);
    ILevelData* first = Finish(loader.LoadLevel(Record<TemplateLevelLevelLoadData>("island-template")));
    ASSERT_NE(first, nullptr);
    engine::Node* firstCopy = loader.CurrentLevelObject();
    EXPECT_EQ(firstCopy->Parent(), levelRoot);
    // The returned data belongs to the top node of the copy, not to some node below it.
    EXPECT_EQ(&dynamic_cast<TestLevelData*>(first)->GetNode(), firstCopy);

    Finish(loader.LoadLevel(Record<TemplateLevelLevelLoadData>("island-template")));
    EXPECT_TRUE(firstCopy->IsDestroyed());
    world.Frame(1.0f / 60);
    // Two loads leave one child: the first copy was marked destroyed by the second load and is
    // gone after the frame.
    EXPECT_EQ(levelRoot->ChildCount(), 1u);
}

TEST_F(LevelLoaders, TemplateWithoutLevelDataFails) {
    TemplateLevelLoader loader(world, catalogue);
    loader.SetRoot(levelRoot);
    EXPECT_EQ(FailureOf(loader.LoadLevel(Record<TemplateLevelLevelLoadData>("template-without-data"))),
              "Can't find Level data on level prefab (template 'template-without-data')");
}

TEST_F(LevelLoaders, ConfigLevelIsADeepCopyOfTheAssetsLevelData) {
    ConfigLevelLoader loader(world, catalogue);
    ILevelData* data = Finish(loader.LoadLevel(Record<ConfigLevelLevelLoadData>("island-config")));
    auto* copy = dynamic_cast<TestConfigLevelData*>(data);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->text, "tiny island");
    auto& asset = catalogue.Get<TestLevelDataConfig>("island-config");
    // Different addresses show that the level is not the asset's own object, so changes to the
    // loaded level leave the asset as authored.
    EXPECT_NE(static_cast<const ILevelData*>(copy), asset.LevelData());
}

TEST_F(LevelLoaders, MissingConfigFails) {
    ConfigLevelLoader loader(world, catalogue);
    std::string failure = FailureOf(loader.LoadLevel(Record<ConfigLevelLevelLoadData>("no-such-config")));
    // rfind with position 0 can match only at the start, which makes this a prefix test; the text
    // after the prefix is left unchecked.
    EXPECT_EQ(failure.rfind("Can't find Level data on level config", 0), 0u) << failure;
}

TEST_F(LevelLoaders, DecoratorDispatchesOnTheRecordKind) {
    LevelLoaderDecorator loader(world, catalogue);
    loader.SetRoot(levelRoot);

    // One level of each kind goes through the same LoadLevel call. The checks below tell from the
    // type and place of each result which loader served it.
    ILevelData* scene = Finish(loader.LoadLevel(Record<SceneLevelLoadData>("island-a")));
    ILevelData* copy = Finish(loader.LoadLevel(Record<TemplateLevelLevelLoadData>("island-template")));
    ILevelData* config = Finish(loader.LoadLevel(Record<ConfigLevelLevelLoadData>("island-config")));

    EXPECT_EQ(&dynamic_cast<TestLevelData*>(scene)->GetNode(), world.Scenes().FindScene("island-a")->Roots()[0].get());
    EXPECT_EQ(dynamic_cast<TestLevelData*>(copy)->GetNode().Parent(), levelRoot);
    EXPECT_NE(dynamic_cast<TestConfigLevelData*>(config), nullptr);

    // A single call drops both the scene level and the template level; the frame after it carries
    // out the removals.
    loader.TryUnloadActiveLevel();
    world.Frame(1.0f / 60);
    EXPECT_EQ(world.Scenes().FindScene("island-a"), nullptr);
    EXPECT_EQ(levelRoot->ChildCount(), 0u);
    EXPECT_EQ(loader.Scenes().CurrentSceneInstance(), nullptr);
    EXPECT_EQ(loader.Templates().CurrentLevelObject(), nullptr);
}

} // namespace
} // namespace game
