#pragma once
// A drill head: spins its drill parts (slowly while idle, fast while drilling)
// and tints them towards a heat colour while it drills, more for harder
// platforms. The car shows one head per power tier; hidden heads do nothing.
#include <vector>

#include "engine/scene/Component.h"
#include "game/vehicle/boer/HeatColorization.h"

namespace engine {
class World;
}

namespace game {

class GameConfig;

class BaseBoerComponent : public engine::Component {
public:
    std::vector<HeatColorization> _heatColorizations;

    bool IsIdle() const { return _isIdle; }
    bool IsActive() const { return _isActive; }

    // Arms the tint with the game's heat curve, whichever the value.
    virtual void SetActive(bool isActive);
    void SetIdleMode();
    // `hardnest` is 1 - the car's speed percent, in [0, 1].
    void SetDrillMode(float hardnest);

    // For heads built without a container (tests, tools).
    void SetGameConfig(const GameConfig* config) { _gameConfig = config; }

    void Inject(engine::Resolver& r) override;
    void DescribeFields(engine::FieldVisitor& f) override;
    void OnEnable() override { VirtualEnable(); }
    void OnDisable() override;
    void Update() override { VirtualUpdate(); }

protected:
    void UpdateHum(engine::World& world);
    virtual void VirtualEnable() {}
    virtual void VirtualDisable() {}
    virtual void VirtualUpdate();
    virtual void PlayIdleAnim() {}
    virtual void PlayDrillAnim() {}

    const GameConfig* _gameConfig = nullptr;
    bool _isIdle = true;
    bool _isActive = false;
};

} // namespace game
