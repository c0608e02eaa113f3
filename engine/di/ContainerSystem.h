#pragma once
// Drives the container's tickables once per frame, right after the components' Update.
#include "engine/scene/World.h"

namespace engine {

class Container;

class ContainerSystem : public WorldSystem {
public:
    explicit ContainerSystem(Container& container) : _container(&container) {}
    ~ContainerSystem() override;
    void PostUpdate(World&) override;

private:
    friend class Container;
    Container* _container; // null once the container is gone
};

} // namespace engine
