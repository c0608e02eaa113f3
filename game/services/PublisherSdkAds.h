#pragma once
// The advertising half of our local stand-in for the publisher SDK. There is no
// ad network on a desktop: nothing is ever ready unless someone says so, show
// requests are only recorded, and the SDK's events are raised by hand (tests,
// the debug panel). The real SDK's contract, which the game relies on, is kept:
// every event carries the placement string the ad was shown with.
#include <functional>
#include <string>
#include <vector>

namespace game {

struct SdkAdInfo {
    std::string Placement;
};

struct SdkErrorInfo {
    std::string Message;
};

struct SdkAdRequest {
    std::string kind; // "interstitial" or "rewarded"
    std::string placement;
};

class PublisherSdkAds {
public:
    using DisplayedHandler = std::function<void(const std::string& adUnit, const SdkAdInfo& info)>;
    using FailedHandler = std::function<void(const std::string& adUnit, const SdkErrorInfo& error, const SdkAdInfo& info)>;
    using RewardHandler = std::function<void(const std::string& adUnit, const std::string& label, int amount,
                                             const SdkAdInfo& info)>;
    using HandlerId = int;

    static bool IsInterstitialReady();
    static bool IsRewardedReady();
    static void ShowInterstitial(const std::string& placement);
    static void ShowRewarded(const std::string& placement);
    static void ShowBanner();
    static void HideBanner();
    static bool IsBannerShown();

    static HandlerId AddInterstitialDisplayed(DisplayedHandler h);
    static HandlerId AddInterstitialFailed(FailedHandler h);
    static HandlerId AddRewardGranted(RewardHandler h);
    static HandlerId AddRewardedFailed(FailedHandler h);
    // Removes a handler of any kind; unknown ids do nothing.
    static void RemoveHandler(HandlerId id);
    static int HandlerCount();

    // Stand-in controls.
    static void SetInterstitialReady(bool ready);
    static void SetRewardedReady(bool ready);
    static void RaiseInterstitialDisplayed(const std::string& placement);
    static void RaiseInterstitialFailed(const std::string& placement, const std::string& message);
    static void RaiseRewardGranted(const std::string& placement, const std::string& label, int amount);
    static void RaiseRewardedFailed(const std::string& placement, const std::string& message);
    static const std::vector<SdkAdRequest>& Requests();
    // Back to nothing ready, no handlers, no requests, banner hidden.
    static void Reset();
};

} // namespace game
