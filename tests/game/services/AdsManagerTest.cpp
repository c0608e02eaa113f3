/*
 * Runs the ad calls against PublisherSdkAds, which records each request and lets a test raise the
 * SDK's events by hand. A show call with a callback subscribes to those events and waits on the
 * world's task scheduler, so a raised event reaches the counters only once frames have run.
 * HandlerCount tells whether a finished call has taken its subscriptions back. The SDK state is
 * static and shared between tests, hence the reset on both sides of each one.
 */
#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "engine/tasks/TaskScheduler.h"
#include "game/services/AdsManager.h"

namespace game {
namespace {

class AdsManagerTest : public ::testing::Test {
protected:
    void SetUp() override { PublisherSdkAds::Reset(); }
    void TearDown() override { PublisherSdkAds::Reset(); }
    // Steps of 1/60 s: Frames(3) is 50 ms and Frames(7) about 117 ms, which is enough to contain
    // one 100 ms check wherever the wait stands.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(1.0f / 60.0f);
    }

    engine::World world;
    // Taken from world, so world has to be declared above it.
    engine::TaskScheduler& tasks = engine::TaskScheduler::Of(world);
    int successes = 0, failures = 0;
    AdsManager::Callback onSuccess = [this] { ++successes; };
    AdsManager::Callback onFailed = [this] { ++failures; };
};

TEST_F(AdsManagerTest, NotReadyFailsAtOnceAndShowsNothing) {
    AdsManager::ShowRewardedAsync(tasks, AdRewardType::coins_1, onSuccess, onFailed);
    EXPECT_EQ(failures, 1); // inside the show call, before any frame
    EXPECT_TRUE(PublisherSdkAds::Requests().empty());
    AdsManager::ShowInterstitialAsync(tasks, InterstitialTypes::game, onSuccess, onFailed);
    EXPECT_EQ(failures, 2);
    EXPECT_EQ(successes, 0);
    // A refused call must not leave a subscription behind, or a later ad's event would reach it.
    EXPECT_EQ(PublisherSdkAds::HandlerCount(), 0);
}

TEST_F(AdsManagerTest, DisplayFailureCallsBackWithinOneCheck) {
    // With a failure callback given, readiness is asked first; without this line the call would
    // fail before making a request.
    PublisherSdkAds::SetInterstitialReady(true);
    AdsManager::ShowInterstitialAsync(tasks, InterstitialTypes::menu, onSuccess, onFailed);
    ASSERT_EQ(PublisherSdkAds::Requests().size(), 1u);
    EXPECT_EQ(PublisherSdkAds::Requests()[0].placement, "menu");
    Frames(3);
    PublisherSdkAds::RaiseInterstitialFailed("menu", "no fill");
    EXPECT_EQ(failures, 0); // noticed at the next check, not inside the SDK's event
    Frames(7);              // 100 ms of real time at 60 fps
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(PublisherSdkAds::HandlerCount(), 0);
}

TEST_F(AdsManagerTest, OnlyTheRewardOfTheSamePlacementIsASuccess) {
    PublisherSdkAds::SetRewardedReady(true);
    AdsManager::ShowRewardedAsync(tasks, AdRewardType::coins_2, onSuccess, onFailed);
    PublisherSdkAds::RaiseRewardGranted("coins_1", "coins", 50); // someone else's ad
    PublisherSdkAds::RaiseInterstitialDisplayed("coins_2");      // not a reward
    // Half a second holds several checks, so a wrongly accepted event would have been counted by
    // now.
    Frames(30);
    EXPECT_EQ(successes + failures, 0);
    PublisherSdkAds::RaiseRewardGranted("coins_2", "coins", 50);
    Frames(7);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(failures, 0);
}

TEST_F(AdsManagerTest, SuccessOnlyCallWaitsOnThroughAFailure) {
    PublisherSdkAds::SetInterstitialReady(false); // not asked: no failure callback given
    AdsManager::ShowInterstitialAsync(tasks, InterstitialTypes::game, onSuccess);
    ASSERT_EQ(PublisherSdkAds::Requests().size(), 1u);
    PublisherSdkAds::RaiseInterstitialFailed("game", "closed");
    Frames(60);
    EXPECT_EQ(successes + failures, 0);
    // The one handler still subscribed is the waiting call itself.
    EXPECT_EQ(PublisherSdkAds::HandlerCount(), 1);
    PublisherSdkAds::RaiseInterstitialDisplayed("game");
    Frames(7);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(PublisherSdkAds::HandlerCount(), 0);
}

TEST_F(AdsManagerTest, WithoutCallbacksTheAdIsRequestedAndTheCallEnds) {
    AdsManager::ShowRewardedAsync(tasks, AdRewardType::multiply);
    ASSERT_EQ(PublisherSdkAds::Requests().size(), 1u);
    EXPECT_EQ(PublisherSdkAds::Requests()[0].kind, "rewarded");
    EXPECT_EQ(PublisherSdkAds::Requests()[0].placement, "multiply");
    // With nobody to tell, no wait is scheduled and no event is subscribed to.
    EXPECT_EQ(tasks.PendingCount(), 0u);
    EXPECT_EQ(PublisherSdkAds::HandlerCount(), 0);
}

TEST_F(AdsManagerTest, ForwardedEventsNameTheirRewardType) {
    // Starts as a value that neither event below produces, so both checks prove that the handler
    // ran.
    AdRewardType seen = AdRewardType::revive;
    const auto id = AdsManager::SubscribeOnSuccessEventsRewarded(
        [&](const std::string&, const std::string&, int, const SdkAdInfo&, AdRewardType t) { seen = t; });
    PublisherSdkAds::RaiseRewardGranted("daily_claimx3", "gems", 3);
    EXPECT_EQ(seen, AdRewardType::daily_claimx3);
    // A placement that matches no reward type arrives as other.
    PublisherSdkAds::RaiseRewardGranted("ruby_pack", "gems", 3);
    EXPECT_EQ(seen, AdRewardType::other);
    AdsManager::UnsubscribeFromSuccessEventsRewarded(id);
    EXPECT_EQ(PublisherSdkAds::HandlerCount(), 0);
    AdsManager::ShowBanner();
    EXPECT_TRUE(PublisherSdkAds::IsBannerShown());
    AdsManager::HideBanner();
    EXPECT_FALSE(PublisherSdkAds::IsBannerShown());
}

} // namespace
} // namespace game
