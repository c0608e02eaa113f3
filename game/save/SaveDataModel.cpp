#include "game/save/SaveDataModel.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "game/save/SaveJson.h"

namespace game {

namespace fs = std::filesystem;

SaveDataModel::SaveDataModel(fs::path persistentDataFolder, SaveWriteOptions options)
    : _saveLocation(std::move(persistentDataFolder) / "Saves"), _writer(std::move(options)) {}

SaveDataModel::~SaveDataModel() = default;

fs::path SaveDataModel::GetDataPath(const BaseSave& save) const {
    return _saveLocation / (std::string(save.TypeName()) + FileExtension);
}

void SaveDataModel::Load(BaseSave& save) {
    save._filePath = GetDataPath(save);
    save._writer = &_writer;
    const fs::path& file = save._filePath;
    const fs::path backup = SaveFileWriter::BackupPath(file);
    std::error_code ec;

    if (fs::exists(file, ec)) {
        try {
            LoadSaveFile(save, file);
            return;
        } catch (const std::exception& e) {
            fs::path aside = KeepAside(file);
            engine::Log::Error("Save file " + file.string() + " is damaged (" + e.what() + "); kept as " +
                               aside.filename().string() + ", continuing from the previous good copy if there is one");
        }
    } else if (!fs::exists(backup, ec)) {
        CreateNewSaveFile(save);
        return;
    }

    if (fs::exists(backup, ec)) {
        save.ResetToConstructed();
        try {
            LoadSaveFile(save, backup);
            engine::Log::Warning("Save file " + file.string() + " restored from its previous copy " +
                                 backup.filename().string());
            save.Save();
            return;
        } catch (const std::exception& e) {
            fs::path aside = KeepAside(backup);
            engine::Log::Error("Previous save copy " + backup.string() + " is damaged too (" + e.what() +
                               "); kept as " + aside.filename().string() + ", starting from first-start values");
        }
    }
    save.ResetToConstructed();
    CreateNewSaveFile(save);
}

void SaveDataModel::CreateNewSaveFile(BaseSave& save) {
    fs::create_directories(_saveLocation);
    save.InitDefaultData();
    save.Save();
}

void SaveDataModel::LoadSaveFile(BaseSave& save, const fs::path& file) {
    std::string text;
    {
        std::ifstream in(file, std::ios::binary);
        if (!in) throw std::runtime_error("cannot open the file");
        std::ostringstream buffer;
        buffer << in.rdbuf();
        if (in.bad()) throw std::runtime_error("cannot read the file");
        text = std::move(buffer).str();
    }
    SaveJsonReader::Json json;
    try {
        json = SaveJsonReader::Json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw SaveFormatError(std::string("not valid JSON: ") + e.what());
    }
    SaveJsonReader reader(json);
    reader.RequireObject(json);
    save.ReadData(reader);
    save.ValidateDataAfterLoad();
}

fs::path SaveDataModel::KeepAside(const fs::path& file) const {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    fs::path aside = file;
    aside += std::string(".corrupt-") + stamp;
    std::error_code ec;
    for (int n = 2; fs::exists(aside, ec); ++n) {
        aside = file;
        aside += std::string(".corrupt-") + stamp + "-" + std::to_string(n);
    }
    fs::rename(file, aside, ec);
    if (ec) engine::Log::Error("Could not move the damaged save " + file.string() + " aside: " + ec.message());
    return aside;
}

} // namespace game
