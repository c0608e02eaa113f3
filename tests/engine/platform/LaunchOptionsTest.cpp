/*
 * Runs the command-line parser through a helper that supplies the program name, so a test lists
 * only the options it cares about. Good input must give a filled options object. Bad input must
 * give an empty optional and an error text, of which only a telling fragment is compared.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/LaunchOptions.h"

using namespace engine;

namespace {
std::optional<LaunchOptions> Parse(std::vector<const char*> args, std::string& error) {
    // Slot 0 of an argv array holds the program name, so {"--bare"} reaches the parser as two
    // entries. The vector is taken by value, which leaves the caller's list as it was.
    args.insert(args.begin(), "drillisles");
    return LaunchOptions::Parse(int(args.size()), args.data(), error);
}
} // namespace

TEST(LaunchOptions, ReadsEveryOption) {
    std::string error;
    auto o = Parse({"--scene", "figures", "--data-dir", "/tmp/d", "--screenshot", "a.png", "--frames", "12", "--seed", "42",
                    "--bare"},
                   error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->scene, "figures");
    EXPECT_EQ(o->dataDir, "/tmp/d");
    EXPECT_EQ(o->screenshot, "a.png");
    EXPECT_EQ(o->frames, 12);
    EXPECT_EQ(o->seed, 42u);
    EXPECT_TRUE(o->seedGiven);
    EXPECT_TRUE(o->bare);
}

TEST(LaunchOptions, ScreenshotWithoutFramesTakesOneFrameAndBenchHasADefault) {
    std::string error;
    EXPECT_EQ(Parse({"--screenshot", "a.png"}, error)->frames, 1);
    EXPECT_EQ(Parse({"--bench-render"}, error)->benchRenderFrames, 300);
    EXPECT_EQ(Parse({"--bench-render", "50"}, error)->benchRenderFrames, 50);
    EXPECT_EQ(Parse({}, error)->frames, -1);
}

// The help names every option the parser takes, so none is hidden.
TEST(LaunchOptions, HelpListsEveryOption) {
    // "--wat" alone is an error, yet here it stands behind the help flag and the parse must still
    // succeed: asking for help wins over a bad option after it.
    for (const char* flag : {"--help", "-h"}) {
        std::string error;
        auto o = Parse({"--scene", "demo", flag, "--wat"}, error);
        ASSERT_TRUE(o) << error;
        EXPECT_TRUE(o->help);
    }
    const std::string usage = LaunchOptions::Usage();
    for (const char* option : {"--scene KEY", "--data-dir DIR", "--seed N", "--screenshot FILE", "--frames N",
                               "--bench-render [N]", "--bare", "--hidden", "--mute", "--help"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

TEST(LaunchOptions, BadInputNamesTheOption) {
    struct Case {
        std::vector<const char*> args;
        const char* mentions;
    } cases[] = {
        {{"--frames", "x"}, "--frames"}, {{"--frames", "0"}, "--frames"}, {{"--frames"}, "missing"},
        {{"--seed", "-3"}, "--seed"},    {{"--wat"}, "unknown option '--wat'"}, {{"--bench-render", "many"}, "--bench-render"},
        {{"--data-dir", ""}, "--data-dir: expected a folder, got an empty value"},
    };
    for (auto& c : cases) {
        // A fresh string for each case, so text left by an earlier failure cannot satisfy the
        // search below.
        std::string error;
        EXPECT_FALSE(Parse(c.args, error));
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}
