#pragma once
// Container modules of the save store. SaveModuleInstaller must run before
// SaveDataInstaller, which loads both documents while it installs.
#include <filesystem>

#include "game/common/BaseInstaller.h"

namespace game {

// Where the application keeps its private data. Bind an instance to override
// the default (the platform's --data-dir, tests).
struct PersistentDataFolder {
    std::filesystem::path path;
};

// $XDG_DATA_HOME/drill-isles, else ~/.local/share/drill-isles, else ./drill-isles-data.
std::filesystem::path DefaultPersistentDataFolder();

// Binds the one SaveDataModel, saving under <persistent data folder>/Saves.
class SaveModuleInstaller : public BaseInstaller {
public:
    void InstallBindings(engine::Container& container) const override;
};

// Registers UserSaveModel and ProgressionSaveModel (loading or creating their
// files now) and binds IUserSaveModel / IProgressionSaveModel to their decorators.
class SaveDataInstaller : public BaseInstaller {
public:
    void InstallBindings(engine::Container& container) const override;
};

} // namespace game
