#pragma once
// Replaces a save file without ever leaving it truncated or half-written: the
// text goes to "<file>.tmp" in the same folder, is flushed to disk, the current
// file becomes the one-step-old backup "<file>.bak", and the temporary file is
// renamed into place. Every step before the last rename leaves the old file as it was.
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string_view>

namespace game {

class SaveWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct SaveWriteOptions {
    // fsync the new file before it replaces the old one, so the name never
    // points at unwritten data. Off only for benchmarks and tools.
    bool syncToDisk = true;
    // Also fsync the folder after the rename. That only decides whether the
    // newest or the previous complete copy survives a power cut, and it waits
    // for a journal commit (0.1 ms idle, up to ~10 ms on a busy ext4 disk), so
    // it is off by default.
    bool syncFolder = false;
    // Test seam: runs after the temporary file is complete and before any
    // rename; throwing here stands for a crash at the worst moment.
    std::function<void(const std::filesystem::path& temporaryFile)> beforeReplace;
};

class SaveFileWriter {
public:
    explicit SaveFileWriter(SaveWriteOptions options = {}) : _options(std::move(options)) {}

    void Write(const std::filesystem::path& file, std::string_view text) const;

    static std::filesystem::path TemporaryPath(const std::filesystem::path& file);
    static std::filesystem::path BackupPath(const std::filesystem::path& file);

private:
    SaveWriteOptions _options;
};

} // namespace game
