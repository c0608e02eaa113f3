// The hire, map and money reward windows on the real templates and saves.
#include "ShopWindowFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/UiImage.h"
#include "game/level/windows/HireWindowData.h"
#include "game/level/windows/MapWindowData.h"
#include "game/level/windows/MoneyRewardWindowData.h"
#include "game/ui/hire/HireButtonWidget.h"
#include "game/ui/hire/HireWindow.h"
#include "game/ui/map/MapIslandWidget.h"
#include "game/ui/map/MapWindow.h"
#include "game/ui/reward/MoneyRewardWindow.h"

namespace game::test {
namespace {

class HireWindowTest : public ShopWindowFixture {
protected:
    HireWindow* OpenOffice() {
        // The callback counts closings in the fixture, so the window must not outlive the test
        // object.
        return Open<HireWindow>(EWindowType::HireWindow, std::make_shared<HireWindowData>([this] { ++closed; }));
    }
    // Returns a reference into the config, so an unknown name has to throw: there is nothing valid
    // to return.
    const BotTierData& Bot(const std::string& name) const {
        for (auto& b : gameConfig->BotsTierData())
            if (b.botName == name) return b;
        throw std::logic_error("no bot " + name);
    }
    // A missing state reads as not shown. Only the node's own active flag is looked at, not those
    // of its parents.
    static bool Shown(HireButtonWidgetState* state) { return state && state->GetNode().ActiveSelf(); }
    int closed = 0;
};

TEST_F(HireWindowTest, TheFirstHelperIsFreeOnTheFirstIslandAndHiringCreatesHimAtOnce) {
    // The user starts with no coins, so the hire below can succeed only because Gabe's price is
    // zero.
    Boot(ProgressionJson(0, 0, {IslandSave{}}), UserJson(0, 0));
    HireWindow* office = OpenOffice();
    ASSERT_NE(office, nullptr);
    const std::string first = gameConfig->BotsTierData().front().botName;
    // The rest of the test uses the name as a literal, so it stops here if the config's first bot
    // changes.
    ASSERT_EQ(first, "Gabe");
    HireButtonWidget* gabe = office->FindWidget("Gabe");
    ASSERT_NE(gabe, nullptr);
    EXPECT_EQ(office->FindWidget("Rex"), nullptr) << "Rex is offered once Gabe works here";
    EXPECT_EQ(gabe->RequiredMoney, 0);
    EXPECT_TRUE(Shown(gabe->_adsState));
    EXPECT_TRUE(gabe->_finger->ActiveSelf());
    EXPECT_TRUE(Shown(gabe->_buyState));
    // The finger marks the free hire alone; Dottie has a price, and with zero coins her card
    // reports that the money is lacking.
    EXPECT_FALSE(office->FindWidget("Dottie")->_finger->ActiveSelf());
    EXPECT_TRUE(office->FindWidget("Dottie")->NoMoney());

    gabe->_actionButton->Click();
    // No frame is stepped after the click: creating the bot, storing the tier and saving all
    // happen inside it.
    ASSERT_EQ(level.created.size(), 1u);
    EXPECT_EQ(level.created[0], BotProgressionData("Gabe", 0));
    ASSERT_NE(office->GetCurrentConfigByName("Gabe"), nullptr);
    EXPECT_EQ(office->GetCurrentConfigByName("Gabe")->Tier, 0);
    EXPECT_NE(SavedProgression().find(R"({"N":"Gabe","T":0})"), std::string::npos);
    EXPECT_EQ(AnalyticsIds().back(), "island_0_bot_Gabe");
    EXPECT_EQ(rumble.cues, std::vector<std::string>{"selection"});
    // Now hired: the card offers level 2, and Rex gets his card.
    EXPECT_TRUE(Shown(gabe->_upgradeState));
    EXPECT_FALSE(gabe->_finger->ActiveSelf());
    // Tiers count from 0 and the card prices the next one: with tier 0 held, that is
    // upgradeData[1].
    EXPECT_EQ(gabe->RequiredMoney, Bot("Gabe").upgradeData[1].Price);
    ASSERT_NE(office->FindWidget("Rex"), nullptr);
    EXPECT_EQ(office->Widgets().size(), gameConfig->BotsTierData().size());
    // The new card stands in the table's order in the list, above the master's.
    size_t previous = 0;
    // The comparison is strict and starts from 0, so each card must stand after the one before it
    // in the table, and even the first must have an index of at least 1.
    for (const BotTierData& bot : gameConfig->BotsTierData()) {
        const size_t at = office->FindWidget(bot.botName)->GetNode().SiblingIndex();
        EXPECT_GT(at, previous) << bot.botName;
        previous = at;
    }

    // The first level-up, paid with exactly the coins it costs.
    user_->AddCurrency(ECurrencyType::Coin, Bot("Gabe").upgradeData[1].Price, true);
    EXPECT_TRUE(gabe->_actionButton->interactable) << "cards follow the coins while open";
    gabe->_actionButton->Click();
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(office->GetCurrentConfigByName("Gabe")->Tier, 1);
    EXPECT_EQ(level.created.size(), 1u) << "a level-up creates no second bot";
    EXPECT_EQ(AnalyticsIds().back(), "island_0_upgrade_bot_Gabe");
    // The label names the level on offer, counted from 1. Tier 1 is held, tier 2 comes next, and
    // that reads "LVL 3".
    EXPECT_EQ(gabe->_purchaseState->_textDataFields[0]->text, "LVL 3");
    // The coins are spent, so the same click that raised the tier also has to disable the button
    // for the next one.
    EXPECT_FALSE(gabe->_actionButton->interactable);
}

// A record kept for a bot not hired (tier -1) reads as not hired everywhere:
// the card offers the hire (free for the first helper on the first island),
// Gabe's record opens no further cards, and hiring creates the bot (the level
// start made none for the record) and stores the first tier in its place.
TEST_F(HireWindowTest, ARecordOfABotNotHiredOffersTheHireAndHiringCreatesTheBot) {
    IslandSave island;
    // The record exists but holds the not-hired tier, so looking only for a record's presence
    // would take Gabe for hired.
    island.bots = {{"Gabe", BotProgressionData::kNotHired}};
    Boot(ProgressionJson(0, 0, {island}), UserJson(0, 0));
    HireWindow* office = OpenOffice();
    ASSERT_NE(office, nullptr);
    HireButtonWidget* gabe = office->FindWidget("Gabe");
    ASSERT_NE(gabe, nullptr);
    EXPECT_TRUE(Shown(gabe->_buyState));
    EXPECT_FALSE(Shown(gabe->_upgradeState));
    EXPECT_EQ(gabe->RequiredMoney, 0);
    EXPECT_TRUE(gabe->_finger->ActiveSelf());
    EXPECT_EQ(office->FindWidget("Rex"), nullptr) << "Rex is offered once Gabe works here";

    gabe->_actionButton->Click();
    ASSERT_EQ(level.created.size(), 1u);
    EXPECT_EQ(level.created[0], BotProgressionData("Gabe", 0));
    EXPECT_EQ(office->GetCurrentConfigByName("Gabe")->Tier, 0);
    // The match covers the whole array from bracket to bracket: the old record must be
    // overwritten, as a second entry for Gabe would break it.
    EXPECT_NE(SavedProgression().find(R"("BotsProgressionData":[{"N":"Gabe","T":0}])"), std::string::npos)
        << SavedProgression();
    EXPECT_EQ(AnalyticsIds().back(), "island_0_bot_Gabe");
    EXPECT_TRUE(Shown(gabe->_upgradeState));
    EXPECT_NE(office->FindWidget("Rex"), nullptr);
}

TEST_F(HireWindowTest, CardsFollowTheStoredTiersToTheMaximumAndNeverReadPastTheTable) {
    // Gabe one level short of the top; Dottie stored past the end of her table.
    IslandSave island;
    // The value the labels below are built on. It is checked against Gabe's table further down, so
    // a longer or shorter table stops the test there.
    const int n = 5;
    // Gabe's tier is 3, and the level on offer would be 3 + 2 = 5, which the card already shows as
    // the maximum. Dottie's 9 would give 11 by the same sum and has to be held at 5.
    island.bots = {{"Gabe", n - 2}, {"Dottie", 9}};
    // The current island is index 1, so the free first hire does not apply, and the coins are
    // plentiful, so disabled buttons cannot be blamed on money.
    Boot(ProgressionJson(1, 1, {IslandSave{}, island}), UserJson(100000, 0));
    HireWindow* office = OpenOffice();
    ASSERT_NE(office, nullptr);
    ASSERT_EQ(Bot("Gabe").upgradeData.size(), size_t(n));
    for (const char* name : {"Gabe", "Dottie"}) {
        SCOPED_TRACE(name);
        HireButtonWidget* card = office->FindWidget(name);
        ASSERT_NE(card, nullptr);
        EXPECT_TRUE(Shown(card->_maxState));
        EXPECT_FALSE(Shown(card->_purchaseState));
        EXPECT_EQ(card->_maxState->_textDataFields[0]->text, "LVL 5");
        EXPECT_FALSE(card->_actionButton->interactable);
    }
    // Off the first island nothing is free: Rex (offered, Gabe works here) costs his price.
    HireButtonWidget* rex = office->FindWidget("Rex");
    ASSERT_NE(rex, nullptr);
    EXPECT_EQ(rex->RequiredMoney, Bot("Rex").purchasePrice);
    // In the purchase state, text field 0 carries the level and field 1 the price.
    EXPECT_EQ(rex->_purchaseState->_textDataFields[1]->text, std::to_string(Bot("Rex").purchasePrice));
    EXPECT_FALSE(rex->_finger->ActiveSelf());
    // The master's card is the top card template.
    ASSERT_NE(office->FindWidget("Master"), nullptr);
    // The node's name tells which card template was used to build it.
    EXPECT_EQ(office->FindWidget("Master")->GetNode().Name(), "HireCardMaster");
    EXPECT_EQ(rex->GetNode().Name(), "HireCard");

    office->closeBtn->Click();
    // The close callback runs inside the click, before the hide animation, while the window itself
    // is gone only after the frames below.
    EXPECT_EQ(closed, 1);
    Frames(30);
    EXPECT_FALSE(ui->IsShow(EWindowType::HireWindow));
}

class MapWindowTest : public ShopWindowFixture {
protected:
    MapWindow* OpenMap(std::function<void(int32_t)> onRequest) {
        // The window reads the fixture's progression and reports the chosen island by its
        // zero-based index.
        return Open<MapWindow>(EWindowType::MapWindow, std::make_shared<MapWindowData>(progression_, std::move(onRequest)));
    }
    // A missing node reads as inactive, so one helper serves both optional and required nodes.
    static bool Active(engine::Node* n) { return n && n->ActiveSelf(); }
};

TEST_F(MapWindowTest, LocksStarsAndTheHintComeFromTheSave) {
    std::vector<IslandSave> islands(2);
    // Two of the first island's goals are met, which must light stars 0 and 1 and leave star 2
    // dark.
    islands[0].coins = islands[0].gems = true;
    // The first number is the current island and the second the highest one open: island 0 is
    // being played, 1 can be chosen, 2 and 3 are locked.
    Boot(ProgressionJson(0, 1, islands), UserJson(0, 0));
    std::vector<int32_t> requested;
    MapWindow* map = OpenMap([&](int32_t i) { requested.push_back(i); });
    ASSERT_NE(map, nullptr);
    // Indexes up to 3 are used below, so fewer cards must stop the test here.
    ASSERT_GE(map->islandWidgets.size(), 4u);
    EXPECT_TRUE(Active(map->tutorialFinger)) << "the second island is open and not played yet";
    // The hint's ring is drawn under the island cards, so it never covers a name.
    for (MapIslandWidget* card : map->islandWidgets) {
        // Sibling indexes order the drawing only among children of one parent, so the shared
        // parent is checked before the comparison.
        ASSERT_EQ(card->GetNode().Parent(), map->tutorialFinger->Parent());
        EXPECT_LT(map->tutorialFinger->SiblingIndex(), card->GetNode().SiblingIndex()) << card->GetNode().Name();
    }
    MapIslandWidget* here = map->islandWidgets[0];
    EXPECT_TRUE(Active(here->youTextObj));
    EXPECT_TRUE(Active(here->starsParent));
    EXPECT_EQ(here->starImages[0]->color, here->activeStarSprite.color);
    EXPECT_EQ(here->starImages[1]->color, here->activeStarSprite.color);
    EXPECT_EQ(here->starImages[2]->color, here->inactiveStarSprite.color);
    // The island being played cannot be chosen again, although it is open.
    EXPECT_FALSE(here->Button()->interactable);
    MapIslandWidget* open = map->islandWidgets[1];
    EXPECT_TRUE(Active(open->carImageObj));
    EXPECT_EQ(open->ribbonImage->color, open->goldRibbonSprite.color);
    EXPECT_TRUE(open->Button()->interactable);
    for (size_t i : {2u, 3u}) {
        EXPECT_FALSE(map->islandWidgets[i]->Button()->interactable);
        EXPECT_FALSE(Active(map->islandWidgets[i]->islandNumberObj));
        EXPECT_EQ(map->islandWidgets[i]->bodyImage->color, map->islandWidgets[i]->inactiveSprite.color);
    }

    // The current and the locked islands refuse; the open one is requested once and the map closes.
    here->Button()->Click();
    // A click on a button that is not interactable must not reach the callback, for the current
    // island and a locked one alike.
    map->islandWidgets[3]->Button()->Click();
    EXPECT_TRUE(requested.empty());
    open->Button()->Click();
    open->Button()->Click(); // during the hide animation
    EXPECT_EQ(requested, std::vector<int32_t>{1});
    // One cue for four clicks: neither the refused clicks nor the repeated one gives feedback.
    EXPECT_EQ(rumble.cues, std::vector<std::string>{"selection"});
    Frames(30);
    EXPECT_FALSE(ui->IsShow(EWindowType::MapWindow));
}

TEST_F(MapWindowTest, WithoutACallbackTheChoiceOnlyClosesTheMap) {
    std::vector<IslandSave> islands(4);
    // Progress on the second island marks it as played, which keeps the hint finger off this time.
    islands[1].layer = 5;
    // Island 2 is current and 3 is the highest open, so the last card can be chosen while "you"
    // stands on the third.
    Boot(ProgressionJson(2, 3, islands), UserJson(0, 0));
    MapWindow* map = OpenMap(nullptr);
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(Active(map->tutorialFinger));
    EXPECT_TRUE(map->islandWidgets[3]->Button()->interactable);
    EXPECT_TRUE(Active(map->islandWidgets[2]->youTextObj));
    // Island 2 has a default save with no goals met, so even its first star is dark.
    EXPECT_EQ(map->islandWidgets[2]->starImages[0]->color, map->islandWidgets[2]->inactiveStarSprite.color);
    // An empty std::function throws when called, so the window has to test the callback before
    // using it and still close.
    map->islandWidgets[0]->Button()->Click();
    Frames(30);
    EXPECT_FALSE(ui->IsShow(EWindowType::MapWindow));
}

// The map has four cards; a save that opened a fifth island (a longer game
// than this one) shows the first four as open and nothing more.
TEST_F(MapWindowTest, AFifthIslandHasNoCardAndTheFourShownStayOpen) {
    // The fixture boots from an ordinary save; the map is then given the hand-made one below
    // instead.
    Boot(ProgressionJson(0, 0, {IslandSave{}}), UserJson(0, 0));
    // Passed to the window as a raw pointer, so this local object must stay alive until the map
    // has closed.
    struct FiveIslands : IProgressionSaveData {
        LevelProgressionList levels = LevelProgressionList(5);
        int32_t TotalMinutesInGame() const override { return 0; }
        // Index 4 is the fifth island, one past the last card, so no card may claim to be the
        // current one.
        int32_t CurrentLevelIdx() const override { return 4; }
        int32_t MaxAvailableLevelIdx() const override { return 4; }
        const LevelProgressionList& LevelsProgressionData() const override { return levels; }
    } save;
    std::vector<int32_t> requested;
    ui->Show(EWindowType::MapWindow,
             std::make_shared<MapWindowData>(&save, [&](int32_t i) { requested.push_back(i); }));
    Frames(30);
    auto* map = dynamic_cast<MapWindow*>(ui->FindWindow(EWindowType::MapWindow));
    ASSERT_NE(map, nullptr);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // All four can be chosen, since the player stands on none of them.
        EXPECT_TRUE(map->islandWidgets[i]->Button()->interactable);
        EXPECT_TRUE(Active(map->islandWidgets[i]->carImageObj));
        EXPECT_FALSE(Active(map->islandWidgets[i]->youTextObj));
    }
    EXPECT_FALSE(Active(map->tutorialFinger));
    map->islandWidgets[3]->Button()->Click();
    EXPECT_EQ(requested, std::vector<int32_t>{3});
    Frames(30);
    EXPECT_FALSE(ui->IsShow(EWindowType::MapWindow));
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class MoneyRewardWindowTest : public ShopWindowFixture {};

TEST_F(MoneyRewardWindowTest, TheButtonsShowWhatEachClaimPaysAndPayOnce) {
    Boot(ProgressionJson(0, 0, {IslandSave{}}), UserJson(0, 0));
    MoneyRewardData reward;
    // The plain claim pays 10 times the level 3, which is 30, and the ads claim triples that to
    // 90.
    reward.payValue = 10;
    reward.multiplyByLevel = true;
    reward.adsMultiplier = 3;
    int normal = 0, multiplied = 0;
    auto* w = Open<MoneyRewardWindow>(EWindowType::MoneyRewardWindow,
                                      std::make_shared<MoneyRewardWindowData>("DEPTH 5", reward, 3, [&] { ++normal; },
                                                                              [&] { ++multiplied; }));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->titleText->text, "DEPTH 5");
    EXPECT_EQ(w->rewardText->text, "30");
    EXPECT_EQ(w->claimButtonAdsText->text, "90");
    EXPECT_EQ(w->multiplierText->text, "X3");
    EXPECT_EQ(w->claimButtonText->text, "COLLECT");
    for (engine::UiImage* coin : w->coinImages) EXPECT_EQ(coin->shape, engine::EUiShape::Coin);

