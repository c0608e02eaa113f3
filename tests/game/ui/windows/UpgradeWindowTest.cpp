// The upgrade window and its three pages, on the real templates and saves.
#include <algorithm>

#include "ShopWindowFixture.h"
#include "engine/ui/Slider.h"
#include "game/level/windows/HireWindowData.h"
#include "game/level/windows/UpgradeWindowData.h"
#include "game/ui/hire/HireWindow.h"
#include "game/ui/upgrade/SkinButtonWidget.h"
#include "game/ui/upgrade/SkinsWindowPage.h"
#include "game/ui/upgrade/UpgradeWindow.h"
#include "game/ui/upgrade/UpgradeWindowPage.h"
#include "game/ui/UiText.h"
#include "game/save/SaveSignals.h"
#include "game/common/WindowSignals.h"
#include "engine/signals/SignalBus.h"
#include "engine/ui/UiImage.h"

namespace game::test {
namespace {

using ECarUpgrades = AnalyticsManager::ECarUpgrades;

// Adds shortcuts for opening the shop and its tabs, and counts how often the window's close action
// ran. The window and page pointers belong to the current boot and are set again by each OpenShop.
class UpgradeWindowTest : public ShopWindowFixture {
protected:
    UpgradeWindow* OpenShop() {
        window = Open<UpgradeWindow>(EWindowType::UpgradeWindow, std::make_shared<UpgradeWindowData>([this] { ++closed; }));
        // The shop is expected to start on the upgrade page. With any other page, or no window,
        // this is null.
        page = window ? dynamic_cast<UpgradeWindowPage*>(window->CurrentPage()) : nullptr;
        return window;
    }
    BaseSkinsWindowPage* OpenTab(EUpgradeWindowPageType type) {
        window->ProcessClickPageButton(type);
        // Drops the cues gathered so far, so a test sees just the rumbles that follow the tab
        // switch.
        rumble.cues.clear();
        return dynamic_cast<BaseSkinsWindowPage*>(window->CurrentPage());
    }
    // A row shows that it can be bought by leaving its button interactable, so that flag is the
    // whole answer.
    bool Affordable(const UpgradeWindowPageData& row) const { return row.Button->interactable; }

