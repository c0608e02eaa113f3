/*
 * Turns the command line into a LaunchOptions, reading left to right and stopping at the first bad
 * argument. Parse fetches option values through a small lambda that also moves the index on, and
 * numbers pass through ParseNumber. Nothing is printed or run here: the caller acts on the result
 * or shows the error.
 */
#include "engine/platform/LaunchOptions.h"

#include <charconv>
#include <string_view>

namespace engine {

namespace {
// The end check refuses leftovers: "12x" yields 12 but returns false. The target may then already
// be changed, so callers must give up on failure. Blanks in front, a plus sign and overflow fail
// too.
template <class T> bool ParseNumber(std::string_view text, T& out) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size();
}
} // namespace

// Kept in step with Parse by hand: a new option needs an entry in both.
const char* LaunchOptions::Usage() {
    return "usage: drillisles [options]\n"
           "  --scene KEY          start in the scene with this content key instead of the game's start\n"
           "                       scene: figures, demo, buildings-locked ... buildings-complete (the\n"
           "                       buildings gallery), island-0 ... island-3 (the island alone, not played;\n"
           "                       play a later island from a save: scripts/dev-saves/island-N)\n"
           "  --data-dir DIR       folder for the saves (default: $XDG_DATA_HOME/drill-isles)\n"
           "  --seed N             random seed, a non-negative whole number\n"
           "  --screenshot FILE    run at a fixed 60 fps frame time, save the last frame as PNG, quit\n"
           "  --frames N           frames to run before quitting (with --screenshot: before the picture)\n"
           "  --bench-render [N]   time N frames of the renderer (default 300), print the figures, quit;\n"
           "                       with --frames M, after playing M frames first\n"
           "  --bare               a window with no game in it, only the empty view (with --bench-render:\n"
           "                       the baseline the game's memory and frame figures are measured against)\n"
           "  --hidden             no visible window\n"
           "  --mute               start with the sound off (M toggles it)\n"
           "  -h, --help           print this and quit\n";
}

// A repeated option overwrites the earlier one, so the last wins.
std::optional<LaunchOptions> LaunchOptions::Parse(int argc, const char* const* argv, std::string& error) {
    LaunchOptions o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Takes the next argument whatever it looks like: "--scene --mute" makes "--mute" the
        // scene. Moving the index keeps the loop from reading the value again as an option.
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                error = std::string(name) + ": missing value";
                return nullptr;
            }
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            o.help = true;
            // Later arguments stay unchecked, but an error before the help option still wins.
            return o;
        } else if (arg == "--scene") {
            const char* v = value("--scene");
            if (!v) return std::nullopt;
            o.scene = v;
        } else if (arg == "--data-dir") {
            const char* v = value("--data-dir");
            if (!v) return std::nullopt;
            // An empty value would silently mean the player's own save folder.
            if (!*v) {
                error = "--data-dir: expected a folder, got an empty value";
                return std::nullopt;
            }
            o.dataDir = v;
        } else if (arg == "--screenshot") {
            const char* v = value("--screenshot");
            if (!v) return std::nullopt;
            o.screenshot = v;
        } else if (arg == "--frames") {
            const char* v = value("--frames");
            if (!v) return std::nullopt;
            // The default -1 cannot be typed in: it parses, then fails the range check.
            if (!ParseNumber(v, o.frames) || o.frames < 1) {
                error = std::string("--frames: expected a whole number of at least 1, got '") + v + "'";
                return std::nullopt;
            }
        } else if (arg == "--seed") {
            const char* v = value("--seed");
            if (!v) return std::nullopt;
            // The target is unsigned, so from_chars refuses a minus sign.
            if (!ParseNumber(v, o.seed)) {
                error = std::string("--seed: expected a non-negative whole number, got '") + v + "'";
                return std::nullopt;
            }
            // Recorded separately, because a typed seed may equal the default and the value alone
            // could not tell.
            o.seedGiven = true;
        } else if (arg == "--bench-render") {
            o.benchRenderFrames = 300;
            // The count is optional. "--bench-render --bare" keeps 300 and leaves "--bare" to the
            // loop, "--bench-render 50" takes 50, and "--bench-render x" is an error.
            if (i + 1 < argc && argv[i + 1][0] != '-') {
                if (!ParseNumber(std::string_view(argv[i + 1]), o.benchRenderFrames) || o.benchRenderFrames < 1) {
                    error = std::string("--bench-render: expected a frame count, got '") + argv[i + 1] + "'";
                    return std::nullopt;
                }
                // Moves on only after the checks, as the error message still reads the argument at
                // i + 1.
                ++i;
            }
        } else if (arg == "--bare") {
            o.bare = true;
        } else if (arg == "--hidden") {
            o.hidden = true;
        } else if (arg == "--mute") {
            o.mute = true;
        } else {
            error = "unknown option '" + std::string(arg) + "' (drillisles --help lists the options)";
            return std::nullopt;
        }
    }
    // Waits for the whole command line, since --frames may come before or after --screenshot. A
    // screenshot alone runs 1 frame; without one, -1 stays.
    if (!o.screenshot.empty() && o.frames < 0) o.frames = 1;
    return o;
}

} // namespace engine
