/*
 * Shows a payout's amounts and turns one press into the matching callback. Show fills the texts
 * from the data and binds both buttons; both handlers lead to Claim, which lets one press through
 * per Show, runs the callback and hides the window. Paying is left to the callbacks.
 */
#include "game/ui/reward/MoneyRewardWindow.h"

#include "engine/di/Resolver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/services/IVibrationManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiText.h"

namespace game {

namespace {
void SetText(engine::Text* label, std::string text) {
    if (label) label->SetText(std::move(text));
}
} // namespace

void MoneyRewardWindow::DescribeFields(engine::FieldVisitor& f) {
    BaseWindowWithData<MoneyRewardWindowData>::DescribeFields(f);
    f("claimButton", claimButton);
    f("claimAdsButton", claimAdsButton);
    f("coinImages", coinImages);
    f("titleText", titleText);
    f("rewardText", rewardText);
    f("claimButtonText", claimButtonText);
    f("claimButtonAdsText", claimButtonAdsText);
    f("multiplierText", multiplierText);
    f("gemSprite", gemSprite);
    f("coinSprite", coinSprite);
}

void MoneyRewardWindow::Inject(engine::Resolver& r) {
    BaseWindowWithData<MoneyRewardWindowData>::Inject(r);
    vibration = r.TryResolve<IVibrationManager>();
}

void MoneyRewardWindow::Show(std::shared_ptr<IBaseWindowData> data) {
    BaseWindowWithData<MoneyRewardWindowData>::Show(std::move(data));
    // Lowered on each Show, so an instance shown again can be claimed again.
    _claimed = false;
    // Without data the labels keep their earlier text, but the buttons are still bound below, so
    // the window can be dismissed.
    if (Data) {
        const MoneyRewardData& reward = Data->RewardData;
        SetText(titleText, Data->Title);
        SetText(rewardText, FormatNumber(Data->NormalAmount()));
        SetText(claimButtonText, "COLLECT");
        SetText(claimButtonAdsText, FormatNumber(Data->MultipliedAmount()));
        SetText(multiplierText, FormatComposite("X{0}", FormatNumber(reward.adsMultiplier)));
        // One currency picks the sprite for the whole list; whatever is not Gem gets the coin.
        for (engine::UiImage* image : coinImages)
            (reward.currencyType == ECurrencyType::Gem ? gemSprite : coinSprite).ApplyTo(image);
    }
    if (claimButton) {
        claimButton->RemoveAllListeners();
        claimButton->AddListener(this, &MoneyRewardWindow::ProcessClaimNormal);
    }
    if (claimAdsButton) {
        claimAdsButton->RemoveAllListeners();
        claimAdsButton->AddListener(this, &MoneyRewardWindow::ProcessClaimMultiplied);
    }
}

void MoneyRewardWindow::ProcessClaimNormal() { Claim(false); }
void MoneyRewardWindow::ProcessClaimMultiplied() { Claim(true); }

void MoneyRewardWindow::Claim(bool multiplied) {
    // The buttons stay pressable through the hide animation; a second tap must not pay twice.
    if (_claimed) return;
    // Raised before the callback runs, so a press arriving from inside the callback is refused
    // too.
    _claimed = true;
    if (vibration) vibration->SoftVibrate();
    if (auto data = Data) {
        // The reference points into the data, which the local copy above holds on to during the
        // call. An empty callback is skipped and the window still closes.
        const auto& claim = multiplied ? data->OnClaimMultiplied : data->OnClaimNormal;
        if (claim) claim();
    }
    if (uiManager) uiManager->Hide(WindowType());
    else Hide();
}

} // namespace game
