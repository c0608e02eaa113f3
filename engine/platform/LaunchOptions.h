#pragma once
// Command-line options of the game executables.
//   --scene KEY  --data-dir DIR  --screenshot FILE.png  --frames N  --seed N
//   --bench-render [N]  --bare  --hidden  --mute  --help
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

struct LaunchOptions {
    std::string scene;       // content key; empty: the default scene
    std::string dataDir;     // empty: DataFolder::Default()
    std::string screenshot;  // write the last frame here and quit
    int frames = -1;         // frames to run before quitting (-1: until closed)
    uint64_t seed = 0x5eed;
    bool seedGiven = false;
    int benchRenderFrames = 0; // >0: time that many frames and print the figures
    bool bare = false;         // a window with nothing in it: no game, the renderer's empty view
    bool hidden = false;       // no visible window (screenshots, benchmarks)
    bool mute = false;         // start with the sound off (M toggles it)
    bool help = false;         // --help / -h: print Usage() and quit

    // Every option, one a line, for --help and after a bad argument.
    static const char* Usage();

    // Nullopt with `error` set ("--frames: expected a whole number, got 'x'").
    static std::optional<LaunchOptions> Parse(int argc, const char* const* argv, std::string& error);
};

} // namespace engine
