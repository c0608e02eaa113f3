/*
 * Keeps one card per available bot in step with the save and the coin balance, and carries out
 * purchases. UpdateContent walks the bot table, adds cards that have become available and sets
 * each one up again; SetupWidget turns the saved tier into a level, a price and a click action. A
 * click goes through BuyOrUpgradeBot and PurchaseOrUpgradeBot, which charge, create the bot if
 * needed and store the new tier, and ends in UpdateContent again. Cards are found by bot name, so
 * names in the table need to be unique.
 */
#include "game/ui/hire/HireWindow.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/di/Resolver.h"
#include "engine/scene/Node.h"
#include "engine/signals/SignalBus.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/core/CustomTemplateFactory.h"
#include "game/core/GameDataModel.h"
#include "game/core/ILevelController.h"
#include "game/common/WindowSignals.h"
#include "game/save/SaveSignals.h"
#include "game/economy/GameConfig.h"
#include "game/save/IProgressionSaveModel.h"
#include "game/save/IUserSaveModel.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/IVibrationManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/hire/HireButtonWidget.h"

namespace game {

void HireWindow::DescribeFields(engine::FieldVisitor& f) {
    BaseWindowWithData<HireWindowData>::DescribeFields(f);
    f("_contentRect", _contentRect);
    f("closeBtn", closeBtn);
    f("_botCardProtoObject", _botCardProtoObject);
    f("_topBotCardObject", _topBotCardObject);
}

// Each service may end up null, and every use below checks for that; new code using these pointers
// has to do the same.
void HireWindow::Inject(engine::Resolver& r) {
    BaseWindowWithData<HireWindowData>::Inject(r);
    _gameDataModel = r.TryResolve<GameDataModel>();
    _progressionSaveModel = r.TryResolve<IProgressionSaveModel>();
    _userSaveModel = r.TryResolve<IUserSaveModel>();
    _gameConfig = r.TryResolve<GameConfig>();
    _signalBus = r.TryResolve<engine::SignalBus>();
    _vibration = r.TryResolve<IVibrationManager>();
    _factory = r.TryResolve<CustomTemplateFactory>();
}

int32_t HireWindow::LevelIdx() const { return _progressionSaveModel ? _progressionSaveModel->CurrentLevelIdx() : 0; }

int32_t HireWindow::Coins() const { return _userSaveModel ? _userSaveModel->GetCurrencyAmount(ECurrencyType::Coin) : 0; }

// Cards are brought up to date before the base class shows the window. Old connections are dropped
// first, so calling Show twice does not leave two close handlers or two coin handlers.
void HireWindow::Show() {
    UpdateContent();
    UnsubscribeAll();
    if (closeBtn) _subscriptions.push_back(closeBtn->OnClick().Connect(this, &HireWindow::ProcessClickClose));
    BaseWindowWithData<HireWindowData>::Show();
    if (_signalBus) _subscriptions.push_back(_signalBus->Subscribe<CurrencyChangedSignal>(this, &HireWindow::UpdateContent));
}

void HireWindow::Hide() {
    // Disconnected before the signal and the base Hide, so a coin change raised while closing does
    // not rebuild the cards.
    UnsubscribeAll();
    if (_signalBus) _signalBus->TryFire<OfficeClosedWindowSignal>();
    BaseWindowWithData<HireWindowData>::Hide();
}

// Also on the way to destruction (the window's OnDestroy belongs to the base):
// the bus must never call into a window that is gone.
void HireWindow::OnDisable() { UnsubscribeAll(); }

void HireWindow::UnsubscribeAll() { _subscriptions.clear(); }

void HireWindow::ProcessClickClose() {
    if (_vibration) _vibration->SelectionVibrate();
    // The owner's callback runs while the window has not yet been hidden; hiding then goes through
    // the manager if there is one, so that it takes part in the close.
    if (auto data = Data; data && data->OnClose) data->OnClose();
    if (uiManager) uiManager->Hide(WindowType());
    else Hide();
}

// Returns null for a missing save model, a level index outside the list or a bot without a record,
// and callers treat all of these as not hired. The result points at the record rather than a copy,
// so read it before changing the save.
const BotProgressionData* HireWindow::GetCurrentConfigByName(const std::string& name) const {
    if (!_progressionSaveModel) return nullptr;
    const auto& levels = _progressionSaveModel->LevelsProgressionData();
    const int32_t idx = LevelIdx();
    if (idx < 0 || static_cast<size_t>(idx) >= levels.size()) return nullptr;
    for (const BotProgressionData& bot : levels[size_t(idx)].BotsProgressionData())
        if (bot.Name == name) return &bot;
    return nullptr;
}

// Consulted only for bots that have no card yet, so a card once made stays even if the condition
// stops holding.
bool HireWindow::IsWidgetConditionsMet(const BotTierData& data) const {
    const BotProgressionData* gabe = GetCurrentConfigByName("Gabe");
    return !data.HaveVisibilityCondition() || (gabe && gabe->IsHired());
}

HireButtonWidget* HireWindow::FindWidget(const std::string& botName) const {
    for (HireButtonWidget* w : _widgets)
        if (w->BotName() == botName) return w;
    return nullptr;
}

void HireWindow::UpdateContent() {
    if (!_gameConfig) return;
    // Copied: a purchase below changes the save, and the table must not move under the loop.
    const std::vector<BotTierData> table = _gameConfig->BotsTierData();
    bool added = false;
    for (size_t i = 0; i < table.size(); ++i) {
        const BotTierData& entry = table[i];
        // Only the first table row on the first level is offered free, and the same flag asks for
        // the finger hint. SetupWidget drops both once that bot is hired.
        const bool setFreeBuy = i == 0 && LevelIdx() == 0;
        HireButtonWidget* widget = FindWidget(entry.botName);
        if (!widget && IsWidgetConditionsMet(entry)) {
            widget = AddButtonWidget(entry, setFreeBuy, setFreeBuy);
            added = added || widget;
        }
        if (!widget) continue;
        widget->MarkAsDirty();
        SetupWidget(entry, *widget, setFreeBuy, setFreeBuy);
    }
    if (added) KeepCardsInTableOrder(table);
}

// A card offered while the window is open (Rex, once Gabe works here) takes
// its place in the table's order in the list instead of landing under the
// master's card; _widgets keeps the order the cards were made in.
void HireWindow::KeepCardsInTableOrder(const std::vector<BotTierData>& table) {
    engine::Node* parent = _contentRect ? _contentRect->GetNode().Parent() : nullptr;
    if (!parent) return;
    // Moving each card to the end in table order sorts them: cards standing as A, C, B with a
    // table of A, B, C end as A, B, C, behind any siblings that are not cards.
    for (const BotTierData& entry : table)
        if (HireButtonWidget* card = FindWidget(entry.botName)) card->GetNode().SetAsLastSibling();
    if (auto* layout = parent->GetComponent<engine::LayoutGroup>()) layout->Rebuild();
}

HireButtonWidget* HireWindow::AddButtonWidget(const BotTierData& data, bool setFreeBuy, bool isTutor) {
    const engine::AssetRef<engine::Prefab>& proto = data.botName == "Master" ? _topBotCardObject : _botCardProtoObject;
    if (!proto || !_contentRect) {
        engine::Log::Error("Hire window '" + GetNode().Name() + "' needs _contentRect and a card template for '" +
                               data.botName + "'",
                           this);
        return nullptr;
    }
    engine::Node* parent = _contentRect->GetNode().Parent();
    engine::Node* copy = nullptr;
    if (_factory) {
        copy = _factory->Instantiate(*proto, parent);
    } else {
        std::string error;
        if (auto built = proto->Build(&error)) copy = parent ? parent->AddChild(std::move(built)) : nullptr;
        if (!copy) engine::Log::Error("Hire window: cannot copy '" + proto.key + "': " + error, this);
    }
    if (!copy) return nullptr;
    // Activated explicitly, so a template kept inactive still gives a visible card.
    copy->SetActive(true);
    auto* card = copy->GetComponent<HireButtonWidget>();
    if (!card) {
        engine::Log::Error("Hire window: the template '" + proto.key + "' has no HireButtonWidget", this);
        // Removes the useless copy from the list; otherwise every later UpdateContent would leave
        // another one behind.
        copy->Destroy();
        return nullptr;
    }
    // Must precede the layout rebuild, which then works with the final texts and panels, and gives
    // the card the bot name by which FindWidget recognises it.
    SetupWidget(data, *card, setFreeBuy, isTutor);
    for (engine::Node* n : {&_contentRect->GetNode(), parent})
        if (auto* layout = n ? n->GetComponent<engine::LayoutGroup>() : nullptr) layout->Rebuild();
    _widgets.push_back(card);
    return card;
}

void HireWindow::SetupWidget(const BotTierData& data, HireButtonWidget& widget, bool setFreeBuy, bool isTutor) {
    const int32_t n = static_cast<int32_t>(data.upgradeData.size());
    const BotProgressionData* record = GetCurrentConfigByName(data.botName);
    int32_t level = 0;
    int32_t price = 0;
    bool hint = false;
    // A new hire is stored as Tier 0, and the card offers the step after the stored one: Tier 0 in
    // a table of four rows gives level 1 and the Price of row 1.
    if (record && record->IsHired()) {
        // A stored tier past the table (an older or edited table) reads as its last level.
        level = std::clamp(record->Tier + 1, 0, std::max(0, n - 1));
        price = n > 0 ? data.upgradeData[size_t(level)].Price : 0;
    } else {
        level = 0;
        price = setFreeBuy ? 0 : data.purchasePrice;
        hint = true;
    }
    if (!isTutor) hint = false;
    // The click outlives this call, and `data` may refer to the local table in UpdateContent, so
    // the action holds its own copy. The price is fixed here too, which is why cards are set up
    // again after every purchase or coin change.
    const BotTierData copy = data;
    widget.Setup([this, copy, w = &widget, price] { BuyOrUpgradeBot(copy, *w, price); }, data, level, price,
                 Coins() < price, hint);
}

void HireWindow::BuyOrUpgradeBot(const BotTierData& data, HireButtonWidget& widget, int32_t price) {
    widget.MarkAsDirty();
    if (_vibration) _vibration->SelectionVibrate();
    // The balance is checked again at click time, as the card's state dates from its last setup. A
    // price of 0 skips the check.
    if (price != 0) {
        if (Coins() >= price) PurchaseOrUpgradeBot(data, price);
    } else {
        PurchaseOrUpgradeBot(data, 0);
    }
    // Runs even when the purchase was refused, which refreshes every card and clears the dirty
    // mark set above.
    UpdateContent();
}

// Charges first, then stores the new tier. With four rows, a bot at Tier 1 moves to 2 and is
// reported as an upgrade, while a new hire gets 0 and is reported as a purchase.
void HireWindow::PurchaseOrUpgradeBot(const BotTierData& data, int32_t price) {
    if (_userSaveModel) _userSaveModel->AddCurrency(ECurrencyType::Coin, -price, true);
    const int32_t n = static_cast<int32_t>(data.upgradeData.size());
    const BotProgressionData* record = GetCurrentConfigByName(data.botName);
    int32_t next = 0;
    // A record kept for a bot not hired has no bot on the island either.
    if (!record || !record->IsHired()) {
        ILevelController* level = _gameDataModel ? _gameDataModel->CurrentLevelController() : nullptr;
        // Only the bot's creation is skipped here; the hire is still stored and reported.
        if (level) level->CreateBot(BotProgressionData(data.botName, 0));
        else engine::Log::Warning("Hire window: no level controller to create '" + data.botName + "'", this);
    } else {
        next = record->Tier + 1;
    }
    const int32_t tier = std::clamp(next, 0, std::max(0, n - 1));
    if (_progressionSaveModel) _progressionSaveModel->UpdateLevelBotData(LevelIdx(), BotProgressionData(data.botName, tier));
    if (tier <= 0) AnalyticsManager::TrackBotPurchase(LevelIdx(), data.botName);
    else AnalyticsManager::TrackBotUpgrade(LevelIdx(), data.botName, tier);
}

} // namespace game
