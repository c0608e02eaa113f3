/*
 * Passes the world's PostUpdate on to Container::Tick, and clears the container's pointers if
 * destroyed before it.
 */
#include "engine/di/ContainerSystem.h"

#include "engine/di/Container.h"

namespace engine {

ContainerSystem::~ContainerSystem() {
    if (_container) {
        _container->_system = nullptr;
        _container->_world = nullptr;
    }
}

void ContainerSystem::PostUpdate(World&) {
    if (_container) _container->Tick();
}

} // namespace engine
