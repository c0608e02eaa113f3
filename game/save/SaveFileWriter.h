#pragma once
// Replaces a save file without ever leaving it truncated or half-written: the
// text goes to "<file>.tmp" in the same folder, is flushed to disk, the current
// file becomes the one-step-old backup "<file>.bak", and the temporary file is
// renamed into place. Every step before the last rename leaves the old file as
// it was. The file system itself is the platform's (engine/platform).
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/FileSystem.h"

namespace game {

// A save file that could not be written (disk full, read-only folder); the
// message names the file and the reason.
class SaveWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct SaveWriteOptions : engine::AtomicWriteOptions {
    // Null: the device's own file system. Tests stand in full disks here.
    engine::IFileSystem* fileSystem = nullptr;
};

class SaveFileWriter {
public:
    explicit SaveFileWriter(SaveWriteOptions options = {}) : _options(std::move(options)) {}

    engine::IFileSystem& FileSystem() const {
        return _options.fileSystem ? *_options.fileSystem : engine::IFileSystem::Local();
    }

    // Throws SaveWriteError. `keepPreviousCopy` off writes without turning the
    // current file into the backup (used while a damaged file still sits there).
    void Write(const std::filesystem::path& file, std::string_view text, bool keepPreviousCopy = true) const;

    static std::filesystem::path TemporaryPath(const std::filesystem::path& file);
    static std::filesystem::path BackupPath(const std::filesystem::path& file);

private:
    // A file's folder and previous-copy names, worked out at its first write:
    // a writer saves the same few files again and again.
    struct Names {
        std::string file;
        std::filesystem::path folder;
        std::filesystem::path backup;
    };
    const Names& NamesOf(const std::filesystem::path& file) const;

    SaveWriteOptions _options;
    mutable std::vector<Names> _names;
};

} // namespace game
