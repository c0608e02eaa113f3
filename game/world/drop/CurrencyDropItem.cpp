/*
 * Carries a coin or gem from the pit floor to the player's balance. When the car touches the item,
 * the base class's trunk flight takes it to the seat, and the completion kept for that flight runs
 * Pay. Pay signals the pickup, credits the user save and sends the item back to the pool. The rate
 * is worked out on arrival, not at the touch, and multiplied by the units the item has gathered
 * from older ones.
 */
#include "game/world/drop/CurrencyDropItem.h"

#include <cmath>

#include "engine/di/Resolver.h"
#include "engine/signals/SignalBus.h"
#include "game/world/WorldSignals.h"
#include "game/economy/GameConfig.h"
#include "game/save/IProgressionSaveModel.h"
#include "game/save/IUserSaveModel.h"
#include "game/services/IVibrationManager.h"
#include "game/world/inventory/IInventoryCollector.h"

namespace game {

// The sum is rounded down, not the tier value alone: 2.5 on island index 3 gives floor(5.5) = 5.
int CoinsPerUnit(float moneyTierRealVal, int islandIndex) {
    return static_cast<int>(std::floor(moneyTierRealVal + static_cast<float>(islandIndex)));
}

void CurrencyDropItem::Inject(engine::Resolver& r) {
    BaseDropItem::Inject(r);
    _userSaveModel = r.TryResolve<IUserSaveModel>();
    _progressionSaveModel = r.TryResolve<IProgressionSaveModel>();
    _gameConfig = r.TryResolve<GameConfig>();
    _signalBus = r.TryResolve<engine::SignalBus>();
    _vibration = r.TryResolve<IVibrationManager>();
}

void CurrencyDropItem::DescribeFields(engine::FieldVisitor& f) {
    BaseDropItem::DescribeFields(f);
    f("currencyType", currencyType);
}

void CurrencyDropItem::ProcessTriggerInventoryCollector(IInventoryCollector& collector) {
    // Only the car pays itself out; bots leave coins and gems lying.
    if (collector.CharacterType() != ECharacterType::PlayerCar) return;
    // DropToTrunk returns at once for an item already in flight to a collector, so a second touch
    // cannot pay twice.
    DropToTrunk(collector.GetTransform(), collector.GetSeatTransform().Position(), [this] { Pay(); });
}

int CoinsPerUnitNow(const IProgressionSaveModel* progression, const GameConfig* gameConfig) {
    if (!progression || !gameConfig) return 1;
    const int island = progression->CurrentLevelIdx();
    const auto& levels = progression->LevelsProgressionData();
    // An island index outside the saved list falls back to tier 0, but the index itself is still
    // added to the rate.
    const int moneyTier = island >= 0 && static_cast<size_t>(island) < levels.size()
                              ? levels[static_cast<size_t>(island)].CarData().CostsPerUnitTier
                              : 0;
    return CoinsPerUnit(gameConfig->GetCoinsPerUnitBy(moneyTier).RealVal, island);
}

int CurrencyDropItem::PayoutAmount() const {
    if (currencyType != ECurrencyType::Coin) return 1;
    return CoinsPerUnitNow(_progressionSaveModel, _gameConfig);
}

void CurrencyDropItem::Pay() {
    if (_signalBus) {
        if (currencyType == ECurrencyType::Gem) _signalBus->TryFire<GemPickupSignal>();
        else _signalBus->TryFire<CoinPickupSignal>();
    }
    // Must come before Dispose, which sets the worth back to 1. A coin rate of 5 with 3 units pays
    // 15.
    const int amount = PayoutAmount() * _worth;
    if (_vibration) _vibration->LightVibrate();
    if (_userSaveModel) _userSaveModel->AddCurrency(currencyType, amount, true);
    Dispose();
}

void CurrencyDropItem::Dispose() {
    _worth = 1;
    BaseDropItem::Dispose();
}

} // namespace game
