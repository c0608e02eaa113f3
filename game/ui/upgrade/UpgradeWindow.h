#pragma once
// The shop the car drives into: three pages behind tabs (car upgrades, car
// skins, player skins). Every opening starts on the car upgrade page; the close
// button runs the data's OnClose (the level controller drives the car out) and
// the window reports its closing with UpgradesClosedWindowSignal.
#include <vector>

#include "engine/signals/Connection.h"
#include "game/level/windows/UpgradeWindowData.h"
#include "game/ui/BaseWindowWithData.h"
#include "game/ui/UiSpriteLook.h"
#include "game/ui/upgrade/BaseUpgradeWindowPage.h"

namespace engine {
class Button;
class SignalBus;
} // namespace engine

namespace game {

class IVibrationManager;

struct UpgradeWindowPageLinks {
    EUpgradeWindowPageType Type = EUpgradeWindowPageType::Upgrade;
    BaseUpgradeWindowPage* Page = nullptr;
    engine::Button* Button = nullptr; // the tab

    void DescribeFields(engine::FieldVisitor& f);
};

class UpgradeWindow : public BaseWindowWithData<UpgradeWindowData> {
public:
    std::vector<UpgradeWindowPageLinks> pages;
    engine::Button* closeBtn = nullptr;
    UiSpriteLook activeBtnSprite;   // the open tab
    UiSpriteLook inactiveBtnSprite; // the others

    EWindowType WindowType() const override { return EWindowType::UpgradeWindow; }
    void DescribeFields(engine::FieldVisitor& f) override;
    void Inject(engine::Resolver& r) override;

    using BaseWindowWithData<UpgradeWindowData>::Show;
    void Show() override;
    void Hide() override;

    void ChangePage(EUpgradeWindowPageType newPageType);
    void ProcessClickPageButton(EUpgradeWindowPageType pageType);
    void ProcessClickClose();

    BaseUpgradeWindowPage* CurrentPage() const { return currentPage; }

private:
    void RemoveHandlers();

    BaseUpgradeWindowPage* currentPage = nullptr;
    engine::SignalBus* _signalBus = nullptr;
    IVibrationManager* _vibration = nullptr;
    engine::ScopedConnection _closeClicked; // held while shown
};

} // namespace game
