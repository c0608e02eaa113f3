#pragma once
// Where the game keeps its files (saves): $XDG_DATA_HOME/drill-isles, else
// ~/.local/share/drill-isles; `--data-dir DIR` replaces it for tests and tools.
#include <string>

namespace engine {

class DataFolder {
public:
    // The default place, from the environment.
    static std::string Default();
    // `overridePath` when not empty, else Default().
    static std::string Resolve(const std::string& overridePath);
    // Creates the folder (and parents). False with a message naming it otherwise.
    static bool Ensure(const std::string& path, std::string* error);
};

} // namespace engine
