#pragma once
// Hook through which animation clips fade things without knowing how they are
// drawn: a renderer (or any component) implements it, and the "Fade" clip finds
// every implementation on its target subtree.
namespace engine {

class IAnimatedAlpha {
public:
    virtual ~IAnimatedAlpha() = default;
    // alpha in [0, 1]; 1 is the authored look.
    virtual void SetAnimatedAlpha(float alpha) = 0;
};

} // namespace engine
