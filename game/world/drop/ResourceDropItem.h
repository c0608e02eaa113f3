#pragma once
// A resource (crystal or the default kind): flies into a collector's trunk slot
// and later from the trunk into the factory's hopper.
#include "game/world/drop/BaseDropItem.h"

namespace game {

class GameConfig;
class IProgressionSaveModel;
class IUserSaveModel;
class IVibrationManager;

class ResourceDropItem : public BaseDropItem {
public:
    void ProcessTriggerInventoryCollector(IInventoryCollector& collector) override;
    // Pays what the factory would for it and goes back to the pool: a lying
    // resource too many for the pit (see LyingItems).
    void SellWhereItLies();
    // Only for an item taken out of a trunk; does nothing otherwise.
    // `onComplete` is handed the item, so a caller need not capture it.
    virtual void DropToFactory(engine::Node& factoryTransform, const engine::Vec3& hopperPosition,
                               std::function<void(ResourceDropItem&)> onComplete);

    void Inject(engine::Resolver& r) override;

private:
    IVibrationManager* _vibration = nullptr;
    IUserSaveModel* _userSaveModel = nullptr;
    IProgressionSaveModel* _progressionSaveModel = nullptr;
    const GameConfig* _gameConfig = nullptr;
    std::function<void(ResourceDropItem&)> _onHopper; // kept for the flight into the hopper
};

} // namespace game
