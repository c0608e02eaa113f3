#pragma once
// Base of every save document: a plain object written whole, as one compact JSON
// text, to a file of its own under the save folder. The store (SaveDataModel)
// gives the document its file when it is registered.
#include <filesystem>
#include <string>

namespace game {

class SaveJsonReader;
class SaveDataModel;

class BaseSave {
public:
    virtual ~BaseSave() = default;

    // First-start values for a freshly constructed document.
    virtual void InitDefaultData() = 0;
    // Repairs or upgrades the document right after its file was read into it.
    virtual void ValidateDataAfterLoad() = 0;
    // Writes the whole document to its file; the file is replaced atomically, so
    // a failure leaves the previous file intact. A write that fails (disk full,
    // read-only folder) never throws: the store logs it once, the document keeps
    // its state, and the next Save() (or the store's flush) tries again.
    // True when the file now holds the document.
    bool Save();

    // The class name alone: names the file ("UserSaveModel" -> UserSaveModel.dgs).
    virtual const char* TypeName() const = 0;
    // Path of the document's file; empty until registered.
    const std::filesystem::path& FilePath() const { return _filePath; }
    // A change that the file does not hold yet because its last write failed.
    bool HasFailedWrite() const { return _failedWrites > 0; }

    // The document as the JSON text that Save() writes.
    std::string SerializeToText() const {
        std::string out;
        SerializeInto(out);
        return out;
    }

protected:
    // Writes the document over `out` (whatever it held is replaced), so one
    // kept buffer serves every save.
    virtual void SerializeInto(std::string& out) const = 0;
    // Merges a parsed file into the constructed document (missing keys keep
    // their constructor values, unknown keys are ignored).
    virtual void ReadData(SaveJsonReader& reader) = 0;
    // Back to constructor values, before a second read attempt (from the backup).
    virtual void ResetToConstructed() = 0;
    // True when the parsed file holds none of the document's progress (an empty
    // object, a wallet without coins): such a file is trusted only when there
    // is no better previous copy.
    virtual bool LooksEmpty(const SaveJsonReader& reader) const;

private:
    friend class SaveDataModel;
    std::filesystem::path _filePath;
    SaveDataModel* _store = nullptr;
    // The text as last read or written: what the file holds, for the flush at exit.
    std::string _writtenText;
    std::string _text; // Save()'s buffer, kept between saves
    int _failedWrites = 0;
    std::string _writeError; // the first failure of the current run
    // A damaged file that could not be moved aside when it was found; moved
    // before the next write so it never becomes the backup.
    bool _damagedFileInPlace = false;
};

} // namespace game
