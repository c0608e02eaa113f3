#pragma once
// The save store: registry of the save documents, one per type. Registering a
// document loads its file into it at once, or gives it first-start values and
// writes the file. From then on the document is the live state and writes
// itself (BaseSave::Save).
//
// Damaged files never cost the player's progress silently: a file that cannot
// be read or parsed is kept aside under a timestamped name, the error is logged,
// and play resumes from the previous good copy ("<file>.bak") when there is one,
// else from first-start values.
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "game/save/BaseSave.h"
#include "game/save/SaveFileWriter.h"

namespace game {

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

private:
    void Load(BaseSave& save);
    void CreateNewSaveFile(BaseSave& save);
    // Reads and merges one file; throws SaveFormatError or std::runtime_error.
    void LoadSaveFile(BaseSave& save, const std::filesystem::path& file);
    // Renames a damaged file out of the way; returns the new name.
    std::filesystem::path KeepAside(const std::filesystem::path& file) const;

    std::filesystem::path _saveLocation;
    SaveFileWriter _writer;
    std::unordered_map<std::type_index, std::unique_ptr<BaseSave>> _registered;
};

} // namespace game
