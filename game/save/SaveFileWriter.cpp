/*
 * Replaces one save file on request: it finds the names that go with the path, makes sure the
 * folder exists, then has the platform's file system do the swap. An engine::FileError from those
 * steps leaves here as SaveWriteError with the same message.
 */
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

// The reference points into _names, so use it before another new file is added: push_back may move
// the entries.
const SaveFileWriter::Names& SaveFileWriter::NamesOf(const std::filesystem::path& file) const {
    for (const Names& n : _names)
        if (n.file == file.native()) return n;
    _names.push_back({file.native(), file.parent_path(), BackupPath(file)});
    return _names.back();
}

void SaveFileWriter::Write(const std::filesystem::path& file, std::string_view text, bool keepPreviousCopy) const {
    engine::IFileSystem& fs = FileSystem();
    try {
        // A folder removed while the game runs is made again rather than
        // failing every write until the next start.
        const Names& names = NamesOf(file);
        if (fs.Kind(names.folder) == engine::EFileKind::Missing) fs.CreateFolders(names.folder);
        // An empty backup path stands for keeping no copy.
        static const std::filesystem::path kNoCopy;
        fs.ReplaceAtomically(file, text, keepPreviousCopy ? names.backup : kNoCopy, _options);
    } catch (const engine::FileError& e) {
        throw SaveWriteError(e.what());
    }
}

} // namespace game
