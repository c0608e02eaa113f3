/*
 * Simulates ads with one process-wide state holding readiness flags, the banner flag, show
 * requests and event handlers. Showing an ad only records the request: it neither checks readiness
 * nor raises an event. Events come from the Raise methods, which call the handlers of one kind in
 * the order they were added. All of this state is unsynchronised, so calls need to come from one
 * thread at a time.
 */
#include "game/services/PublisherSdkAds.h"

#include <algorithm>
#include <variant>

namespace game {

namespace {

constexpr const char* kAdUnit = "local";

struct Handler {
    PublisherSdkAds::HandlerId id;
    // The kind is needed besides the function type, because both failure events use FailedHandler
    // and the variant alone could not tell them apart.
    enum class Kind { InterstitialDisplayed, InterstitialFailed, RewardGranted, RewardedFailed } kind;
    std::variant<PublisherSdkAds::DisplayedHandler, PublisherSdkAds::FailedHandler, PublisherSdkAds::RewardHandler> fn;
};

struct State {
    bool interstitialReady = false;
    bool rewardedReady = false;
    bool banner = false;
    PublisherSdkAds::HandlerId nextId = 1;
    std::vector<Handler> handlers;
    std::vector<SdkAdRequest> requests;
};

State& S() {
    static State state;
    return state;
}

// The function type must be the one that Raise asks for with this kind, otherwise std::get there
// throws std::bad_variant_access.
PublisherSdkAds::HandlerId Add(Handler::Kind kind, auto fn) {
    State& s = S();
    const PublisherSdkAds::HandlerId id = s.nextId++;
    s.handlers.push_back(Handler{id, kind, std::move(fn)});
    return id;
}

// Handlers may remove themselves (or others) while an event is raised: work on
// a copy of the ids and skip any that went away.
template <class Fn, class... Args> void Raise(Handler::Kind kind, const Args&... args) {
    // Because the ids are collected before any call, a handler added during the event is first
    // called on the next one.
    std::vector<PublisherSdkAds::HandlerId> ids;
    for (const Handler& h : S().handlers)
        if (h.kind == kind) ids.push_back(h.id);
    for (PublisherSdkAds::HandlerId id : ids) {
        // The list is searched again for each id, since a handler may have added or removed
        // entries and so invalidated any iterator or reference to an element. With ids 1, 2 and 3,
        // if handler 1 removes 2, the search for 2 finds nothing and 3 still runs.
        auto& list = S().handlers;
        auto it = std::find_if(list.begin(), list.end(), [id](const Handler& h) { return h.id == id; });
        if (it == list.end()) continue;
        Fn fn = std::get<Fn>(it->fn); // a copy: the handler may remove itself
        // An empty std::function can be registered, and calling it would throw, so it is skipped.
        if (fn) fn(args...);
    }
}

} // namespace

bool PublisherSdkAds::IsInterstitialReady() { return S().interstitialReady; }
bool PublisherSdkAds::IsRewardedReady() { return S().rewardedReady; }
void PublisherSdkAds::ShowInterstitial(const std::string& placement) {
    S().requests.push_back({"interstitial", placement});
}
void PublisherSdkAds::ShowRewarded(const std::string& placement) { S().requests.push_back({"rewarded", placement}); }
void PublisherSdkAds::ShowBanner() { S().banner = true; }
void PublisherSdkAds::HideBanner() { S().banner = false; }
bool PublisherSdkAds::IsBannerShown() { return S().banner; }

PublisherSdkAds::HandlerId PublisherSdkAds::AddInterstitialDisplayed(DisplayedHandler h) {
    return Add(Handler::Kind::InterstitialDisplayed, std::move(h));
}
PublisherSdkAds::HandlerId PublisherSdkAds::AddInterstitialFailed(FailedHandler h) {
    return Add(Handler::Kind::InterstitialFailed, std::move(h));
}
PublisherSdkAds::HandlerId PublisherSdkAds::AddRewardGranted(RewardHandler h) {
    return Add(Handler::Kind::RewardGranted, std::move(h));
}
PublisherSdkAds::HandlerId PublisherSdkAds::AddRewardedFailed(FailedHandler h) {
    return Add(Handler::Kind::RewardedFailed, std::move(h));
}

void PublisherSdkAds::RemoveHandler(HandlerId id) {
    auto& list = S().handlers;
    // Ids are shared across all kinds, so the id alone is enough to find the handler.
    list.erase(std::remove_if(list.begin(), list.end(), [id](const Handler& h) { return h.id == id; }), list.end());
}

int PublisherSdkAds::HandlerCount() { return int(S().handlers.size()); }

void PublisherSdkAds::SetInterstitialReady(bool ready) { S().interstitialReady = ready; }
void PublisherSdkAds::SetRewardedReady(bool ready) { S().rewardedReady = ready; }

void PublisherSdkAds::RaiseInterstitialDisplayed(const std::string& placement) {
    Raise<DisplayedHandler>(Handler::Kind::InterstitialDisplayed, std::string(kAdUnit), SdkAdInfo{placement});
}
void PublisherSdkAds::RaiseInterstitialFailed(const std::string& placement, const std::string& message) {
    Raise<FailedHandler>(Handler::Kind::InterstitialFailed, std::string(kAdUnit), SdkErrorInfo{message},
                         SdkAdInfo{placement});
}
void PublisherSdkAds::RaiseRewardGranted(const std::string& placement, const std::string& label, int amount) {
    Raise<RewardHandler>(Handler::Kind::RewardGranted, std::string(kAdUnit), label, amount, SdkAdInfo{placement});
}
void PublisherSdkAds::RaiseRewardedFailed(const std::string& placement, const std::string& message) {
    Raise<FailedHandler>(Handler::Kind::RewardedFailed, std::string(kAdUnit), SdkErrorInfo{message},
                         SdkAdInfo{placement});
}

// Refers to the live list: later show calls appear in it and may move its elements, so don't hold
// on to an element across them.
const std::vector<SdkAdRequest>& PublisherSdkAds::Requests() { return S().requests; }

// Ids start again at 1, so an id kept from before the reset may later match a different handler.
void PublisherSdkAds::Reset() { S() = State{}; }

} // namespace game
