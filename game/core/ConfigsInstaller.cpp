#include "game/core/ConfigsInstaller.h"

#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/di/Container.h"

namespace game {

void ConfigsInstaller::InstallBindings(engine::Container& container) const {
    for (size_t i = 0; i < configs.size(); ++i) {
        const engine::Asset* config = configs[i].get();
        if (!config) {
            engine::Log::Error("Config at " + std::to_string(i) + " index doesn't exist, please fix it!", this);
            continue;
        }
        // Bound by its dynamic type: the pointer must be the complete object's.
        auto* mutableConfig = const_cast<engine::Asset*>(config);
        container.BindInstance(typeid(*config), dynamic_cast<void*>(mutableConfig)).AsSingle().NonLazy();
    }
}

} // namespace game
