/*
 * Starts ads through the publisher SDK and turns its events into one-shot success and failure
 * callbacks. RunShow registers handlers that only mark a shared record, requests the ad, then
 * polls that record from a coroutine, so the callbacks run from the coroutine and not inside an
 * SDK event. The public show calls translate their enum to a placement name and let the coroutine
 * run unattended. The subscribe calls register long-lived handlers instead, and only the rewarded
 * success one is wrapped, to add the reward type.
 */
#include "game/services/AdsManager.h"

#include <memory>

#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"

namespace game {

namespace {

struct Completion {
    std::string placement;
    // True at first so that a call without callbacks does not wait; registering a handler for
    // either outcome sets it to false.
    bool isFinished = true;
    bool isSuccess = false;
};

// Takes the call's handlers off the SDK however the call ends, also when the
// world goes away while an ad is still up.
struct HandlerGuard {
    // 0 stands for no handler, so the destructor skips ids that were never set or were already
    // removed.
    PublisherSdkAds::HandlerId success = 0, failed = 0;
    ~HandlerGuard() {
        if (success) PublisherSdkAds::RemoveHandler(success);
        if (failed) PublisherSdkAds::RemoveHandler(failed);
    }
};

enum class EAdKind { Interstitial, Rewarded };

// The placement and callbacks are taken by value because the coroutine outlives the call that
// started it. The scheduler is held by reference and has to stay alive while the coroutine waits.
engine::Task<> RunShow(engine::TaskScheduler& tasks, EAdKind kind, std::string placement, AdsManager::Callback onSuccess,
                       AdsManager::Callback onFailed) {
    // Shared with the SDK handlers, so the record stays valid for as long as either side holds it.
    auto record = std::make_shared<Completion>();
    record->placement = placement;
    HandlerGuard guard;
    auto failedHandler = [record](const std::string&, const SdkErrorInfo&, const SdkAdInfo& info) {
        // Handlers receive events for other ads too: a failure of "coins_2" must not end a call
        // waiting for "coins_1".
        if (info.Placement != record->placement) return;
        record->isFinished = true;
        record->isSuccess = false;
    };
    // Readiness is checked only when there is a callback to report it to; otherwise the request
    // goes straight to the SDK.
    if (onFailed) {
        const bool ready = kind == EAdKind::Interstitial ? PublisherSdkAds::IsInterstitialReady()
                                                         : PublisherSdkAds::IsRewardedReady();
        if (!ready) {
            onFailed();
            co_return;
        }
        guard.failed = kind == EAdKind::Interstitial ? PublisherSdkAds::AddInterstitialFailed(failedHandler)
                                                     : PublisherSdkAds::AddRewardedFailed(failedHandler);
        record->isFinished = false;
    }
    if (onSuccess) {
        if (kind == EAdKind::Interstitial) {
            guard.success = PublisherSdkAds::AddInterstitialDisplayed([record](const std::string&, const SdkAdInfo& info) {
                if (info.Placement != record->placement) return;
                record->isFinished = true;
                record->isSuccess = true;
            });
        } else {
            // Only the reward makes a rewarded ad a success: closing it early is neither.
            guard.success = PublisherSdkAds::AddRewardGranted(
                [record](const std::string&, const std::string&, int, const SdkAdInfo& info) {
                    if (info.Placement != record->placement) return;
                    record->isFinished = true;
                    record->isSuccess = true;
                });
        }
        record->isFinished = false;
    }
    // The handlers are registered before this point, so an event raised during the show call
    // itself is not missed.
    if (kind == EAdKind::Interstitial) PublisherSdkAds::ShowInterstitial(placement);
    else PublisherSdkAds::ShowRewarded(placement);

    // Checks every 100 / 1000 = 0.1 s of real time. With no callbacks the record is already
    // finished and the loop is skipped.
    while (!record->isFinished)
        co_await tasks.Delay(float(AdsManager::FINISH_CHECK_INTERVAL_MS) / 1000.0f, engine::ETimeMode::Real);

    if (onSuccess) {
        // The handler comes off before the callback runs, and the id is zeroed so that the guard
        // does not remove it a second time.
        PublisherSdkAds::RemoveHandler(guard.success);
        guard.success = 0;
        if (record->isSuccess) onSuccess();
    }
    if (onFailed) {
        PublisherSdkAds::RemoveHandler(guard.failed);
        guard.failed = 0;
        if (!record->isSuccess) onFailed();
    }
}

} // namespace

void AdsManager::ShowInterstitialAsync(engine::TaskScheduler& tasks, InterstitialTypes interstitialType,
                                       Callback onSuccess, Callback onFailed) {
    // The enum's name becomes the placement that the handlers compare with, so both must keep the
    // same spelling. Nothing awaits the task; its outcome is visible only through the callbacks.
    RunShow(tasks, EAdKind::Interstitial, ToString(interstitialType), std::move(onSuccess), std::move(onFailed)).Forget();
}

void AdsManager::ShowRewardedAsync(engine::TaskScheduler& tasks, AdRewardType rewardType, Callback onSuccess,
                                   Callback onFailed) {
    RunShow(tasks, EAdKind::Rewarded, ToString(rewardType), std::move(onSuccess), std::move(onFailed)).Forget();
}

AdsManager::HandlerId AdsManager::SubscribeOnSuccessEventsInterstitial(PublisherSdkAds::DisplayedHandler handler) {
    return PublisherSdkAds::AddInterstitialDisplayed(std::move(handler));
}

AdsManager::HandlerId AdsManager::SubscribeOnFailedEventsInterstitial(PublisherSdkAds::FailedHandler handler) {
    return PublisherSdkAds::AddInterstitialFailed(std::move(handler));
}

AdsManager::HandlerId AdsManager::SubscribeOnSuccessEventsRewarded(RewardedSuccessHandler handler) {
    return PublisherSdkAds::AddRewardGranted(
        [handler = std::move(handler)](const std::string& unit, const std::string& label, int amount,
                                       const SdkAdInfo& info) {
            // An empty handler is tolerated: the event is then ignored instead of throwing
            // std::bad_function_call.
            if (handler) handler(unit, label, amount, info, RewardTypeOf(info.Placement));
        });
}

AdsManager::HandlerId AdsManager::SubscribeOnFailedEventsRewarded(PublisherSdkAds::FailedHandler handler) {
    return PublisherSdkAds::AddRewardedFailed(std::move(handler));
}

AdRewardType AdsManager::RewardTypeOf(const std::string& placement) {
    // Relies on the values running from 0 without gaps and on `milestone` being the last. A member
    // added after it is not found until this bound moves. For example, "coins_2" matches at 7.
    for (int32_t v = 0; v <= int32_t(AdRewardType::milestone); ++v)
        if (placement == ToString(AdRewardType(v))) return AdRewardType(v);
    return AdRewardType::other;
}

} // namespace game
