#include "game/save/SaveFileWriter.h"

namespace game {

std::filesystem::path SaveFileWriter::TemporaryPath(const std::filesystem::path& file) {
    return engine::IFileSystem::TemporaryPath(file);
}

std::filesystem::path SaveFileWriter::BackupPath(const std::filesystem::path& file) {
    auto p = file;
    p += ".bak";
    return p;
}

void SaveFileWriter::Write(const std::filesystem::path& file, std::string_view text, bool keepPreviousCopy) const {
    engine::IFileSystem& fs = FileSystem();
    try {
        // A folder removed while the game runs is made again rather than
        // failing every write until the next start.
        if (fs.Kind(file.parent_path()) == engine::EFileKind::Missing) fs.CreateFolders(file.parent_path());
        fs.ReplaceAtomically(file, text, keepPreviousCopy ? BackupPath(file) : std::filesystem::path(), _options);
    } catch (const engine::FileError& e) {
        throw SaveWriteError(e.what());
    }
}

} // namespace game
