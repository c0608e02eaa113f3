#pragma once
// The car upgrade page: four rows (power, speed, capacity, money) each selling
// the next tier of the current island's car for coins. A tier's price is the
// table's price times (island index + 1); every purchase is saved at once and
// reported to analytics. Every currency change while the page is open
// refreshes all rows, so buttons follow coins still arriving from the factory.
#include <cstdint>
#include <string>
#include <vector>

#include "game/economy/CarTierData.h"
#include "game/save/ProgressionRecords.h"
#include "game/services/AnalyticsManager.h"
#include "game/ui/upgrade/BaseUpgradeWindowPage.h"
#include "engine/signals/Connection.h"

namespace engine {
class Button;
class Node;
class SignalBus;
class Slider;
class Text;
} // namespace engine

namespace game {

class GameConfig;
class IProgressionSaveModel;
class IUserSaveModel;
class IVibrationManager;

// The controls of one upgrade row.
struct UpgradeWindowPageData {
    engine::Slider* Slider = nullptr; // tiers bought so far
    engine::Button* Button = nullptr; // buy
    engine::Text* PriceLabel = nullptr;
    engine::Text* ValueLabel = nullptr;
    engine::Node* ValueIcon = nullptr; // the coin beside the price
    engine::Text* MaxLabel = nullptr;  // shown at the last tier
    std::string ValueFormat = "{0}";

    void DescribeFields(engine::FieldVisitor& f);
};

class UpgradeWindowPage : public BaseUpgradeWindowPage {
public:
    UpgradeWindowPageData powerUpgrade;
    UpgradeWindowPageData speedUpgrade;
    UpgradeWindowPageData capacityUpgrade;
    UpgradeWindowPageData moneyUpgrade;
    engine::Node* tutorialFinger = nullptr; // over the power row

    EUpgradeWindowPageType Type() const override { return EUpgradeWindowPageType::Upgrade; }
    void DescribeFields(engine::FieldVisitor& f) override;
    void Inject(engine::Resolver& r) override;
    void OnDestroy() override;
    void Show() override;
    void Hide() override;

    void UpdatePowerVisual();
    void UpdateSpeedVisual();
    void UpdateCapacityVisual();
    void UpdateMoneyVisual();
    void ProcessClickPower();
    void ProcessClickSpeed();
    void ProcessClickCapacity();
    void ProcessClickMoney();

    // What the row offers now: the next tier's price on this island (0 at the last tier).
    int32_t PriceOf(AnalyticsManager::ECarUpgrades kind) const;
    bool IsMax(AnalyticsManager::ECarUpgrades kind) const;
    const CarProgressionData& ProgressionData() const { return progressionData; }

private:
    struct Row {
        UpgradeWindowPageData& controls;
        int32_t& tier;
        const std::vector<TierData>& table;
        bool& isMax;
        AnalyticsManager::ECarUpgrades kind;
    };
    Row RowOf(AnalyticsManager::ECarUpgrades kind);
    int32_t Price(const Row& row) const;
    void UpdateVisual(Row row);
    void ProcessClick(Row row);
    void RemoveHandlers();
    int32_t LevelIdx() const;
    int32_t Coins() const;

    bool powerIsMax = false;
    bool speedIsMax = false;
    bool capacityIsMax = false;
    bool moneyIsMax = false;
    CarProgressionData progressionData;
    // Held while shown: hiding or destroying disconnects them.
    std::vector<engine::ScopedConnection> _subscriptions;

    IProgressionSaveModel* _progressionSaveModel = nullptr;
    IUserSaveModel* _userSaveModel = nullptr;
    const GameConfig* _gameConfig = nullptr;
    engine::SignalBus* _signalBus = nullptr;
    IVibrationManager* _vibration = nullptr;
};

} // namespace game