    // The ads claim goes first, so a second payout would show up in the other counter, normal.
    w->claimAdsButton->Click();
    w->claimButton->Click(); // a second tap during the hide pays nothing
    EXPECT_EQ(multiplied, 1);
    EXPECT_EQ(normal, 0);
    // The ignored second tap gives no cue either.
    EXPECT_EQ(rumble.cues, std::vector<std::string>{"soft"});
    Frames(30);
    EXPECT_FALSE(ui->IsShow(EWindowType::MoneyRewardWindow));
}

TEST_F(MoneyRewardWindowTest, GemRewardsShowGemsAndEmptyClaimsOnlyClose) {
    Boot(ProgressionJson(0, 0, {IslandSave{}}), UserJson(0, 0));
    MoneyRewardData reward;
    reward.currencyType = ECurrencyType::Gem;
    // Scaling by level is left at its default, so the 4 passed as level has no effect: the claims
    // show 4 and 4 * 2 = 8, where scaling would give 16 and 32.
    reward.payValue = 4;
    reward.adsMultiplier = 2;
    auto* w = Open<MoneyRewardWindow>(EWindowType::MoneyRewardWindow,
                                      std::make_shared<MoneyRewardWindowData>("FIRST SALE", reward, 4, nullptr, nullptr));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->rewardText->text, "4"); // not scaled by the island
    EXPECT_EQ(w->claimButtonAdsText->text, "8");
    for (engine::UiImage* coin : w->coinImages) EXPECT_EQ(coin->shape, engine::EUiShape::Gem);
    // Both callbacks are null here, so the click must skip the payout and go straight to hiding.
    w->claimButton->Click();
    Frames(30);
    EXPECT_FALSE(ui->IsShow(EWindowType::MoneyRewardWindow));
}

} // namespace
} // namespace game::test
