/*
 * Moves a resource from the floor into a collector's trunk and later into the factory's hopper, or
 * turns it into coins where it lies. A touch has to win a place in the inventory before the flight
 * starts, and the item joins the trunk node only on arrival. The _isInCar flag set by that first
 * flight opens the way to the factory and bars a sale from the floor.
 */
#include "game/world/drop/ResourceDropItem.h"

#include "engine/di/Resolver.h"
#include "engine/scene/Node.h"
#include "game/economy/GameConfig.h"
#include "game/save/IProgressionSaveModel.h"
#include "game/save/IUserSaveModel.h"
#include "game/world/drop/CurrencyDropItem.h"
#include "game/services/IVibrationManager.h"
#include "game/world/inventory/AInventory.h"
#include "game/world/inventory/IInventoryCollector.h"
#include "game/world/inventory/Trunk3DGrid.h"

namespace game {

void ResourceDropItem::Inject(engine::Resolver& r) {
    BaseDropItem::Inject(r);
    _vibration = r.TryResolve<IVibrationManager>();
    _userSaveModel = r.TryResolve<IUserSaveModel>();
    _progressionSaveModel = r.TryResolve<IProgressionSaveModel>();
    _gameConfig = r.TryResolve<GameConfig>();
}

void ResourceDropItem::SellWhereItLies() {
    if (_isInCar) return;
    // Pays the same as a coin of worth 1. Without a user save nothing is credited, yet the item is
    // still recycled.
    if (_userSaveModel)
        _userSaveModel->AddCurrency(ECurrencyType::Coin, CoinsPerUnitNow(_progressionSaveModel, _gameConfig), true);
    Dispose();
}

void ResourceDropItem::ProcessTriggerInventoryCollector(IInventoryCollector& collector) {
    // Read before collecting: two items taken in one frame aim at slots n and n + 1.
    const engine::Vec3 target = collector.GetFreeTrunkPosition();
    if (!collector.GetInventory().TryToCollect(this)) return; // full: the item stays lying
    // The arrival step uses this pointer, so the collector has to outlive the flight.
    IInventoryCollector* by = &collector;
    DropToTrunk(collector.GetTransform(), target, [this, by] {
        GetNode().SetParent(&by->GetTrunkTransform(), true);
        GetNode().SetAsLastSibling();
        by->Get3DGrid().UpdateLayout();
        if (by->CharacterType() == ECharacterType::PlayerCar && _vibration) _vibration->LightVibrate();
    });
}

void ResourceDropItem::DropToFactory(engine::Node& factoryTransform, const engine::Vec3& hopperPosition,
                                     std::function<void(ResourceDropItem&)> onComplete) {
    if (!_isInCar) return;
    // Stops a trunk flight still under way, whose arrival would put the item back under the trunk.
    KillAllTweens();
    MakeCarried();
    GetNode().SetParent(&factoryTransform, true);
    const engine::Vec3 target = factoryTransform.InverseTransformPoint(hopperPosition);
    // Kept in the item: the tween's callable holds only `this` (no heap per item).
    _onHopper = std::move(onComplete);
    FlyPath(&factoryTransform, target, moveUpWhenDropToFactory, dropToFactoryDuration, [this] {
        KillAllTweens();
        std::function<void(ResourceDropItem&)> done = std::move(_onHopper);
        // Cleared before the call, so that a completion which starts another hopper flight does
        // not lose its new callback.
        _onHopper = nullptr;
        if (done) done(*this);
    });
}

} // namespace game
