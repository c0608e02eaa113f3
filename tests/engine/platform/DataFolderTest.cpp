/*
 * Checks how DataFolder picks its path from the environment or an override, and that Ensure
 * creates nested folders or fails with a message. The first test changes process-wide variables,
 * so its guards are built before the first setenv and put the old values back when it ends.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/platform/DataFolder.h"

using namespace engine;

namespace {
// Restores an environment variable when the test ends.
struct EnvGuard {
    std::string name, old;
    // Tells an unset variable from one set to an empty string; `old` is empty in both cases.
    bool had;
    explicit EnvGuard(const char* n) : name(n) {
        const char* v = std::getenv(n);
        had = v != nullptr;
        if (v) old = v;
    }
    ~EnvGuard() {
        if (had) setenv(name.c_str(), old.c_str(), 1);
        else unsetenv(name.c_str());
    }
};
} // namespace

TEST(DataFolder, XdgDataHomeWinsThenHome) {
    EnvGuard xdg("XDG_DATA_HOME"), home("HOME");
    setenv("XDG_DATA_HOME", "/srv/data", 1);
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(DataFolder::Default(), "/srv/data/drill-isles");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(DataFolder::Default(), "/home/player/.local/share/drill-isles");
    setenv("XDG_DATA_HOME", "relative/path", 1); // not absolute: ignored, as the XDG rules say
    EXPECT_EQ(DataFolder::Default(), "/home/player/.local/share/drill-isles");
    EXPECT_EQ(DataFolder::Resolve("/tmp/override"), "/tmp/override");
}

TEST(DataFolder, EnsureCreatesOrExplains) {
    const auto dir = std::filesystem::temp_directory_path() / "drill-isles-data-test" / "nested";
    // Clears leftovers of an earlier run, so that Ensure has two levels to create.
    std::filesystem::remove_all(dir.parent_path());
    std::string error;
    EXPECT_TRUE(DataFolder::Ensure(dir.string(), &error)) << error;
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    const auto file = dir / "file";
    { FILE* f = std::fopen(file.c_str(), "w"); std::fclose(f); }
    // A regular file cannot be a parent folder, so nothing can be created below it.
    EXPECT_FALSE(DataFolder::Ensure((file / "below").string(), &error));
    EXPECT_NE(error.find("cannot create the data folder"), std::string::npos);
    std::filesystem::remove_all(dir.parent_path());
}
