#pragma once
// The test island's level controller until the real one exists: hands out the
// island's level data, and stands in for the windows the buildings open. The
// garage, the office, the pier and the first sale each open the example window
// by type through the window manager, with a hint saying what the real window
// will do; closing it does what closing the real one would: the garage grants
// one speed tier (the upgrade window's stand-in purchase) and reports the
// upgrade window closed, the office reports the hire window closed, the first
// sale claims its reward. So the whole building story plays on the test island.
#include <string>

#include "game/world/testing/StandInLevelController.h"

namespace engine {
class SignalBus;
class Text;
} // namespace engine

namespace game {

class DrillCarCharacter;
class IProgressionSaveModel;
class IUIManager;
class IUserSaveModel;

class TestIslandLevelController final : public StandInLevelController {
public:
    enum class EPending { None, Upgrades, Hiring, Map, FirstSale };

    static constexpr int32_t kFirstSaleReward = 20; // coins

    void Setup(DrillCarCharacter* car, IUIManager* uiManager, engine::SignalBus* bus, IProgressionSaveModel* progression,
               IUserSaveModel* userSave, engine::Text* hint);

    void EnterUpgrades(engine::Node& anchor) override;
    void EnterHiring() override;
    void EnterMap() override;
    void ProcessFirstExchangeReward();
    // Watches the open stand-in window; its closing finishes what opened it.
    void Tick();

    EPending Pending() const { return _pending; }

private:
    void Open(EPending what, const std::string& hint);
    void Closed();
    void GrantSpeedTier();

    DrillCarCharacter* _car = nullptr;
    IUIManager* _uiManager = nullptr;
    engine::SignalBus* _bus = nullptr;
    IProgressionSaveModel* _progression = nullptr;
    IUserSaveModel* _userSave = nullptr;
    engine::Text* _hint = nullptr;
    std::string _restHint;
    EPending _pending = EPending::None;
    bool _seenShown = false;
};

} // namespace game
