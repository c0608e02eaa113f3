/*
 * Gives the save tests a private place on disk, plain text access to it, and a file system that
 * can be made to fail. Tests put files in place with WriteText, let the store work on the folder,
 * and check the result with ReadText and FilesStartingWith. These helpers go straight to the disk
 * and ignore the fault flags, so a test can still inspect files while the store is being refused.
 * The flags may be switched at any moment and apply from the next call on.
 */
#pragma once
// A fresh temporary persistent-data folder per test, and small file helpers.
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/FileSystem.h"

namespace game::test {

class TempFolder {
public:
    // Two random numbers in the name keep test processes running side by side out of each other's
    // folders.
    TempFolder() {
        std::random_device rd;
        _path = std::filesystem::temp_directory_path() /
                ("drill-isles-test-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(_path);
    }
    ~TempFolder() {
        std::error_code ec;
        // The overload with an error code is used because an exception leaving a destructor would
        // end the whole test run.
        std::filesystem::remove_all(_path, ec);
    }
    const std::filesystem::path& Path() const { return _path; }
    // Only builds the path; the folder appears when WriteText or the store creates it.
    std::filesystem::path Saves() const { return _path / "Saves"; }

private:
    std::filesystem::path _path;
};

// A missing file gives an empty string and no error. Binary mode keeps line ends as they are, so
// results can be compared byte for byte.
inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

// Names of the files in a folder whose name starts with `prefix`.
inline std::vector<std::string> FilesStartingWith(const std::filesystem::path& folder, const std::string& prefix) {
    std::vector<std::string> names;
    // Throws if the folder does not exist, so the store or WriteText must have made it first.
    for (auto& e : std::filesystem::directory_iterator(folder)) {
        auto name = e.path().filename().string();
        // Matches at position 0 only: "UserSaveModel.dgs.corrupt-" does not find a name beginning
        // with "UserSaveModel.dgs.bak.corrupt-".
        if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    // Directory order is unspecified; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

// The device's file system with faults switched on at will: a full disk fails
// every write, a read-only folder also every rename and new folder. (The tests
// may run as root, where permissions would not stop anything.)
class FaultyFileSystem : public engine::IFileSystem {
public:
    bool diskFull = false;
    bool readOnly = false;
    int writes = 0; // successful ReplaceAtomically calls

    engine::EFileKind Kind(const std::filesystem::path& p) const override { return Local().Kind(p); }
    std::string ReadAll(const std::filesystem::path& f) const override { return Local().ReadAll(f); }
    void ReplaceAtomically(const std::filesystem::path& file, std::string_view text,
                           const std::filesystem::path& previousCopy,
                           const engine::AtomicWriteOptions& options) override {
        // Thrown before the real file system is touched, so both the file and its previous copy
        // stay as they were. With both flags set, the read-only message wins.
        if (readOnly) throw engine::FileError(TemporaryPath(file).string() + ": cannot create: Read-only file system");
        if (diskFull) throw engine::FileError(TemporaryPath(file).string() + ": cannot write: No space left on device");
        Local().ReplaceAtomically(file, text, previousCopy, options);
        // Reached only if the real call did not throw, so failed attempts are not counted.
        ++writes;
    }
    void Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        // Looks at readOnly alone, as renaming needs no new space for content; a damaged file can
        // still be moved aside on a full disk.
        if (readOnly) throw engine::FileError(from.string() + ": cannot rename: Read-only file system");
        Local().Rename(from, to);
    }
    void CreateFolders(const std::filesystem::path& folder) override {
        if (readOnly) throw engine::FileError(folder.string() + ": cannot create the folder: Read-only file system");
        Local().CreateFolders(folder);
    }
};

// Compared as exact text, so a change to the defaults, the key order or the spacing of the written
// file has to be made here too.
inline const char* kUserFirstStart = R"({"CUR":{"Coin":{"CT":0,"A":0},"Gem":{"CT":1,"A":20}},"US":[],"ASN":""})";
inline const char* kProgressionFirstStart =
    R"({"TMIG":-1,"CLI":0,"MALI":0,"LPSD":[{"Layer_Index":0,"UpgradesBuilding":{"BuyZone_CoinsSpend":0,"IsUnlocked":false,"IsBought":false},"OfficeBuilding":{"BuyZone_CoinsSpend":0,"IsUnlocked":false,"IsBought":false},"MonumentBuilding":{"ResourcesSpend":0,"BuyZone_CoinsSpend":0,"IsUnlocked":false,"IsBought":false},"CarProgressionData":{"ST":0,"PT":0,"CT":0,"CPUT":0},"BotsProgressionData":[],"ProgressionRewards":{"Coins":false,"Gems":false,"UnlockStatue":false},"UnlockedCarSkins":[],"CurrentCarSkin":""}]})";

} // namespace game::test
