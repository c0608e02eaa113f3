/*
 * Chooses the save folder and creates it on request. Resolve prefers a given path and otherwise
 * asks Default, which reads the environment; neither creates anything, so Ensure has to succeed
 * before files are written there.
 */
#include "engine/platform/DataFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine {

namespace {
constexpr const char* kFolderName = "drill-isles";
}

std::string DataFolder::Default() {
    namespace fs = std::filesystem;
    // A relative XDG_DATA_HOME is ignored, as the XDG rules ask, and the choice falls through to
    // HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return (fs::path(xdg) / kFolderName).string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local" / "share" / kFolderName).string();
    // No home at all (a bare container): next to where we run rather than nowhere.
    return (fs::current_path() / kFolderName).string();
}

std::string DataFolder::Resolve(const std::string& overridePath) {
    return overridePath.empty() ? Default() : overridePath;
}

bool DataFolder::Ensure(const std::string& path, std::string* error) {
    // Given an error_code, create_directories reports failure through it instead of throwing.
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec || !std::filesystem::is_directory(path)) {
        if (error) *error = path + ": cannot create the data folder (" + (ec ? ec.message() : "not a folder") + ")";
        return false;
    }
    return true;
}

} // namespace engine
