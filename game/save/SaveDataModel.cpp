/*
 * Loads save documents from disk and writes them back, trying to keep progress when a file is
 * damaged or a disk refuses writes. Load prefers the file, then its previous copy, then
 * first-start values, and moves unusable files aside instead of deleting them. It also sets the
 * path that Write uses, so it must come before a document's first write. Write records for each
 * document the last text that reached the disk and the failures since, and FlushUnwritten and
 * UpdateStatus work from those records.
 */
#include "game/save/SaveDataModel.h"

#include "engine/core/Log.h"
#include "game/save/SaveJson.h"

namespace game {

namespace fs = std::filesystem;
using engine::EFileKind;

namespace {
// A file that is there but cannot be read: not a shape problem, but the file
// is just as unusable.
class SaveReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
} // namespace

SaveDataModel::SaveDataModel(fs::path persistentDataFolder, SaveWriteOptions options)
    : _saveLocation(std::move(persistentDataFolder) / "Saves"), _writer(std::move(options)) {}

SaveDataModel::~SaveDataModel() = default;

// The type name is the file name, so changing what TypeName returns would leave existing saves
// unfound, and two documents with the same name would share one file.
fs::path SaveDataModel::GetDataPath(const BaseSave& save) const {
    return _saveLocation / (std::string(save.TypeName()) + FileExtension);
}

// On failure the last written text stays as it was and the failure count is above zero, and either
// is enough for FlushUnwritten to try again. Only SaveWriteError is handled; other exceptions pass
// through to the caller.
bool SaveDataModel::Write(BaseSave& save, std::string_view text) {
    const fs::path& file = save._filePath;
    bool keepPreviousCopy = true;
    if (save._damagedFileInPlace) {
        std::string error;
        if (auto aside = KeepAside(file, error)) {
            engine::Log::Warning("Damaged save " + file.string() + " moved aside as " + aside->filename().string());
            save._damagedFileInPlace = false;
        } else {
            // The damaged file must not become the previous copy.
            keepPreviousCopy = false;
        }
    }
    try {
        _writer.Write(file, text, keepPreviousCopy);
    } catch (const SaveWriteError& e) {
        // Once per run of failures: a disk that stays full would otherwise log
        // every coin.
        if (save._failedWrites++ == 0) {
            engine::Log::Error("Could not write the save " + file.string() + " (" + e.what() +
                               "); progress is kept in memory and written at the next save");
            // Keeps the reason of the first failure; later ones in the same run only raise the
            // count.
            save._writeError = e.what();
        }
        UpdateStatus();
        return false;
    }
    // After three failures and a success this logs 3 and goes back to 0, so the next failure is
    // logged as a new one.
    if (save._failedWrites > 0) {
        engine::Log::Info("Save " + file.string() + " written again after " + std::to_string(save._failedWrites) +
                          " failed attempt(s)");
        save._failedWrites = 0;
        save._writeError.clear();
    }
    save._writtenText.assign(text);
    UpdateStatus();
    return true;
}

// Reports the first failing document in `_order`. The listener hears only about a switch between
// failing and not failing: when one document recovers while another still fails, the stored status
// moves to the other without a call.
void SaveDataModel::UpdateStatus() {
    SaveWriteStatus now;
    for (const BaseSave* s : _order)
        if (s->_failedWrites > 0) {
            now = {true, s->_filePath.string(), s->_writeError};
            break;
        }
    const bool changed = now.failing != _status.failing;
    // Stored before the listener runs, so a listener that asks for the status sees the new one.
    _status = std::move(now);
    if (changed && _statusListener) _statusListener(_status);
}

bool SaveDataModel::FlushUnwritten() {
    bool all = true;
    for (BaseSave* save : _order) {
        std::string text = save->SerializeToText();
        // A document with failures is written even when its text equals the last written one,
        // because only a successful Write clears its failure status.
        if (save->_failedWrites == 0 && text == save->_writtenText) continue;
        // Write stands on the left of && so that one failed document does not stop the remaining
        // ones from being written.
        all = Write(*save, text) && all;
    }
    return all;
}

std::string SaveDataModel::Aside(const std::optional<fs::path>& aside, const std::string& error) {
    return aside ? "kept as " + aside->filename().string() : "left in place, it could not be moved aside (" + error + ")";
}

void SaveDataModel::Load(BaseSave& save) {
    save._filePath = GetDataPath(save);
    save._store = this;
    const fs::path& file = save._filePath;
    const fs::path backup = SaveFileWriter::BackupPath(file);
    engine::IFileSystem& files = _writer.FileSystem();
    // Anything under the copy's name counts, even a folder; LoadSaveFile then throws and the copy
    // is treated as damaged.
    const bool hasBackup = files.Kind(backup) != EFileKind::Missing;

    if (files.Kind(file) == EFileKind::Missing) {
        if (!hasBackup) {
            CreateNewSaveFile(save);
            return;
        }
    } else {
        bool looksEmpty = false;
        std::string problem;
        try {
            LoadSaveFile(save, file, looksEmpty);
        } catch (const std::exception& e) {
            problem = e.what();
        }
        if (problem.empty() && !looksEmpty) {
            // Takes the serialized state and not the file's bytes, so that FlushUnwritten compares
            // like with like and different spacing in the file does not count as a change.
            save._writtenText = save.SerializeToText();
            return;
        }
        if (problem.empty()) {
            // An empty-looking file is the last word only when the previous copy
            // has nothing better; else writing it would overwrite that copy.
            bool backupLooksEmpty = true;
            if (hasBackup) {
                // Loading appends to lists, so without the reset the copy's islands would land
                // behind those already read from the file.
                save.ResetToConstructed();
                try {
                    LoadSaveFile(save, backup, backupLooksEmpty);
                } catch (const std::exception&) {
                    // Set again because LoadSaveFile can store false and still throw in a later
                    // step.
                    backupLooksEmpty = true;
                }
            }
            if (backupLooksEmpty) {
                // Back to the file alone (its repairs were logged the first time).
                if (hasBackup) {
                    save.ResetToConstructed();
                    LoadSaveFile(save, file, looksEmpty, false);
                }
                save._writtenText = save.SerializeToText();
                engine::Log::Warning("Save file " + file.string() +
                                     " holds no progress; continuing from it as it is (no better previous copy)");
                return;
            }
            std::string error;
            // The document already holds the copy's content from the check above, so it needs no
            // further load. Moving the empty file away before the save keeps it from replacing the
            // good copy.
            auto aside = KeepAside(file, error);
            save._damagedFileInPlace = !aside;
            engine::Log::Error("Save file " + file.string() + " reads as empty while its previous copy " +
                               backup.filename().string() + " holds progress; the file is " + Aside(aside, error) +
                               ", continuing from the previous copy");
            save.Save();
            return;
        }
        std::string error;
        auto aside = KeepAside(file, error);
        save._damagedFileInPlace = !aside;
        engine::Log::Error("Save file " + file.string() + " is damaged (" + problem + "); it is " + Aside(aside, error) +
                           (hasBackup ? ", continuing from the previous copy" : ", starting from first-start values"));
    }

    if (hasBackup) {
        // A load that threw may have left the document half filled.
        save.ResetToConstructed();
        bool looksEmpty = false;
        std::string problem;
        try {
            LoadSaveFile(save, backup, looksEmpty);
        } catch (const std::exception& e) {
            problem = e.what();
        }
        // `looksEmpty` is not consulted: with the file missing or damaged, a readable copy is used
        // even if it holds no progress.
        if (problem.empty()) {
            engine::Log::Warning("Save file " + file.string() + " restored from its previous copy " +
                                 backup.filename().string());
            // A failed write here is logged by Write and leaves the previous copy
            // as it is; the game goes on from its content in memory.
            save.Save();
            return;
        }
        std::string error;
        auto aside = KeepAside(backup, error);
        engine::Log::Error("Previous save copy " + backup.string() + " is damaged too (" + problem + "); it is " +
                           Aside(aside, error) + ", starting from first-start values");
    }
    // InitDefaultData does not set every field; minutes read from a damaged file would otherwise
    // survive into the new save.
    save.ResetToConstructed();
    CreateNewSaveFile(save);
}

void SaveDataModel::CreateNewSaveFile(BaseSave& save) {
    save.InitDefaultData();
    save.Save(); // makes the folder; a failure is logged and retried at the next write
}

// Throws when the file cannot be read or parsed, possibly after part of the document was filled,
// so callers reset before loading again. `looksEmpty` is assigned only once ReadData has finished.
void SaveDataModel::LoadSaveFile(BaseSave& save, const fs::path& file, bool& looksEmpty, bool logRepairs) {
    engine::IFileSystem& files = _writer.FileSystem();
    switch (files.Kind(file)) {
    case EFileKind::File: break;
    case EFileKind::Folder: throw SaveReadError("a folder has the save file's name");
    case EFileKind::Missing: throw SaveReadError("the file is missing");
    case EFileKind::Other: throw SaveReadError("not a regular file");
    }
    std::string text;
    try {
        text = files.ReadAll(file);
    } catch (const engine::FileError& e) {
        throw SaveReadError(e.what());
    }
    SaveJsonReader::Json json;
    try {
        json = SaveJsonReader::Json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw SaveFormatError(std::string("not valid JSON: ") + e.what());
    }
    SaveJsonReader reader(json);
    reader.RequireObject(json);
    save.ReadData(reader);
    // Asked before validation, which may add records to a document that came in empty.
    looksEmpty = save.LooksEmpty(reader);
    save.ValidateDataAfterLoad();
    // Reached only after a complete load, so a file that throws midway is reported by its problem
    // alone.
    if (logRepairs)
        for (const std::string& repair : reader.Repairs()) engine::Log::Warning(file.string() + ": " + repair);
}

// Renames instead of copying, so the content is kept and the path becomes free. On failure it
// returns nothing, fills `error` and leaves the file where it was.
std::optional<fs::path> SaveDataModel::KeepAside(const fs::path& file, std::string& error) const {
    engine::IFileSystem& files = _writer.FileSystem();
    const std::string stamp = engine::LocalTimestamp();
    fs::path aside = file;
    aside += std::string(".corrupt-") + stamp;
    // The name without a number counts as the first, so further files with the same stamp get -2,
    // then -3, and no earlier one is overwritten.
    for (int n = 2; files.Kind(aside) != EFileKind::Missing; ++n) {
        aside = file;
        aside += std::string(".corrupt-") + stamp + "-" + std::to_string(n);
    }
    try {
        files.Rename(file, aside);
    } catch (const engine::FileError& e) {
        error = e.what();
        return std::nullopt;
    }
    return aside;
}

} // namespace game
