/*
 * Writes small JSON files into a temporary folder and checks how the catalogue finds, loads and
 * validates them. A scan only collects keys, types and clashes; an asset is loaded when it is
 * first asked for, and can be released and loaded again. Problems are expected to name the file by
 * its path below the scanned folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/AssetCatalogue.h"
#include "engine/core/Log.h"
#include "TestTypes.h"

using namespace engine;
using namespace content_test;
namespace fs = std::filesystem;

namespace {

struct CatalogueTest : ::testing::Test {
    fs::path root;
    ComponentRegistry registry;
    void SetUp() override {
        Register(registry);
        // The test's name is part of the folder, so tests of this fixture do not share files. The
        // folder is cleared before use as well as after, because a run that crashed never reaches
        // TearDown.
        root = fs::temp_directory_path() /
               ("drill-catalogue-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root);
        fs::create_directories(root / "a" / "deep");
        fs::create_directories(root / "b");
    }
    void TearDown() override { fs::remove_all(root); }
    // The stream is a temporary, so the file is flushed and closed when the statement ends and a
    // scan right after it sees the whole text. The folder must already exist, since the stream
    // does not create it.
    void Write(const fs::path& rel, const std::string& text) { std::ofstream(root / rel) << text; }
};

} // namespace

TEST_F(CatalogueTest, KeysAreFileStemsFromAnyFolderLoadedLazily) {
    Write("a/deep/blue.json", R"({ "type": "Palette", "main": "#0000FF" })");
    Write("b/wheel.json", R"({ "type": "Prefab", "root": {} })");
    Write("b/notes.txt", "not content");
    AssetCatalogue catalogue(registry);
    EXPECT_TRUE(catalogue.Scan(root));
    EXPECT_EQ(catalogue.Keys(), (std::vector<std::string>{"blue", "wheel"}));
    EXPECT_EQ(catalogue.KeysOfType("Prefab"), (std::vector<std::string>{"wheel"}));
    // Asking for the keys of a type has not loaded anything; the Get on the next line does.
    EXPECT_FALSE(catalogue.IsLoaded("blue"));
    EXPECT_FLOAT_EQ(catalogue.Get<Palette>("blue").main.b, 1.0f);
    EXPECT_TRUE(catalogue.IsLoaded("blue"));
    EXPECT_EQ(catalogue.TryGet<Palette>("wheel"), nullptr); // wrong type
    catalogue.Release("blue");
    EXPECT_FALSE(catalogue.IsLoaded("blue"));
    EXPECT_TRUE(catalogue.TryGet<Palette>("blue"));
}

TEST_F(CatalogueTest, DuplicateKeysAreReportedAndTheFirstWins) {
    Write("a/same.json", R"({ "type": "Palette", "main": "#FF0000" })");
    Write("b/same.json", R"({ "type": "Palette", "main": "#00FF00" })");
    AssetCatalogue catalogue(registry);
    LogCapture log;
    EXPECT_FALSE(catalogue.Scan(root));
    ASSERT_EQ(catalogue.ScanErrors().size(), 1u);
    EXPECT_NE(catalogue.ScanErrors()[0].find("b/same.json: the key 'same' is already used by a/same.json"),
              std::string::npos)
        << catalogue.ScanErrors()[0];
    // Red tells the two files apart: a/same.json has 1.0 in this channel and b/same.json has 0.
    EXPECT_FLOAT_EQ(catalogue.Get<Palette>("same").main.r, 1.0f);
}

TEST_F(CatalogueTest, MissingFolderIsAnErrorNotACrash) {
    AssetCatalogue catalogue(registry);
    LogCapture log;
    EXPECT_FALSE(catalogue.Scan(root / "nope"));
    EXPECT_EQ(log.Count(ELogLevel::Error), 1);
}

TEST_F(CatalogueTest, ValidateCollectsEveryProblem) {
    Write("a/ok.json", R"({ "type": "Palette" })");
    Write("a/bad1.json", R"({ "type": "Palette", "mood": "Sad" })");
    Write("b/bad2.json", R"({ "type": "Prefab", "root": { "components": [ { "type": "Nope" } ] } })");
    AssetCatalogue catalogue(registry);
    catalogue.Scan(root);
    auto problems = catalogue.Validate();
    // Three files give two problems: a palette with nothing but its type is valid, and the first
    // bad file does not stop the check from reaching the second.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("a/bad1.json: mood"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("b/bad2.json: root.components[0].type"), std::string::npos) << problems[1];
}
