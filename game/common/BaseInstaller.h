#pragma once
// A container module: an authored asset that registers one module's bindings.
// Installers listed in ProjectInstallerValuesConfig derive from this.
#include "engine/content/Asset.h"

namespace engine {
class Container;
class Resolver;
}

namespace game {

class BaseInstaller : public engine::Asset {
public:
    // Dependencies the installer itself needs, filled before InstallBindings.
    virtual void Inject(engine::Resolver&) {}
    virtual void InstallBindings(engine::Container& container) const = 0;
};

} // namespace game
