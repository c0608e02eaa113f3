#pragma once
// A coin or a gem: flies to the car's seat and is paid out at once. Only the
// drill car takes currency; bots leave it lying.
#include "game/common/ECurrencyType.h"
#include "game/world/drop/BaseDropItem.h"

namespace engine {
class SignalBus;
}

namespace game {

class GameConfig;
class IProgressionSaveModel;
class IUserSaveModel;
class IVibrationManager;

// Coins paid for one unit: floor(money-tier value + island index).
int CoinsPerUnit(float moneyTierRealVal, int islandIndex);
// The same for the current island and its money tier (1 without the saves or configuration).
int CoinsPerUnitNow(const IProgressionSaveModel* progression, const GameConfig* gameConfig);

class CurrencyDropItem : public BaseDropItem {
public:
    ECurrencyType currencyType = ECurrencyType::Coin;

    void ProcessTriggerInventoryCollector(IInventoryCollector& collector) override;
    // What one unit pays now: 1 gem, or the current island's coins per unit.
    int PayoutAmount() const;
    // Units this item carries: 1, more once older lying items of its kind
    // handed theirs over (see LyingItems). A pickup pays PayoutAmount() × Worth().
    int Worth() const { return _worth; }
    void AddWorth(int units) { _worth += units; }

    // Back to one unit for its next life.
    void Dispose() override;

    void Inject(engine::Resolver& r) override;
    void DescribeFields(engine::FieldVisitor& f) override;

private:
    void Pay();

    IUserSaveModel* _userSaveModel = nullptr;
    IProgressionSaveModel* _progressionSaveModel = nullptr;
    const GameConfig* _gameConfig = nullptr;
    engine::SignalBus* _signalBus = nullptr;
    IVibrationManager* _vibration = nullptr;
    int _worth = 1;
};

} // namespace game
