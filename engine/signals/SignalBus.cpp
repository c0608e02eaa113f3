#include "engine/signals/SignalBus.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Log.h"

namespace engine {

namespace signal_detail {
std::size_t NextSignalId() {
    static std::atomic<std::size_t> next{0};
    return next++;
}
} // namespace signal_detail

using signal_detail::Channel;
using signal_detail::Subscription;

namespace {

bool Matches(const Subscription& a, const Subscription& b) {
    return a.receiver == b.receiver && a.invoke == b.invoke &&
           std::memcmp(a.method, b.method, signal_detail::kMethodBytes) == 0;
}

void Compact(Channel& c) {
    if (c.firing > 0 || !c.hasHoles) return;
    auto& subs = c.subscriptions;
    subs.erase(std::remove_if(subs.begin(), subs.end(), [](const Subscription& s) { return s.receiver == nullptr; }),
               subs.end());
    c.hasHoles = false;
}

// Keeps the nesting count right when a handler throws.
struct FiringScope {
    Channel& c;
    explicit FiringScope(Channel& channel) : c(channel) { ++c.firing; }
    ~FiringScope() {
        --c.firing;
        Compact(c);
    }
};

} // namespace

SignalBus::SignalBus() { _channels.reserve(64); }
SignalBus::~SignalBus() = default;

Channel& SignalBus::DeclareImpl(std::size_t id, NameFn name) {
    if (id >= _channels.size()) _channels.resize(id + 1);
    if (!_channels[id]) {
        _channels[id] = std::make_unique<Channel>();
        _channels[id]->name = name();
        _channels[id]->subscriptions.reserve(8);
    }
    return *_channels[id];
}

void SignalBus::SubscribeImpl(std::size_t id, NameFn name, const Subscription& s) {
    Channel* c = FindChannel(id);
    if (!c) {
        // The handler still works, but the installer is missing a declaration.
        Log::Error("Subscribing to the undeclared signal " + name() + "; declare it in the signals installer");
        c = &DeclareImpl(id, name);
    }
    c->subscriptions.push_back(s);
}

bool SignalBus::UnsubscribeImpl(std::size_t id, const Subscription& s, bool strict, NameFn name) {
    if (Channel* c = FindChannel(id)) {
        for (Subscription& existing : c->subscriptions) {
            if (!Matches(existing, s)) continue;
            existing.receiver = nullptr;
            c->hasHoles = true;
            Compact(*c);
            return true;
        }
    }
    if (strict)
        Log::Error("Unsubscribe: no subscription of this receiver and method to " + name() +
                   "; use TryUnsubscribe when the handler may not be subscribed");
    return false;
}

void SignalBus::Fire(Channel& c, const void* record) {
    FiringScope scope(c);
    // Handlers added during this firing wait for the next one.
    const std::size_t count = c.subscriptions.size();
    for (std::size_t i = 0; i < count; ++i) {
        // invoke copies the method out before calling it, so a handler that
        // grows (and moves) the vector does not pull it from under us.
        const Subscription& s = c.subscriptions[i];
        if (!s.receiver) continue;
        s.invoke(s.receiver, s.method, record);
    }
}

std::size_t SignalBus::CountLive(const Channel& c) {
    return std::size_t(std::count_if(c.subscriptions.begin(), c.subscriptions.end(),
                                     [](const Subscription& s) { return s.receiver != nullptr; }));
}

} // namespace engine
