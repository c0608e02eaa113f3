#pragma once
// Facts about the running application that services may need, bound in the
// project container by the boot (GameBoot).
#include <filesystem>
#include <string>

namespace game {

struct ApplicationInfo {
    std::filesystem::path persistentDataPath; // the application's private data folder (saves live below it)
    std::filesystem::path contentPath;        // root of the authored content
    bool headless = true;                     // no window, no renderer
};

} // namespace game
