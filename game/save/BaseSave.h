#pragma once
// Base of every save document: a plain object written whole, as one compact JSON
// text, to a file of its own under the save folder. The store (SaveDataModel)
// gives the document its file when it is registered.
#include <filesystem>
#include <string>

namespace game {

class SaveJsonReader;
class SaveFileWriter;

class BaseSave {
public:
    virtual ~BaseSave() = default;

    // First-start values for a freshly constructed document.
    virtual void InitDefaultData() = 0;
    // Repairs or upgrades the document right after its file was read into it.
    virtual void ValidateDataAfterLoad() = 0;
    // Writes the whole document to its file; the file is replaced atomically, so
    // a failure (thrown as SaveWriteError) leaves the previous file intact.
    void Save();

    // The class name alone: names the file ("UserSaveModel" -> UserSaveModel.dgs).
    virtual const char* TypeName() const = 0;
    // Path of the document's file; empty until registered.
    const std::filesystem::path& FilePath() const { return _filePath; }

    // The document as the JSON text that Save() writes.
    std::string SerializeToText() const { return SerializeData(); }

protected:
    virtual std::string SerializeData() const = 0;
    // Merges a parsed file into the constructed document (missing keys keep
    // their constructor values, unknown keys are ignored).
    virtual void ReadData(SaveJsonReader& reader) = 0;
    // Back to constructor values, before a second read attempt (from the backup).
    virtual void ResetToConstructed() = 0;

private:
    friend class SaveDataModel;
    std::filesystem::path _filePath;
    const SaveFileWriter* _writer = nullptr;
};

} // namespace game
