/*
 * Checks what the two save decorators add around the plain documents: signals on the bus,
 * analytics events and limits taken from the configuration. A call goes through a decorator to its
 * document, which decides whether it is accepted; the tests then compare the recorded signals, the
 * analytics list and the file. Progress signals are expected for the current island only, so
 * several tests open island 1 without making it current and expect a save but no signal. Analytics
 * events are shared between tests and must be cleared around each one.
 */
#include <gtest/gtest.h>

#include "engine/signals/SignalBus.h"
#include "game/economy/LevelsConfig.h"
#include "game/save/SaveSignals.h"
#include "game/economy/SkinConfig.h"
#include "game/save/ProgressionSaveDecorator.h"
#include "game/save/ProgressionSaveModel.h"
#include "game/save/SaveDataModel.h"
#include "game/save/UserSaveDecorator.h"
#include "game/save/UserSaveModel.h"
#include "game/services/PublisherSdk.h"
#include "SaveTestSupport.h"

namespace game {
namespace {

// Keeps a copy of every record it receives, and where the record lived.
struct Recorder {
    std::vector<CurrencyChangedSignal> currency;
    std::vector<PlayerSkinUpdateSignal> playerSkin;
    std::vector<CarProgressionUpdatedSignal> car;
    std::vector<BotProgressionUpdatedSignal> bot;
    std::vector<LevelProgressionRewardEarnedSignal> reward;
    std::vector<CarSkinUpdateSignal> carSkin;
    // Filled by the currency and car handlers only. The addresses are compared and never read
    // through, since a record need not outlive its firing.
    std::vector<const void*> addresses;

    void OnCurrency(const CurrencyChangedSignal& s) { currency.push_back(s); addresses.push_back(&s); }
    void OnPlayerSkin(const PlayerSkinUpdateSignal& s) { playerSkin.push_back(s); }
    void OnCar(const CarProgressionUpdatedSignal& s) { car.push_back(s); addresses.push_back(&s); }
    void OnBot(const BotProgressionUpdatedSignal& s) { bot.push_back(s); }
    void OnReward(const LevelProgressionRewardEarnedSignal& s) { reward.push_back(s); }
    void OnCarSkin(const CarSkinUpdateSignal& s) { carSkin.push_back(s); }
};

// Reduces the recorded analytics events to their ids, in the order they were sent.
std::vector<std::string> AnalyticsIds() {
    std::vector<std::string> ids;
    for (auto& e : PublisherSdk::Events()) ids.push_back(e.id);
    return ids;
}

class DecoratorTest : public ::testing::Test {
protected:
    // The signals are declared before the subscriptions and before the decorators are built,
    // because firing one that the bus doesn't know has no effect. Both configurations are filled
    // before the decorators receive their addresses.
    void SetUp() override {
        PublisherSdk::ClearEvents();
        bus.Declare<CurrencyChangedSignal>();
        bus.Declare<PlayerSkinUpdateSignal>();
        bus.Declare<CarProgressionUpdatedSignal>();
        bus.Declare<BotProgressionUpdatedSignal>();
        bus.Declare<LevelProgressionRewardEarnedSignal>();
        bus.Declare<CarSkinUpdateSignal>();
        bus.Subscribe<CurrencyChangedSignal>(&rec, &Recorder::OnCurrency);
        bus.Subscribe<PlayerSkinUpdateSignal>(&rec, &Recorder::OnPlayerSkin);
        bus.Subscribe<CarProgressionUpdatedSignal>(&rec, &Recorder::OnCar);
        bus.Subscribe<BotProgressionUpdatedSignal>(&rec, &Recorder::OnBot);
        bus.Subscribe<LevelProgressionRewardEarnedSignal>(&rec, &Recorder::OnReward);
        bus.Subscribe<CarSkinUpdateSignal>(&rec, &Recorder::OnCarSkin);

        // Each skin used by the signal checks is listed here, because the signals carry the
        // configured data, such as Cowboy's price of 300, and not just a name. Pirate is left out
        // on purpose: it is only unlocked, which sends no signal.
        skins.playerSkinsData = {SkinData(ESkinFor::Player, ESkinType::Model, "Cowboy", 300, ECurrencyType::Coin, "", {})};
        skins.carSkinsPerLevels = {
            {0, {SkinData(ESkinFor::Car, ESkinType::Color, "Sunny", 150, ECurrencyType::Coin, "", {{"_BaseColor", 0xff30c2f2u}})}},
            {1, {SkinData(ESkinFor::Car, ESkinType::Color, "Moss", 400, ECurrencyType::Coin, "", {})}}};
        // Four configured islands make 3 the highest index that can be opened.
        for (const char* key : {"island-0", "island-1", "island-2", "island-3"}) {
            SceneLevelLoadData r;
            r.sceneName = key;
            levels.MutableSceneLevels().data.push_back(r);
        }
        levels.MutableSceneLevels().Prepare();

        store.RegisterSave(std::make_unique<UserSaveModel>()).RegisterSave(std::make_unique<ProgressionSaveModel>());
        user = std::make_unique<UserSaveDecorator>(store.Get<UserSaveModel>(), &bus, &skins);
        progression = std::make_unique<ProgressionSaveDecorator>(store.Get<ProgressionSaveModel>(), &levels, &bus, &skins);
    }
    void TearDown() override { PublisherSdk::ClearEvents(); }

