/*
 * Runs a one-field save document through its whole life: created on first start, updated,
 * reopened, merged from partial files, recovered from a wrong value, and reached through injected
 * interfaces. Each test works in its own temporary folder and compares the file text as well as
 * the value in memory. Registering a document loads or creates its file, so a test that needs
 * existing content must write the file before it calls Open.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "game/save/ExampleProgressData.h"
#include "game/save/ExampleProgressDataDecorator.h"
#include "game/save/ExampleSaveDataInstaller.h"
#include "game/save/SaveDataModel.h"
#include "game/save/SaveInstallers.h"
#include "SaveTestSupport.h"

namespace game {
namespace {

using test::ReadText;
using test::WriteText;

// Hands the document to the store and returns a reference to the store's own object, which is
// valid only while that store lives.
ExampleProgressData& Open(SaveDataModel& store) {
    store.RegisterSave(std::make_unique<ExampleProgressData>());
    return store.Get<ExampleProgressData>();
}

TEST(ExampleProgressData, FirstStartWritesIndexZeroAndUpdatesSurviveARestart) {
    test::TempFolder tmp;
    const auto file = tmp.Saves() / "ExampleProgressData.dgs";
    {
        // The inner scope destroys the first store before a second one opens the same folder, so
        // the 7 read below can come only from the file.
        SaveDataModel store(tmp.Path());
        ExampleProgressData& data = Open(store);
        EXPECT_EQ(data.ExampleIndex(), 0);
        EXPECT_EQ(ReadText(file), R"({"_exampleIndex":0})");
        data.UpdateIndex(7);
        EXPECT_EQ(ReadText(file), R"({"_exampleIndex":7})");
    }
    SaveDataModel store(tmp.Path());
    EXPECT_EQ(Open(store).ExampleIndex(), 7);
}

TEST(ExampleProgressData, FilesAreMergedIntoTheConstructedDocument) {
    struct Case {
        const char* file;
        int32_t index;
    };
    const Case cases[] = {
        {R"({"_exampleIndex":-5})", -5},
        {R"({"_exampleIndex":3,"unknown":[1,2]})", 3},
        {R"({})", -1}, // a missing key keeps the constructor value; validation adds nothing
    };
    for (const Case& c : cases) {
        test::TempFolder tmp;
        const auto file = tmp.Saves() / "ExampleProgressData.dgs";
        WriteText(file, c.file);
        SaveDataModel store(tmp.Path());
        ExampleProgressData& data = Open(store);
        EXPECT_EQ(data.ExampleIndex(), c.index) << c.file;
        // Setting the value it already has still writes the file, which exposes the merged
        // document: the unknown key is gone, and {} becomes {"_exampleIndex":-1}.
        data.UpdateIndex(data.ExampleIndex());
        EXPECT_EQ(ReadText(file), "{\"_exampleIndex\":" + std::to_string(c.index) + "}") << c.file;
    }
}

TEST(ExampleProgressData, AWrongValueIsReportedWithTheFieldAndTheFileIsKept) {
    test::TempFolder tmp;
    WriteText(tmp.Saves() / "ExampleProgressData.dgs", R"({"_exampleIndex":"seven"})");
    engine::LogCapture log;
    SaveDataModel store(tmp.Path());
    EXPECT_EQ(Open(store).ExampleIndex(), 0); // no good copy to resume from: first-start values
    EXPECT_TRUE(log.Contains("_exampleIndex", engine::ELogLevel::Error));
    // Two names share the prefix: the fresh document and the damaged one under a longer name.
    EXPECT_EQ(test::FilesStartingWith(tmp.Saves(), "ExampleProgressData.dgs").size(), 2u); // the damaged one set aside
}

TEST(ExampleSaveDataInstaller, BindsOneDecoratorUnderBothInterfacesAroundTheRegisteredDocument) {
    test::TempFolder tmp;
    PersistentDataFolder folder{tmp.Path()};
    engine::Container c;
    c.Bind<PersistentDataFolder>().FromInstance(&folder);
    SaveModuleInstaller{}.InstallBindings(c);
    ExampleSaveDataInstaller{}.InstallBindings(c);
    c.FinishInstallation();

    auto& info = c.Resolve<IExampleSaveInfo>();
    auto& progress = c.Resolve<IExampleProgressSaveData>();
    auto& decorator = c.Resolve<ExampleProgressDataDecorator>();
    // The casts compare addresses as the interface types, because the two base parts of one
    // decorator may lie at different addresses.
    EXPECT_EQ(static_cast<IExampleSaveInfo*>(&decorator), &info);
    EXPECT_EQ(static_cast<IExampleProgressSaveData*>(&decorator), &progress);

    // Written through one interface and read back through the other, through the store and from
    // the file, so all four must share one document.
    progress.UpdateIndex(4);
    EXPECT_EQ(info.ExampleIndex(), 4);
    EXPECT_EQ(c.Resolve<SaveDataModel>().Get<ExampleProgressData>().ExampleIndex(), 4);
    EXPECT_EQ(ReadText(tmp.Saves() / "ExampleProgressData.dgs"), R"({"_exampleIndex":4})");
}

} // namespace
} // namespace game
