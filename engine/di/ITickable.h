#pragma once

namespace engine {

// A service the container ticks once per frame, after the components' Update.
class ITickable {
public:
    virtual ~ITickable() = default;
    virtual void Tick() = 0;
};

} // namespace engine
