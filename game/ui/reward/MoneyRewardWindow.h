#pragma once
// A payout offered with two claims: the normal amount, or the amount times the
// payout's multiplier (granted at once, no advertisement on this path). The
// amounts shown are the ones the level controller pays (MoneyRewardAmount).
#include <vector>

#include "game/level/windows/MoneyRewardWindowData.h"
#include "game/ui/BaseWindowWithData.h"
#include "game/ui/UiSpriteLook.h"

namespace engine {
class Button;
class Text;
class UiImage;
} // namespace engine

namespace game {

class IVibrationManager;

class MoneyRewardWindow : public BaseWindowWithData<MoneyRewardWindowData> {
public:
    engine::Button* claimButton = nullptr;
    engine::Button* claimAdsButton = nullptr;
    std::vector<engine::UiImage*> coinImages; // show the payout's currency
    engine::Text* titleText = nullptr;
    engine::Text* rewardText = nullptr;
    engine::Text* claimButtonText = nullptr;
    engine::Text* claimButtonAdsText = nullptr;
    engine::Text* multiplierText = nullptr;
    UiSpriteLook gemSprite;
    UiSpriteLook coinSprite;

    EWindowType WindowType() const override { return EWindowType::MoneyRewardWindow; }
    void DescribeFields(engine::FieldVisitor& f) override;
    void Inject(engine::Resolver& r) override;

    using BaseWindowWithData<MoneyRewardWindowData>::Show;
    void Show(std::shared_ptr<IBaseWindowData> data) override;

    void ProcessClaimNormal();
    void ProcessClaimMultiplied();

private:
    void Claim(bool multiplied);

    IVibrationManager* vibration = nullptr;
    bool _claimed = false; // one payout per window
};

} // namespace game