    std::string ProgressionFile() const { return test::ReadText(tmp.Saves() / "ProgressionSaveModel.dgs"); }
    std::string UserFile() const { return test::ReadText(tmp.Saves() / "UserSaveModel.dgs"); }

    test::TempFolder tmp;
    SaveDataModel store{tmp.Path()};
    // The decorators hold pointers to the bus and the configurations, so they are declared after
    // them and destroyed first.
    engine::SignalBus bus;
    Recorder rec;
    SkinConfig skins;
    LevelsConfig levels;
    std::unique_ptr<UserSaveDecorator> user;
    std::unique_ptr<ProgressionSaveDecorator> progression;
};

TEST_F(DecoratorTest, CurrencySignalCarriesTheNewBalanceAndTheRequestedDelta) {
    user->AddCurrency(ECurrencyType::Coin, 30, false); // batch: fires, not written
    EXPECT_EQ(UserFile(), test::kUserFirstStart);
    // The balance is 30, so taking 50 stops at 0. The signal still carries the requested -50,
    // which means that Delta can't be used to work out the earlier balance.
    EXPECT_TRUE(user->AddCurrency(ECurrencyType::Coin, -50, true));
    // A zero amount is refused and fires nothing, which leaves two signals for the three calls.
    EXPECT_FALSE(user->AddCurrency(ECurrencyType::Coin, 0, true));
    ASSERT_EQ(rec.currency.size(), 2u);
    EXPECT_EQ(rec.currency[0].TotalAmount, 30);
    EXPECT_EQ(rec.currency[1].CurrencyType, ECurrencyType::Coin);
    EXPECT_EQ(rec.currency[1].TotalAmount, 0);
    EXPECT_EQ(rec.currency[1].Delta, -50);
    EXPECT_EQ(rec.addresses[0], rec.addresses[1]) << "one record reused for every firing";
    EXPECT_NE(UserFile().find(R"("Coin":{"CT":0,"A":0})"), std::string::npos);
}

TEST_F(DecoratorTest, PlayerSkinSignalsAndAnalytics) {
    // The skin is configured but not yet unlocked, so it can't be made active and no signal goes
    // out.
    EXPECT_FALSE(user->SetActiveSkin("Cowboy"));
    EXPECT_TRUE(rec.playerSkin.empty());
    EXPECT_TRUE(user->UnlockAndSetSkin(SkinUnlockData("Cowboy")));
    // Repeating the call sets the skin again and signals again, but the unlock is reported to
    // analytics only once.
    EXPECT_TRUE(user->UnlockAndSetSkin(SkinUnlockData("Cowboy")));
    user->AddUnlockedSkin(SkinUnlockData("Cowboy"));
    EXPECT_EQ(user->GetUnlockedSkins().size(), 1u);
    EXPECT_EQ(AnalyticsIds(), std::vector<std::string>{"player_skin_Cowboy"});
    ASSERT_EQ(rec.playerSkin.size(), 2u);
    EXPECT_EQ(rec.playerSkin[1].Data.Name(), "Cowboy");
    EXPECT_EQ(rec.playerSkin[1].Data.Price(), 300);

    // Taking the skin off sends a record with no name that still says what it applies to, so a
    // listener can tell a cleared player model from a cleared car colour.
    EXPECT_TRUE(user->SetActiveSkin(""));
    ASSERT_EQ(rec.playerSkin.size(), 3u);
    EXPECT_EQ(rec.playerSkin[2].Data.Name(), "");
    EXPECT_EQ(rec.playerSkin[2].Data.ForObjectType(), ESkinFor::Player);
    EXPECT_EQ(rec.playerSkin[2].Data.Type(), ESkinType::Model);

    user->AddUnlockedSkin(SkinUnlockData("Pirate")); // analytics, no signal
    EXPECT_EQ(AnalyticsIds().back(), "player_skin_Pirate");
    EXPECT_EQ(rec.playerSkin.size(), 3u);
}

TEST_F(DecoratorTest, IslandCountStopsAtTheLastConfiguredIsland) {
    for (int i = 0; i < 3; ++i) progression->IncrementMaxAvailableLevelIdx();
    EXPECT_EQ(progression->MaxAvailableLevelIdx(), 3);
    const std::string before = ProgressionFile();
    // Index 3 belongs to the last of the four islands, so this call adds no record and writes
    // nothing.
    progression->IncrementMaxAvailableLevelIdx();
    EXPECT_EQ(progression->MaxAvailableLevelIdx(), 3);
    EXPECT_EQ(progression->LevelsProgressionData().size(), 4u);
    EXPECT_EQ(ProgressionFile(), before);
}

TEST_F(DecoratorTest, CarRecordSignalsOnlyForARealChangeOnTheCurrentIsland) {
    // Opens island 1 but leaves island 0 current, which is what separates the two halves of the
    // test.
    progression->IncrementMaxAvailableLevelIdx();
    CarProgressionData upgraded = progression->LevelsProgressionData()[0].CarData();
    upgraded.SpeedTier = 2;
    EXPECT_TRUE(progression->UpdateLevelCarData(0, upgraded));
    ASSERT_EQ(rec.car.size(), 1u);
    EXPECT_EQ(rec.car[0].ProgressionData.SpeedTier, 2);

    std::string before = ProgressionFile();
    // An identical record is refused as no change, so there is neither a write nor a signal.
    EXPECT_FALSE(progression->UpdateLevelCarData(0, upgraded)); // same four tiers
    EXPECT_EQ(ProgressionFile(), before);

    // The same tiers count as a change here because island 1 still has its starting values.
    EXPECT_TRUE(progression->UpdateLevelCarData(1, upgraded)); // other island: saved but no signal
    EXPECT_NE(ProgressionFile(), before);
    EXPECT_EQ(rec.car.size(), 1u);
}

TEST_F(DecoratorTest, BotSignalCarriesTheStoredRecord) {
    EXPECT_TRUE(progression->UpdateLevelBotData(0, BotProgressionData("Gabe", 0)));
    // The first call added Gabe at tier 0 and this one raises the same record to 1. Each signal
    // must show the tier at its own moment, and the recorder's copies make that visible.
    EXPECT_TRUE(progression->UpdateLevelBotData(0, BotProgressionData("Gabe", 1)));
    std::string before = ProgressionFile();
    EXPECT_FALSE(progression->UpdateLevelBotData(0, BotProgressionData("Gabe", 1)));
    EXPECT_EQ(ProgressionFile(), before);
    ASSERT_EQ(rec.bot.size(), 2u);
    EXPECT_EQ(rec.bot[0].ProgressionData, BotProgressionData("Gabe", 0));
    EXPECT_EQ(rec.bot[1].ProgressionData, BotProgressionData("Gabe", 1));
    EXPECT_NE(before.find(R"("BotsProgressionData":[{"N":"Gabe","T":1}])"), std::string::npos);

    // Island 1 is open but not current, so Rex is accepted and the number of signals stays at 2.
    progression->IncrementMaxAvailableLevelIdx();
    EXPECT_TRUE(progression->UpdateLevelBotData(1, BotProgressionData("Rex", 0)));
    EXPECT_EQ(rec.bot.size(), 2u);
}

TEST_F(DecoratorTest, RewardSignalsOnce) {
    EXPECT_TRUE(progression->SetProgressionRewardEarned(0, ELevelProgressionReward::UnlockStatue));
    // A reward can be earned once; the second attempt returns false and doesn't signal again.
    EXPECT_FALSE(progression->SetProgressionRewardEarned(0, ELevelProgressionReward::UnlockStatue));
    ASSERT_EQ(rec.reward.size(), 1u);
    EXPECT_EQ(rec.reward[0].Reward, ELevelProgressionReward::UnlockStatue);
    progression->IncrementMaxAvailableLevelIdx();
    EXPECT_TRUE(progression->SetProgressionRewardEarned(1, ELevelProgressionReward::Coins));
    EXPECT_EQ(rec.reward.size(), 1u);
}

TEST_F(DecoratorTest, CarSkinAnalyticsComeFirstAndSignalsFollowTheCurrentIsland) {
    EXPECT_TRUE(progression->UnlockAndSetCarSkin(0, "Sunny"));
    EXPECT_EQ(AnalyticsIds(), std::vector<std::string>{"island_0_car_skin_Sunny"});
    ASSERT_EQ(rec.carSkin.size(), 1u);
    EXPECT_EQ(rec.carSkin[0].Data.Name(), "Sunny");
    // The configured colour comes along in the signal, so a listener can apply the skin without
    // looking it up.
    ASSERT_EQ(rec.carSkin[0].Data.Colors().size(), 1u);

    // Already unlocked: no analytics, still set, written, signalled.
    progression->SetCarSkin(0, "");
    std::string before = ProgressionFile();
    EXPECT_TRUE(progression->UnlockAndSetCarSkin(0, "Sunny"));
    EXPECT_EQ(AnalyticsIds().size(), 1u);
    // The file had no current skin after the line that cleared it, so setting Sunny again changes
    // the text even though the unlocked list stays the same.
    EXPECT_NE(ProgressionFile(), before);
    // Three signals so far: Sunny set, skin cleared, Sunny set again.
    EXPECT_EQ(rec.carSkin.size(), 3u);

    // Taking the skin off signals the empty car skin.
    EXPECT_TRUE(progression->SetCarSkin(0, ""));
    EXPECT_EQ(rec.carSkin.back().Data.Name(), "");
    EXPECT_EQ(rec.carSkin.back().Data.ForObjectType(), ESkinFor::Car);
    EXPECT_EQ(rec.carSkin.back().Data.Type(), ESkinType::Color);

    // Refused unlock (empty name) is still reported first, and fires nothing.
    size_t signals = rec.carSkin.size();
    EXPECT_FALSE(progression->UnlockCarSkin(0, ""));
    EXPECT_EQ(rec.carSkin.size(), signals);

    // Another island: analytics and save, no signal.
    progression->IncrementMaxAvailableLevelIdx();
    EXPECT_TRUE(progression->UnlockCarSkin(1, "Moss"));
    // The id contains the island index, so the same skin name on two islands gives two different
    // events.
    EXPECT_EQ(AnalyticsIds().back(), "island_1_car_skin_Moss");
    EXPECT_EQ(rec.carSkin.size(), signals);
    EXPECT_EQ(progression->GetUnlockedCarSkins(1), std::vector<std::string>{"Moss"});
}

TEST_F(DecoratorTest, UndeclaredSignalsAreDropped) {
    engine::SignalBus empty;
    // A second decorator over the same document, with a bus on which nothing is declared. Firing
    // must not throw or block the change, so the starting 20 gems become 25.
    UserSaveDecorator quiet(store.Get<UserSaveModel>(), &empty, &skins);
    EXPECT_TRUE(quiet.AddCurrency(ECurrencyType::Gem, 5, true));
    EXPECT_EQ(quiet.GetCurrencyAmount(ECurrencyType::Gem), 25);
}

} // namespace
} // namespace game
