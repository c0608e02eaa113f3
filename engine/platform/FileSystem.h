#pragma once
// The device's file system as the game's stores see it: small whole-file reads,
// writes that never leave a name pointing at a half-written file, renames and
// folders. Everything reports failure as FileError ("<path>: <what>: <reason>"),
// so callers can tell a failed write from a damaged file.
//
// The local implementation is the only one the game uses; the interface exists
// so that tests can stand in a full disk or a read-only folder (which a test
// running as root cannot make with permissions).
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class EFileKind { Missing, File, Folder, Other };

struct AtomicWriteOptions {
    // fsync the new file before it replaces the old one, so the name never
    // points at unwritten data. Off only for benchmarks and tools.
    bool syncToDisk = true;
    // Also fsync the folder after the rename. That only decides whether the
    // newest or the previous complete copy survives a power cut, and it waits
    // for a journal commit (0.1 ms idle, up to ~10 ms on a busy ext4 disk).
    bool syncFolder = false;
    // Runs after the temporary file is complete and before any rename;
    // throwing here stands for a crash at the worst moment.
    std::function<void(const std::filesystem::path& temporaryFile)> beforeReplace;
};

class IFileSystem {
public:
    virtual ~IFileSystem() = default;

    virtual EFileKind Kind(const std::filesystem::path& path) const = 0;
    // The whole file as bytes.
    virtual std::string ReadAll(const std::filesystem::path& file) const = 0;
    // Writes `text` to "<file>.tmp" next to `file`, flushes it, renames the
    // current `file` (when there is one) to `previousCopy` (when not empty),
    // then renames the temporary file into place (the name always points at a
    // complete file where hard links work). Any failure before the last
    // rename leaves `file` as it was and removes the temporary file.
    virtual void ReplaceAtomically(const std::filesystem::path& file, std::string_view text,
                                   const std::filesystem::path& previousCopy, const AtomicWriteOptions& options) = 0;
    virtual void Rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    // Creates the folder and its missing parents; nothing when it exists.
    virtual void CreateFolders(const std::filesystem::path& folder) = 0;

    // The device's own file system.
    static IFileSystem& Local();
    static std::filesystem::path TemporaryPath(const std::filesystem::path& file);
};

// Local time as "YYYYMMDD-HHMMSS", for names of files kept aside.
std::string LocalTimestamp();

} // namespace engine
