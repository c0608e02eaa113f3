#pragma once
// The office's shop: a scrolling list of cards, one per bot of the bot tier
// table, where the player hires a bot and then buys its further levels. Hiring
// creates the bot on the island at once (through the level controller); every
// purchase is stored for the current island and reported to analytics. Cards
// are only ever added; a bot with the visibility condition gets its card once
// "Gabe" is hired on the island. While open, the cards follow the coin balance.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/content/FieldVisitor.h"
#include "engine/content/Prefab.h"
#include "game/economy/BotTierData.h"
#include "game/level/windows/HireWindowData.h"
#include "game/save/ProgressionRecords.h"
#include "game/ui/BaseWindowWithData.h"
#include "engine/signals/Connection.h"

namespace engine {
class Button;
class RectTransform;
class SignalBus;
} // namespace engine

namespace game {

class CustomTemplateFactory;
class GameConfig;
class GameDataModel;
class HireButtonWidget;
class IProgressionSaveModel;
class IUserSaveModel;
class IVibrationManager;

class HireWindow : public BaseWindowWithData<HireWindowData> {
public:
    // New cards go under _contentRect's parent, after it; its layout is rebuilt for each.
    engine::RectTransform* _contentRect = nullptr;
    engine::Button* closeBtn = nullptr;
    engine::AssetRef<engine::Prefab> _botCardProtoObject; // every bot but "Master"
    engine::AssetRef<engine::Prefab> _topBotCardObject;   // "Master"

    EWindowType WindowType() const override { return EWindowType::HireWindow; }
    void DescribeFields(engine::FieldVisitor& f) override;
    void Inject(engine::Resolver& r) override;
    void OnDisable() override;

    using BaseWindowWithData<HireWindowData>::Show;
    void Show() override;
    void Hide() override;

    void UnsubscribeAll();
    void ProcessClickClose();
    void UpdateContent();
    const BotProgressionData* GetCurrentConfigByName(const std::string& name) const;
    bool IsWidgetConditionsMet(const BotTierData& data) const;
    void BuyOrUpgradeBot(const BotTierData& data, HireButtonWidget& widget, int32_t price);

    const std::vector<HireButtonWidget*>& Widgets() const { return _widgets; }
    HireButtonWidget* FindWidget(const std::string& botName) const;

private:
    HireButtonWidget* AddButtonWidget(const BotTierData& data, bool setFreeBuy, bool isTutor);
    void SetupWidget(const BotTierData& data, HireButtonWidget& widget, bool setFreeBuy, bool isTutor);
    void PurchaseOrUpgradeBot(const BotTierData& data, int32_t price);
    void KeepCardsInTableOrder(const std::vector<BotTierData>& table);
    int32_t LevelIdx() const;
    int32_t Coins() const;

    std::vector<HireButtonWidget*> _widgets;
    GameDataModel* _gameDataModel = nullptr;
    IProgressionSaveModel* _progressionSaveModel = nullptr;
    IUserSaveModel* _userSaveModel = nullptr;
    const GameConfig* _gameConfig = nullptr;
    engine::SignalBus* _signalBus = nullptr;
    IVibrationManager* _vibration = nullptr;
    CustomTemplateFactory* _factory = nullptr;
    // Held while shown: hiding or destroying disconnects them.
    std::vector<engine::ScopedConnection> _subscriptions;
};

} // namespace game
