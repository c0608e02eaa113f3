#pragma once
// The advertising facade over the publisher SDK: interstitial, rewarded and
// banner ads as calls with success and failure callbacks. Nothing in the game
// shows ads today; the facade is kept ready for when it does.
//
//   AdsManager::ShowRewardedAsync(tasks, AdRewardType::coins_1, [] { Pay(); }, [] { Sorry(); });
//
// The engine has no global world, so the show calls take the scheduler whose
// real-time delays poll for the end of the ad. Everything runs on the main thread.
#include <functional>
#include <string>

#include "game/services/AnalyticsEnums.h"
#include "game/services/PublisherSdkAds.h"

namespace engine {
class TaskScheduler;
}

namespace game {

class AdsManager {
public:
    static constexpr int FINISH_CHECK_INTERVAL_MS = 100;

    using Callback = std::function<void()>;
    using RewardedSuccessHandler = std::function<void(const std::string& adUnit, const std::string& label, int amount,
                                                      const SdkAdInfo& info, AdRewardType type)>;
    using HandlerId = PublisherSdkAds::HandlerId;

    static void Init() {}

    // Fire and forget. With `onFailed` and nothing ready, `onFailed` runs at
    // once and nothing is shown. Otherwise each given callback runs once, when
    // the SDK reports the ad of this placement displayed (or rewarded) or failed.
    static void ShowInterstitialAsync(engine::TaskScheduler& tasks, InterstitialTypes interstitialType,
                                      Callback onSuccess = {}, Callback onFailed = {});
    static void ShowRewardedAsync(engine::TaskScheduler& tasks, AdRewardType rewardType, Callback onSuccess = {},
                                  Callback onFailed = {});

    static void ShowBanner() { PublisherSdkAds::ShowBanner(); }
    static void HideBanner() { PublisherSdkAds::HideBanner(); }
    static bool IsInterstitialReady() { return PublisherSdkAds::IsInterstitialReady(); }
    static bool IsRewardedReady() { return PublisherSdkAds::IsRewardedReady(); }

    // The SDK's events, for whoever wants them all; keep the id to unsubscribe.
    static HandlerId SubscribeOnSuccessEventsInterstitial(PublisherSdkAds::DisplayedHandler handler);
    static void UnsubscribeFromSuccessEventsInterstitial(HandlerId id) { PublisherSdkAds::RemoveHandler(id); }
    static HandlerId SubscribeOnFailedEventsInterstitial(PublisherSdkAds::FailedHandler handler);
    static void UnsubscribeFromFailedEventsInterstitial(HandlerId id) { PublisherSdkAds::RemoveHandler(id); }
    static HandlerId SubscribeOnSuccessEventsRewarded(RewardedSuccessHandler handler);
    static void UnsubscribeFromSuccessEventsRewarded(HandlerId id) { PublisherSdkAds::RemoveHandler(id); }
    static HandlerId SubscribeOnFailedEventsRewarded(PublisherSdkAds::FailedHandler handler);
    static void UnsubscribeFromFailedEventsRewarded(HandlerId id) { PublisherSdkAds::RemoveHandler(id); }

    // The reward type whose member name is `placement`; `other` for names we do not know.
    static AdRewardType RewardTypeOf(const std::string& placement);
};

} // namespace game
