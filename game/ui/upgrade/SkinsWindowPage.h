#pragma once
// The two skin pages of the upgrade window, twins that differ only in where
// their skins and their ownership come from:
// - CarSkinsWindowPage sells colour skins of the drill car, per island
//   (bought on one island, not owned on the next);
// - PlayerSkinsWindowPage sells the stick figure's skins, shared by every island.
// Picking an owned skin puts it on; picking an affordable one buys it and puts
// it on; a free skin is obtained and put on; the reset button takes the skin off.
// The buttons follow every currency change while the page is open.
#include <string>
#include <vector>

#include "engine/content/FieldVisitor.h"
#include "engine/content/Prefab.h"
#include "game/economy/SkinData.h"
#include "game/ui/upgrade/BaseUpgradeWindowPage.h"
#include "engine/signals/Connection.h"

namespace engine {
class Button;
class RectTransform;
class SignalBus;
} // namespace engine

namespace game {

class CustomTemplateFactory;
class IProgressionSaveModel;
class IUserSaveModel;
class IVibrationManager;
class SkinButtonWidget;
class SkinConfig;

class BaseSkinsWindowPage : public BaseUpgradeWindowPage {
public:
    // New buttons go under contentRect's parent, after it; its layout is rebuilt for each.
    engine::RectTransform* contentRect = nullptr;
    engine::AssetRef<engine::Prefab> protoObject; // a SkinButtonWidget template
    engine::Button* resetButton = nullptr;

    void DescribeFields(engine::FieldVisitor& f) override;
    void Inject(engine::Resolver& r) override;
    void OnDestroy() override;
    void Show() override;
    void Hide() override;

    void UpdateContent();
    void ResetSkin();
    void TryToBuy(const SkinData& data, SkinButtonWidget& widget);

    const std::vector<SkinButtonWidget*>& Widgets() const { return widgets; }
    SkinButtonWidget* FindWidget(const std::string& name) const;

protected:
    virtual const std::vector<SkinData>* ListedSkins() const = 0;
    virtual bool IsOwned(const std::string& name) const = 0;
    virtual void PutOn(const std::string& name) = 0; // also unlocks
    virtual void TakeOff() = 0;
    virtual std::string WornSkin() const = 0;

    int32_t LevelIdx() const;
    void ApplySkin(const SkinData& data);
    void SetupWidget(const SkinData& data, SkinButtonWidget& widget);
    SkinButtonWidget* CreateWidget();
    void RemoveHandlers();

    std::vector<SkinButtonWidget*> widgets;
    IUserSaveModel* _userSaveModel = nullptr;
    IProgressionSaveModel* _progressionSaveModel = nullptr;
    const SkinConfig* _skinConfig = nullptr;
    engine::SignalBus* _signalBus = nullptr;
    IVibrationManager* _vibration = nullptr;
    CustomTemplateFactory* _factory = nullptr;
    // Held while shown: hiding or destroying disconnects them.
    std::vector<engine::ScopedConnection> _subscriptions;
};

class CarSkinsWindowPage : public BaseSkinsWindowPage {
public:
    EUpgradeWindowPageType Type() const override { return EUpgradeWindowPageType::Car; }

protected:
    const std::vector<SkinData>* ListedSkins() const override;
    bool IsOwned(const std::string& name) const override;
    void PutOn(const std::string& name) override;
    void TakeOff() override;
    std::string WornSkin() const override;
};

class PlayerSkinsWindowPage : public BaseSkinsWindowPage {
public:
    EUpgradeWindowPageType Type() const override { return EUpgradeWindowPageType::Player; }

protected:
    const std::vector<SkinData>* ListedSkins() const override;
    bool IsOwned(const std::string& name) const override;
    void PutOn(const std::string& name) override;
    void TakeOff() override;
    std::string WornSkin() const override;
};

} // namespace game
