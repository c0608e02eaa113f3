/*
 * Sells car upgrades from a local copy of one level's tiers. Show copies them from the save model,
 * connects the buttons and the currency signal, and draws the four rows; a click then pays, raises
 * the tier in the copy and writes the copy back. The typed handlers all go through RowOf, which
 * bundles references to one row's controls, tier, table and max flag, so UpdateVisual and
 * ProcessClick serve every row. UpdateVisual sets the max flag that ProcessClick and PriceOf read,
 * so a row must be drawn before either is meaningful.
 */
#include "game/ui/upgrade/UpgradeWindowPage.h"

#include <algorithm>
#include <limits>

#include "engine/di/Resolver.h"
#include "engine/scene/Node.h"
#include "engine/signals/SignalBus.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/save/SaveSignals.h"
#include "game/economy/GameConfig.h"
#include "game/save/IProgressionSaveModel.h"
#include "game/save/IUserSaveModel.h"
#include "game/services/IVibrationManager.h"
#include "game/ui/UiText.h"

namespace game {

using ECarUpgrades = AnalyticsManager::ECarUpgrades;

namespace {

// Shared by rows whose configuration is missing, so a row always has a table.
const std::vector<TierData> kNoTiers;

void SetActive(engine::Node* node, bool active) {
    if (node) node->SetActive(active);
}
void SetText(engine::Text* label, std::string text) {
    if (label) label->SetText(std::move(text));
}

} // namespace

void UpgradeWindowPageData::DescribeFields(engine::FieldVisitor& f) {
    f("Slider", Slider);
    f("Button", Button);
    f("PriceLabel", PriceLabel);
    f("ValueLabel", ValueLabel);
    f("ValueIcon", ValueIcon);
    f("MaxLabel", MaxLabel);
    f("ValueFormat", ValueFormat);
}

void UpgradeWindowPage::DescribeFields(engine::FieldVisitor& f) {
    f("powerUpgrade", powerUpgrade);
    f("speedUpgrade", speedUpgrade);
    f("capacityUpgrade", capacityUpgrade);
    f("moneyUpgrade", moneyUpgrade);
    f("tutorialFinger", tutorialFinger);
}

void UpgradeWindowPage::Inject(engine::Resolver& r) {
    _progressionSaveModel = r.TryResolve<IProgressionSaveModel>();
    _userSaveModel = r.TryResolve<IUserSaveModel>();
    _gameConfig = r.TryResolve<GameConfig>();
    _signalBus = r.TryResolve<engine::SignalBus>();
    _vibration = r.TryResolve<IVibrationManager>();
}

int32_t UpgradeWindowPage::LevelIdx() const { return _progressionSaveModel ? _progressionSaveModel->CurrentLevelIdx() : 0; }

int32_t UpgradeWindowPage::Coins() const {
    return _userSaveModel ? _userSaveModel->GetCurrencyAmount(ECurrencyType::Coin) : 0;
}

// The tier and max flag are references into this page, so a Row passed by value still changes
// progressionData and the page's flags. Without a config each row gets the empty table.
UpgradeWindowPage::Row UpgradeWindowPage::RowOf(ECarUpgrades kind) {
    const CarTierData* tiers = _gameConfig ? &_gameConfig->CarTiers() : nullptr;
    switch (kind) {
    case ECarUpgrades::Power:
        return {powerUpgrade, progressionData.PowerTier, tiers ? tiers->PowerData() : kNoTiers, powerIsMax, kind};
    case ECarUpgrades::Speed:
        return {speedUpgrade, progressionData.SpeedTier, tiers ? tiers->SpeedData() : kNoTiers, speedIsMax, kind};
    case ECarUpgrades::Capacity:
        return {capacityUpgrade, progressionData.CapacityTier, tiers ? tiers->CapacityData() : kNoTiers,
                capacityIsMax, kind};
    // Money leaves the switch so that the return below also covers a value outside the enum, and
    // every path yields a row.
    case ECarUpgrades::Money: break;
    }
    return {moneyUpgrade, progressionData.CostsPerUnitTier, tiers ? tiers->CoinsPerUnitData() : kNoTiers, moneyIsMax,
            ECarUpgrades::Money};
}

void UpgradeWindowPage::Show() {
    if (_progressionSaveModel) {
        const auto& levels = _progressionSaveModel->LevelsProgressionData();
        const int32_t idx = LevelIdx();
        // An index outside the saved levels leaves the previous progressionData in place; before
        // the first successful copy that is the default record.
        if (idx >= 0 && static_cast<size_t>(idx) < levels.size()) progressionData = levels[size_t(idx)].CarData();
    }
    // Dropping old connections first lets Show run twice in a row: a second connection on the same
    // button would buy two tiers per click.
    RemoveHandlers();
    // Active first: controls reset what they show when they first wake.
    BaseUpgradeWindowPage::Show();
    auto click = [this](engine::Button* button, void (UpgradeWindowPage::*method)()) {
        if (button) _subscriptions.push_back(button->OnClick().Connect(this, method));
    };
    click(powerUpgrade.Button, &UpgradeWindowPage::ProcessClickPower);
    click(speedUpgrade.Button, &UpgradeWindowPage::ProcessClickSpeed);
    click(capacityUpgrade.Button, &UpgradeWindowPage::ProcessClickCapacity);
    click(moneyUpgrade.Button, &UpgradeWindowPage::ProcessClickMoney);
    if (_signalBus) {
        for (auto method : {&UpgradeWindowPage::UpdatePowerVisual, &UpgradeWindowPage::UpdateSpeedVisual,
                            &UpgradeWindowPage::UpdateCapacityVisual, &UpgradeWindowPage::UpdateMoneyVisual})
            _subscriptions.push_back(_signalBus->Subscribe<CurrencyChangedSignal>(this, method));
    }
    UpdatePowerVisual();
    UpdateSpeedVisual();
    UpdateCapacityVisual();
    UpdateMoneyVisual();
}

void UpgradeWindowPage::Hide() {
    RemoveHandlers();
    BaseUpgradeWindowPage::Hide();
}

void UpgradeWindowPage::OnDestroy() { RemoveHandlers(); }

void UpgradeWindowPage::RemoveHandlers() { _subscriptions.clear(); }

// Prices tier + 1, so a table price of 100 at island index 2 costs 300. The product is formed in
// 64 bits because 1,500,000,000 at index 1 would overflow 32; it is capped at 2,147,483,647
// instead.
int32_t UpgradeWindowPage::Price(const Row& row) const {
    // Island scaling lives here: the tables hold the first island's prices.
    const int64_t price = int64_t(ClampedTier(row.table, row.tier + 1).Price) * (int64_t(LevelIdx()) + 1);
    return static_cast<int32_t>(std::clamp<int64_t>(price, 0, std::numeric_limits<int32_t>::max()));
}

int32_t UpgradeWindowPage::PriceOf(ECarUpgrades kind) const {
    Row row = const_cast<UpgradeWindowPage*>(this)->RowOf(kind);
    return row.isMax ? 0 : Price(row);
}

bool UpgradeWindowPage::IsMax(ECarUpgrades kind) const {
    return const_cast<UpgradeWindowPage*>(this)->RowOf(kind).isMax;
}

void UpgradeWindowPage::UpdateVisual(Row row) {
    // The length must be signed: an empty table gives length - 1 = -1, where an unsigned size
    // would wrap to a huge number and the row would not read as max.
    const int32_t length = static_cast<int32_t>(row.table.size());
    // An empty table (a configuration error) reads as a row with nothing to buy.
    row.isMax = row.tier >= length - 1;
    UpgradeWindowPageData& c = row.controls;
    // The first tier counts as filled: in a table of 5, tier 0 shows 0.2 and tier 4 shows 1.
    if (c.Slider) c.Slider->SetValueWithoutNotify(length > 0 ? float(row.tier + 1) / float(length) : 1.0f);
    float shown = ClampedTier(row.table, row.tier).VisualVal;
    // The table itself is unchanged; a value of 1 at island index 2 is displayed as 3.
    if (row.kind == ECarUpgrades::Money) shown += float(LevelIdx());
    SetText(c.ValueLabel, FormatComposite(c.ValueFormat, FormatNumber(shown)));
    if (row.isMax) {
        if (c.Button) c.Button->SetInteractable(false);
        SetActive(c.ValueIcon, false);
        SetActive(c.MaxLabel ? &c.MaxLabel->GetNode() : nullptr, true);
        SetText(c.PriceLabel, "");
        return;
    }
    const int32_t price = Price(row);
    SetText(c.PriceLabel, FormatNumber(price));
    if (c.Button) c.Button->SetInteractable(Coins() >= price);
    SetActive(c.ValueIcon, true);
    SetActive(c.MaxLabel ? &c.MaxLabel->GetNode() : nullptr, false);
    if (row.kind == ECarUpgrades::Power) SetActive(tutorialFinger, Coins() >= price && row.tier == 0);
}

void UpgradeWindowPage::ProcessClick(Row row) {
    if (row.isMax) {
        if (_vibration) _vibration->SelectionVibrate();
        return;
    }
    const int32_t price = Price(row);
    // Without a save model Coins() is 0, which still covers a price of 0, so the null check is
    // what protects the AddCurrency call.
    if (Coins() < price || !_userSaveModel) {
        if (_vibration) _vibration->SelectionVibrate();
        return;
    }
    if (_vibration) _vibration->MediumVibrate();
    // Refreshes every row through the currency signal, still with the old tier.
    _userSaveModel->AddCurrency(ECurrencyType::Coin, -price, true);
    // The tier is a reference into progressionData, so this must precede the save call, which
    // passes that record, and the analytics call, which reports the tier just bought: 1 after a
    // purchase at tier 0.
    row.tier = std::clamp<int32_t>(row.tier + 1, 0, std::max<int32_t>(0, int32_t(row.table.size()) - 1));
    if (_progressionSaveModel) _progressionSaveModel->UpdateLevelCarData(LevelIdx(), progressionData);
    AnalyticsManager::TrackCarUpgrade(LevelIdx(), row.kind, row.tier);
    // The refresh during payment drew the old tier, so this row is drawn again for its new price,
    // slider and max flag.
    UpdateVisual(row);
}

void UpgradeWindowPage::UpdatePowerVisual() { UpdateVisual(RowOf(ECarUpgrades::Power)); }
void UpgradeWindowPage::UpdateSpeedVisual() { UpdateVisual(RowOf(ECarUpgrades::Speed)); }
void UpgradeWindowPage::UpdateCapacityVisual() { UpdateVisual(RowOf(ECarUpgrades::Capacity)); }
void UpgradeWindowPage::UpdateMoneyVisual() { UpdateVisual(RowOf(ECarUpgrades::Money)); }
void UpgradeWindowPage::ProcessClickPower() { ProcessClick(RowOf(ECarUpgrades::Power)); }
void UpgradeWindowPage::ProcessClickSpeed() { ProcessClick(RowOf(ECarUpgrades::Speed)); }
void UpgradeWindowPage::ProcessClickCapacity() { ProcessClick(RowOf(ECarUpgrades::Capacity)); }
void UpgradeWindowPage::ProcessClickMoney() { ProcessClick(RowOf(ECarUpgrades::Money)); }

} // namespace game
