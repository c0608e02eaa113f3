#pragma once

namespace engine {

// A service the container starts once, after every installer has run and the
// eager bindings exist. Bind it under this interface (BindInterfacesAndSelfTo does).
class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual void Initialize() = 0;
};

} // namespace engine