    UpgradeWindow* window = nullptr;
    UpgradeWindowPage* page = nullptr;
    int closed = 0;
};

// Boots once per island, with all upgrades at tier 0. The power upgrade that costs 60 on the first
// island, for example, costs 60 * 4 = 240 on the fourth.
TEST_F(UpgradeWindowTest, PricesAreTheTablePriceTimesTheIslandNumber) {
    for (int island = 0; island < 4; ++island) {
        SCOPED_TRACE(island);
        Boot(ProgressionJson(island, 3, std::vector<IslandSave>(4)), UserJson(100000, 0));
        ASSERT_TRUE(OpenShop());
        ASSERT_NE(page, nullptr);
        const CarTierData& t = gameConfig->CarTiers();
        // The row sells the next tier, so at tier 0 the price comes from entry 1. The factor is
        // the island index plus one.
        EXPECT_EQ(page->PriceOf(ECarUpgrades::Power), t.PowerData()[1].Price * (island + 1));
        EXPECT_EQ(page->PriceOf(ECarUpgrades::Speed), t.SpeedData()[1].Price * (island + 1));
        EXPECT_EQ(page->PriceOf(ECarUpgrades::Capacity), t.CapacityData()[1].Price * (island + 1));
        EXPECT_EQ(page->PriceOf(ECarUpgrades::Money), t.CoinsPerUnitData()[1].Price * (island + 1));
        // The label must agree with the computed price, or the player would be charged something
        // other than what is shown.
        EXPECT_EQ(page->powerUpgrade.PriceLabel->text, std::to_string(t.PowerData()[1].Price * (island + 1)));
        // The money row shows what an item pays here: the tier's value plus the island index.
        EXPECT_EQ(page->moneyUpgrade.ValueLabel->text,
                  FormatComposite(page->moneyUpgrade.ValueFormat, FormatNumber(t.CoinsPerUnitData()[0].VisualVal + island)));
        // Assigning a new boot over the old one would construct the second game while the first is
        // still alive, so the first is ended here.
        boot.reset();
    }
}

// Follows one purchase through all it touches: the balance, the tier, both saves, the rumble, the
// analytics event and the other rows.
TEST_F(UpgradeWindowTest, BuyingWithExactlyTheBalanceLeavesNothingAndTheOtherRowsFollowTheCoins) {
    const int price = 60; // power tier 1 on the first island
    Boot(ProgressionJson(0, 0, {IslandSave{}}), UserJson(price, 0));
    ASSERT_TRUE(OpenShop());
    // Pins the assumed price, so a changed table fails here rather than in the balance checks
    // below.
    ASSERT_EQ(page->PriceOf(ECarUpgrades::Power), price);
    // 60 coins against a price of 60: having exactly enough counts as affordable.
    EXPECT_TRUE(Affordable(page->powerUpgrade));
    EXPECT_TRUE(Affordable(page->speedUpgrade)); // 40
    ASSERT_NE(page->tutorialFinger, nullptr);
    EXPECT_TRUE(page->tutorialFinger->ActiveSelf()); // the first upgrade is pointed at

    page->powerUpgrade.Button->Click();
    EXPECT_EQ(Coins(), 0);
    // The purchase raises the tier by one, from 0 to 1.
    EXPECT_EQ(progression_->LevelsProgressionData()[0].CarData().PowerTier, 1);
    EXPECT_NE(SavedProgression().find(R"("PT":1)"), std::string::npos) << "written at once";
    EXPECT_NE(SavedUser().find(R"("A":0)"), std::string::npos);
    EXPECT_EQ(rumble.cues, std::vector<std::string>{"medium"});
    // The id is made of the island index and the upgrade's name.
    EXPECT_EQ(AnalyticsIds().back(), "island_0_upgrade_Power");
    // The speed row was not clicked itself. It still costs 40 and now faces a balance of 0.
    EXPECT_FALSE(Affordable(page->speedUpgrade)) << "refreshed through the currency signal";
    EXPECT_FALSE(Affordable(page->moneyUpgrade));
    // The row has moved on to tier 2, which costs 140 on the first island.
    EXPECT_EQ(page->powerUpgrade.PriceLabel->text, "140");

    // Coins arriving while the page is open switch the rows back on.
    user_->AddCurrency(ECurrencyType::Coin, 50, false);
    // 50 coins cover the 40 for speed but not the 140 that power now costs.
    EXPECT_TRUE(Affordable(page->speedUpgrade));
    EXPECT_TRUE(Affordable(page->capacityUpgrade));
    EXPECT_FALSE(Affordable(page->powerUpgrade));

    // A click that still arrives on an unaffordable row only vibrates.
    rumble.cues.clear();
    // The button is switched off, so the handler is called directly to show that it checks the
    // balance for itself.
    page->ProcessClickPower();
    EXPECT_EQ(rumble.cues, std::vector<std::string>{"selection"});
    EXPECT_EQ(Coins(), 50);
}

TEST_F(UpgradeWindowTest, ARowAtItsLastTierIsFullShowsMaxAndOnlyVibrates) {
    IslandSave island;
    // Tiers count from 0, so 6 is the last of the seven.
    island.speed = 6; // the speed table has seven tiers
    Boot(ProgressionJson(0, 0, {island}), UserJson(100000, 0));
    ASSERT_TRUE(OpenShop());
    const UpgradeWindowPageData& row = page->speedUpgrade;
    EXPECT_TRUE(page->IsMax(ECarUpgrades::Speed));
    // The slider shows the reached tier plus one over the number of tiers, here (6 + 1) / 7 = 1.
    EXPECT_FLOAT_EQ(row.Slider->Value(), 1.0f);
    EXPECT_TRUE(row.MaxLabel->GetNode().ActiveSelf());
    EXPECT_FALSE(row.ValueIcon->ActiveSelf());
    // There is no next tier, so there is no price to show.
    EXPECT_EQ(row.PriceLabel->text, "");
    EXPECT_FALSE(row.Button->interactable);
    // With 100000 coins at hand the refusal can come only from the full row, not from the price.
    page->ProcessClickSpeed();
    EXPECT_EQ(rumble.cues, std::vector<std::string>{"selection"});
    EXPECT_EQ(Coins(), 100000);
    // Power is at tier 0 of a table that also has seven tiers, so one seventh is filled.
    EXPECT_NEAR(page->powerUpgrade.Slider->Value(), 1.0f / 7.0f, 1e-6);
}

TEST_F(UpgradeWindowTest, TabsSwitchPagesAndClosingRunsOnCloseAndReportsIt) {
    Boot(ProgressionJson(0, 0, {IslandSave{}}), UserJson(500, 0));
    ASSERT_TRUE(OpenShop());
    EXPECT_EQ(window->CurrentPage()->Type(), EUpgradeWindowPageType::Upgrade);
    EXPECT_TRUE(window->CurrentPage()->GetNode().ActiveSelf());
    // Kept to look at the page again after the switch: it is hidden, not destroyed.
    BaseUpgradeWindowPage* upgrades = window->CurrentPage();

    window->pages[2].Button->Click();
    EXPECT_EQ(window->CurrentPage()->Type(), EUpgradeWindowPageType::Player);
    EXPECT_FALSE(upgrades->GetNode().ActiveSelf());
    window->pages[2].Button->Click(); // the open tab: nothing
    // Two clicks but one cue, so the second click did not switch or vibrate again.
    EXPECT_EQ(rumble.cues, std::vector<std::string>{"selection"});
    // The open tab is marked by the colour of its button image, and the first tab must have gone
    // back to the inactive one.
    EXPECT_EQ(window->pages[2].Button->GetNode().GetComponent<engine::UiImage>()->color, window->activeBtnSprite.color);
    EXPECT_EQ(window->pages[0].Button->GetNode().GetComponent<engine::UiImage>()->color, window->inactiveBtnSprite.color);

    int closedSignals = 0;
    // The bus takes an object and a member function, so the count sits behind a small local type.
    struct Counter {
        int* n;
        void On() { ++*n; }
    } counter{&closedSignals};
    boot->GetContainer().Resolve<engine::SignalBus>().Subscribe<UpgradesClosedWindowSignal>(&counter, &Counter::On);
    window->closeBtn->Click();
    // Checked before another frame runs: the close action and the signal both happen within the
    // click, not at the end of the closing animation.
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(closedSignals, 1);
    // The window still counts as shown until its closing animation is over, so frames have to pass
    // first.
    Frames(30);
    EXPECT_FALSE(ui->IsShow(EWindowType::UpgradeWindow));
    // The counter lives on this function's stack while the bus lives until the fixture is torn
    // down, so the subscription must end here.
    boot->GetContainer().Resolve<engine::SignalBus>().TryUnsubscribe<UpgradesClosedWindowSignal>(&counter, &Counter::On);
}

// Buys a skin with the last coin and checks that the bought button and its neighbours update
// without reopening the page.
TEST_F(UpgradeWindowTest, ASkinBoughtWithTheWholeBalanceTurnsTheOtherButtonsUnaffordable) {
    Boot(ProgressionJson(0, 0, {IslandSave{}}), UserJson(150, 0)); // "Sunny" costs 150 on island 0
    ASSERT_TRUE(OpenShop());
    BaseSkinsWindowPage* paint = OpenTab(EUpgradeWindowPageType::Car);
    ASSERT_NE(paint, nullptr);
    SkinButtonWidget* sunny = paint->FindWidget("Sunny");
    ASSERT_NE(sunny, nullptr);
    // The page must offer the island's complete list, with one button per skin.
    ASSERT_EQ(paint->Widgets().size(), skinConfig->GetCarSkinsPerLevel(0)->size());
    // The balance of 150 equals the price, which is enough.
    EXPECT_FALSE(sunny->NoMoney());
    EXPECT_TRUE(sunny->priceAvailable->ActiveSelf());

    sunny->actionButton->Click();
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(progression_->GetActiveCarSkinName(0), "Sunny");
    EXPECT_NE(SavedProgression().find(R"("CurrentCarSkin":"Sunny")"), std::string::npos);
    EXPECT_EQ(rumble.cues, std::vector<std::string>{"medium"});
    EXPECT_FALSE(sunny->priceAvailable->ActiveSelf()) << "owned: no price";
    EXPECT_FALSE(sunny->priceUnavailable->ActiveSelf());
    EXPECT_TRUE(sunny->wornMark->ActiveSelf());
    SkinButtonWidget* tomato = paint->FindWidget("Tomato");
    // Tomato was not touched. Its button changed because the purchase emptied the balance.
    EXPECT_TRUE(tomato->NoMoney());
    EXPECT_TRUE(tomato->priceUnavailable->ActiveSelf());
    EXPECT_FALSE(tomato->actionButton->interactable);
    // Amethyst is priced in gems, and there are none.
    EXPECT_TRUE(paint->FindWidget("Amethyst")->NoMoney());

    // An owned skin is put on again with a selection cue.
    rumble.cues.clear();
    // Taking the skin off gives the first of the two cues expected below, and putting it on again
    // gives the second.
    paint->ResetSkin();
    // The balance is 0 by now, so this click can succeed only because an owned skin costs nothing
    // to wear.
    sunny->actionButton->Click();
    EXPECT_EQ(progression_->GetActiveCarSkinName(0), "Sunny");
    EXPECT_EQ(rumble.cues, (std::vector<std::string>{"selection", "selection"}));
}

// The player stands on the second island, which owns nothing, while the first has Sunny owned and
// worn.
TEST_F(UpgradeWindowTest, CarSkinsBelongToTheirIslandAndTheResetWithNoSkinStillSaves) {
    IslandSave first;
    first.carSkins = {"Sunny"};
    first.carSkin = "Sunny";
    Boot(ProgressionJson(1, 1, {first, IslandSave{}}), UserJson(0, 0));
    ASSERT_TRUE(OpenShop());
    BaseSkinsWindowPage* paint = OpenTab(EUpgradeWindowPageType::Car);
    EXPECT_EQ(paint->FindWidget("Sunny"), nullptr) << "the second island sells its own paint";
    ASSERT_NE(paint->FindWidget("Moss"), nullptr);
    EXPECT_TRUE(paint->FindWidget("Moss")->NoMoney());

    std::vector<std::string> applied;
    // Records the name carried by each update signal. It subscribes after the page is open, so
    // just the reset is captured.
    struct Probe {
        std::vector<std::string>* out;
        void On(const CarSkinUpdateSignal& s) { out->push_back(s.Data.Name()); }
    } probe{&applied};
    auto& bus = boot->GetContainer().Resolve<engine::SignalBus>();
    bus.Subscribe<CarSkinUpdateSignal>(&probe, &Probe::On);
    // With the file gone, any text found in it afterwards must have been written by the reset.
    std::filesystem::remove(dataDir / "Saves" / "ProgressionSaveModel.dgs");
    paint->resetButton->Click();
    bus.TryUnsubscribe<CarSkinUpdateSignal>(&probe, &Probe::On);
    EXPECT_EQ(progression_->GetActiveCarSkinName(1), "");
    // One signal with an empty name, sent although no skin was worn.
    EXPECT_EQ(applied, std::vector<std::string>{""});
    EXPECT_FALSE(SavedProgression().empty()) << "the reset writes the save even when nothing changed";
    // The reset applies to the current island and leaves the first island's paint alone.
    EXPECT_EQ(progression_->GetActiveCarSkinName(0), "Sunny");
    EXPECT_EQ(rumble.cues, std::vector<std::string>{"selection"});
}

// A price of 0 still goes through a purchase: the outfit has to be obtained before it is owned,
// and it gives the same "medium" cue as a paid one.
TEST_F(UpgradeWindowTest, AFreeOutfitIsObtainedWornAndSaved) {
    Boot(ProgressionJson(0, 0, {IslandSave{}}), UserJson(0, 0));
    ASSERT_TRUE(OpenShop());
    BaseSkinsWindowPage* outfits = OpenTab(EUpgradeWindowPageType::Player);
    ASSERT_NE(outfits, nullptr);
    ASSERT_EQ(outfits->Widgets().size(), skinConfig->PlayerSkinsData().size());
    SkinButtonWidget* miner = outfits->FindWidget("Miner"); // price 0
    ASSERT_NE(miner, nullptr);
    ASSERT_EQ(miner->RequiredMoney(), 0);
    // With no coins at all the button works, because a balance of 0 covers a price of 0.
    EXPECT_TRUE(miner->actionButton->interactable);
    // Not yet owned, it says it is free rather than showing a price of 0.
    ASSERT_NE(miner->freeLabel, nullptr);
    EXPECT_TRUE(miner->freeLabel->ActiveSelf());
    EXPECT_FALSE(miner->priceAvailable->ActiveSelf());
    EXPECT_FALSE(miner->priceUnavailable->ActiveSelf());
    EXPECT_FALSE(miner->ownedLabel->ActiveSelf());
    // A priced skin keeps its price and has no free label.
    EXPECT_FALSE(outfits->FindWidget("Cowboy")->freeLabel->ActiveSelf());
    rumble.cues.clear();

    miner->actionButton->Click();
    EXPECT_EQ(user_->GetActiveSkinName(), "Miner");
    // Wearing the outfit also added it to the owned list, exactly once.
    ASSERT_EQ(user_->GetUnlockedSkins().size(), 1u);
    EXPECT_NE(SavedUser().find(R"("ASN":"Miner")"), std::string::npos);
    EXPECT_EQ(rumble.cues, std::vector<std::string>{"medium"});
    EXPECT_TRUE(miner->wornMark->ActiveSelf());
    EXPECT_TRUE(miner->ownedLabel->ActiveSelf()) << "once obtained it is owned, no longer free";
    EXPECT_FALSE(miner->freeLabel->ActiveSelf());
    EXPECT_EQ(Coins(), 0);
    // Outfits are shared: the cowboy is still for sale, shown unaffordable.
    EXPECT_TRUE(outfits->FindWidget("Cowboy")->NoMoney());
    // Each outfit's button draws that outfit.
    for (SkinButtonWidget* button : outfits->Widgets()) {
        SCOPED_TRACE(button->Name());
        ASSERT_NE(button->modelLooks, nullptr);
        int shown = 0;
        for (engine::Node* look : button->modelLooks->Children()) {
            // Adds 1 for each active look.
            shown += look->ActiveSelf();
            EXPECT_EQ(look->ActiveSelf(), look->Name() == button->Name());
        }
        // The comparison in the loop would also pass if no look carried the button's name and all
        // were hidden. The count rules that out.
        EXPECT_EQ(shown, 1);
        EXPECT_FALSE(button->plainLook->ActiveSelf());
    }
}


// Either page, either currency: a button follows the balance of its own
// currency while the page is open, one coin short staying unaffordable.
TEST_F(UpgradeWindowTest, SkinButtonsFollowTheirCurrencyWhileThePageIsOpen) {
    struct Case {
        EUpgradeWindowPageType tab;
        const char* skin;
        ECurrencyType currency;
        // It must stay unaffordable throughout, which shows that one currency does not pay for the
        // other.
        const char* other; // a skin of the same page priced in the other currency
    };
    for (const Case& c : {Case{EUpgradeWindowPageType::Car, "Tomato", ECurrencyType::Coin, "Amethyst"},
                          Case{EUpgradeWindowPageType::Car, "Amethyst", ECurrencyType::Gem, "Tomato"},
                          Case{EUpgradeWindowPageType::Player, "Cowboy", ECurrencyType::Coin, "Ninja"},
                          Case{EUpgradeWindowPageType::Player, "Ninja", ECurrencyType::Gem, "Cowboy"}}) {
        SCOPED_TRACE(c.skin);
        Boot(ProgressionJson(0, 0, {IslandSave{}}), UserJson(0, 0));
        ASSERT_TRUE(OpenShop());
        BaseSkinsWindowPage* skins = OpenTab(c.tab);
        ASSERT_NE(skins, nullptr);
        SkinButtonWidget* button = skins->FindWidget(c.skin);
        ASSERT_NE(button, nullptr);
        // Read from the button instead of being fixed here, so the test keeps working when the
        // price table changes.
        const int price = button->RequiredMoney();
        // With a price of 1 the step to one short would add nothing and prove nothing.
        ASSERT_GT(price, 1);
        EXPECT_EQ(button->priceUnavailableText->text, std::to_string(price));
        EXPECT_TRUE(button->priceUnavailable->ActiveSelf());
        EXPECT_FALSE(button->actionButton->interactable);

        // For a price of 200 this adds 199, which is not enough, and the next call adds the last
        // 1.
        user_->AddCurrency(c.currency, price - 1, false);
        EXPECT_TRUE(button->NoMoney()) << "one short";
        user_->AddCurrency(c.currency, 1, false);
        EXPECT_FALSE(button->NoMoney());
        EXPECT_TRUE(button->priceAvailable->ActiveSelf());
        EXPECT_FALSE(button->priceUnavailable->ActiveSelf());
        EXPECT_EQ(button->priceAvailableText->text, std::to_string(price));
        EXPECT_TRUE(button->actionButton->interactable);
        EXPECT_TRUE(skins->FindWidget(c.other)->NoMoney()) << "the other currency is still empty";

        // Bought with exactly the balance: nothing left, the button owned and worn.
        button->actionButton->Click();
        EXPECT_EQ(user_->GetCurrencyAmount(c.currency), 0);
        // The balance is 0 again, yet the button stays usable because the skin is now owned.
        EXPECT_TRUE(button->actionButton->interactable);
        EXPECT_FALSE(button->priceAvailable->ActiveSelf());
        EXPECT_TRUE(button->wornMark->ActiveSelf());
        // Adding currency gave no rumble, so the purchase is the only cue since the tab was
        // opened.
        EXPECT_EQ(rumble.cues, std::vector<std::string>{"medium"});
        boot.reset();
    }
}

// The reset on either page, with a skin on and with none: the skin comes off,
// the update signal carries the empty skin and the save is written anyway.
TEST_F(UpgradeWindowTest, TheResetButtonsTakeTheSkinOffAndSaveWithOrWithoutOne) {
    struct Case {
        EUpgradeWindowPageType tab;
        std::string worn;
    };
    for (const Case& c : {Case{EUpgradeWindowPageType::Car, "Sunny"}, Case{EUpgradeWindowPageType::Car, ""},
                          Case{EUpgradeWindowPageType::Player, "Cowboy"}, Case{EUpgradeWindowPageType::Player, ""}}) {
        const bool car = c.tab == EUpgradeWindowPageType::Car;
        SCOPED_TRACE(std::string(car ? "car " : "player ") + c.worn);
        IslandSave island;
        // Paint is stored per island in the progression save and outfits in the user save, so the
        // worn skin goes into one file or the other.
        if (car && !c.worn.empty()) {
            island.carSkins = {c.worn};
            island.carSkin = c.worn;
        }
        Boot(ProgressionJson(0, 0, {island}),
             car || c.worn.empty() ? UserJson(0, 0) : UserJson(0, 0, {c.worn}, c.worn));
        ASSERT_TRUE(OpenShop());
        BaseSkinsWindowPage* skins = OpenTab(c.tab);
        ASSERT_NE(skins, nullptr);
        if (!c.worn.empty()) {
            EXPECT_TRUE(skins->FindWidget(c.worn)->wornMark->ActiveSelf());
        }

        // Both handlers below write into this one list, so a single entry later means that one
        // signal was sent in total, whichever page it came from.
        std::vector<std::string> applied;
        struct Probe {
            std::vector<std::string>* out;
            void Car(const CarSkinUpdateSignal& s) { out->push_back(s.Data.Name()); }
            void Player(const PlayerSkinUpdateSignal& s) { out->push_back(s.Data.Name()); }
        } probe{&applied};
        auto& bus = boot->GetContainer().Resolve<engine::SignalBus>();
        bus.Subscribe<CarSkinUpdateSignal>(&probe, &Probe::Car);
        bus.Subscribe<PlayerSkinUpdateSignal>(&probe, &Probe::Player);
        const char* file = car ? "ProgressionSaveModel.dgs" : "UserSaveModel.dgs";
        // Removes just the save that belongs to this page, the one the reset has to write again.
        std::filesystem::remove(dataDir / "Saves" / file);
        skins->resetButton->Click();
        bus.TryUnsubscribe<CarSkinUpdateSignal>(&probe, &Probe::Car);
        bus.TryUnsubscribe<PlayerSkinUpdateSignal>(&probe, &Probe::Player);

        // The name is asked from the model that owns this kind of skin.
        EXPECT_EQ(car ? progression_->GetActiveCarSkinName(0) : user_->GetActiveSkinName(), "");
        EXPECT_EQ(applied, std::vector<std::string>{""});
        EXPECT_FALSE(Read(file).empty()) << "written at once";
        EXPECT_EQ(rumble.cues, std::vector<std::string>{"selection"});
        if (!c.worn.empty()) {
            SkinButtonWidget* was = skins->FindWidget(c.worn);
            EXPECT_FALSE(was->wornMark->ActiveSelf());
            // There are no coins in this case, so a usable button means that the reset took the
            // skin off without giving up its ownership.
            EXPECT_TRUE(was->actionButton->interactable) << "still owned: put on again for free";
            EXPECT_FALSE(was->priceAvailable->ActiveSelf());
        }
        boot.reset();
    }
}

// A window opened without a close action still closes: the empty action is skipped.
TEST_F(UpgradeWindowTest, ShopsOpenedWithoutACloseActionStillClose) {
    Boot(ProgressionJson(0, 0, {IslandSave{}}), UserJson(0, 0));
    // No close action is given, unlike in OpenShop, which passes one that counts.
    auto* shop = Open<UpgradeWindow>(EWindowType::UpgradeWindow, std::make_shared<UpgradeWindowData>(nullptr));
    ASSERT_NE(shop, nullptr);
    shop->closeBtn->Click();
    Frames(30);
    EXPECT_FALSE(ui->IsShow(EWindowType::UpgradeWindow));
    // The office opens only after the shop has finished closing, so the two checks do not disturb
    // each other.
    auto* office = Open<HireWindow>(EWindowType::HireWindow, std::make_shared<HireWindowData>(nullptr));
    ASSERT_NE(office, nullptr);
    office->closeBtn->Click();
    Frames(30);
    EXPECT_FALSE(ui->IsShow(EWindowType::HireWindow));
    // One cue for each close button. Opening the windows added none.
    EXPECT_EQ(rumble.cues, (std::vector<std::string>{"selection", "selection"}));
}

} // namespace
} // namespace game::test
