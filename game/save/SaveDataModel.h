#pragma once
// The save store: registry of the save documents, one per type. Registering a
// document loads its file into it at once, or gives it first-start values and
// writes the file. From then on the document is the live state and writes
// itself (BaseSave::Save).
//
// Progress is never lost to a bad file or a failed write:
// - a file that cannot be read or parsed, or that reads as empty while its
//   previous copy ("<file>.bak") does not, is kept aside under a timestamped
//   name and play resumes from the previous copy, else from first-start values;
// - a write that fails (disk full, read-only folder) is logged once, the
//   document keeps its state in memory, and the next write tries again; a
//   previous copy is never given up because a write failed.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "game/save/BaseSave.h"
#include "game/save/SaveFileWriter.h"

namespace game {

// Whether the save files are behind the game's memory, for a notice to the player.
struct SaveWriteStatus {
    bool failing = false;
    std::string file;   // the document that could not be written (the first one)
    std::string reason; // "...: No space left on device"
};

class SaveDataModel {
public:
    inline static const char* const FileExtension = ".dgs";

    // `persistentDataFolder` is the application's private data folder; saves
    // live in its "Saves" sub-folder.
    explicit SaveDataModel(std::filesystem::path persistentDataFolder, SaveWriteOptions options = {});
    ~SaveDataModel();
    SaveDataModel(const SaveDataModel&) = delete;
    SaveDataModel& operator=(const SaveDataModel&) = delete;

    const std::filesystem::path& SaveLocation() const { return _saveLocation; }
    std::filesystem::path GetDataPath(const BaseSave& save) const;

    // Takes the document, loads or creates its file, and keeps it for the
    // process lifetime. Throws std::logic_error "<type> already registered" for
    // a second document of the same type (the first one stays).
    template <class T> SaveDataModel& RegisterSave(std::unique_ptr<T> save) {
        static_assert(std::is_base_of_v<BaseSave, T>);
        std::type_index key(typeid(T));
        if (_registered.count(key)) throw std::logic_error(std::string(T::kFullTypeName) + " already registered");
        BaseSave& ref = *save;
        _registered.emplace(key, std::move(save));
        _order.push_back(&ref);
        Load(ref);
        return *this;
    }
    template <class T> T* Find() const {
        auto it = _registered.find(std::type_index(typeid(T)));
        return it == _registered.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    template <class T> T& Get() const {
        if (T* t = Find<T>()) return *t;
        throw std::logic_error(std::string(T::kFullTypeName) + " is not registered");
    }

    // Writes every document whose memory differs from its file (a batch whose
    // closing Save() has not come yet, a write that failed). True when all
    // files now hold their documents.
    bool FlushUnwritten();

    const SaveWriteStatus& WriteStatus() const { return _status; }
    // Called whenever WriteStatus().failing changes.
    void SetWriteStatusListener(std::function<void(const SaveWriteStatus&)> listener) {
        _statusListener = std::move(listener);
    }

private:
    friend class BaseSave;
    // Never throws for a failed write; see the class comment.
    bool Write(BaseSave& save, std::string_view text);
    void Load(BaseSave& save);
    void CreateNewSaveFile(BaseSave& save);
    // Reads and merges one file; throws SaveFormatError, SaveReadError. Sets
    // `looksEmpty`; logs the reader's repairs when the whole file was read.
    void LoadSaveFile(BaseSave& save, const std::filesystem::path& file, bool& looksEmpty, bool logRepairs = true);
    // Renames a damaged file out of the way; nullopt (with `error`) when the rename failed.
    std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& file, std::string& error) const;
    // Log text for a file kept aside or left where it was.
    static std::string Aside(const std::optional<std::filesystem::path>& aside, const std::string& error);
    void UpdateStatus();

    std::filesystem::path _saveLocation;
    SaveFileWriter _writer;
    std::unordered_map<std::type_index, std::unique_ptr<BaseSave>> _registered;
    std::vector<BaseSave*> _order; // registration order, for flushing
    SaveWriteStatus _status;
    std::function<void(const SaveWriteStatus&)> _statusListener;
};

} // namespace game
