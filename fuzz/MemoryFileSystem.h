/*
 * Implements the file system interface over one map from path string to file text, which the
 * methods share. Folders are not stored: Kind derives them from the paths of the files, so
 * CreateFolders has nothing to do. Paths are compared as plain strings, without normalizing, so a
 * file must be spelled the same way each time.
 */
#pragma once
// Files kept in memory, so a fuzz run reads and writes saves without a disk.
#include <map>
#include <string>

#include "engine/platform/FileSystem.h"

namespace fuzz {

class MemoryFileSystem final : public engine::IFileSystem {
public:
    std::map<std::string, std::string> files;

    engine::EFileKind Kind(const std::filesystem::path& p) const override {
        if (files.count(p.string())) return engine::EFileKind::File;
        // Every prefix of a stored file is a folder; the save folder always is.
        const std::string prefix = p.string() + "/";
        // The slash in the prefix makes whole folder names match: with "/fuzz/Saves/a.dgs" stored,
        // "/fuzz" is a folder but "/fu" is not.
        for (auto& [name, _] : files)
            if (name.compare(0, prefix.size(), prefix) == 0) return engine::EFileKind::Folder;
        return p.filename() == "Saves" ? engine::EFileKind::Folder : engine::EFileKind::Missing;
    }
    std::string ReadAll(const std::filesystem::path& f) const override {
        auto it = files.find(f.string());
        if (it == files.end()) throw engine::FileError(f.string() + ": cannot open: No such file or directory");
        return it->second;
    }
    void ReplaceAtomically(const std::filesystem::path& file, std::string_view text,
                           const std::filesystem::path& previousCopy, const engine::AtomicWriteOptions&) override {
        auto it = files.find(file.string());
        // Has to precede the write below, which replaces the old text. A first write has no old
        // text, so no copy appears.
        if (!previousCopy.empty() && it != files.end()) files[previousCopy.string()] = it->second;
        files[file.string()] = std::string(text);
    }
    void Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        auto it = files.find(from.string());
        if (it == files.end()) throw engine::FileError(from.string() + ": cannot rename: No such file or directory");
        // A file already stored under `to` loses its text to the moved one.
        files[to.string()] = std::move(it->second);
        files.erase(it);
    }
    void CreateFolders(const std::filesystem::path&) override {}
};

} // namespace fuzz
