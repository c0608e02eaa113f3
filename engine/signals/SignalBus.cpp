/*
 * Keeps one channel per signal type in a table indexed by the type's id; subscribing creates a
 * missing channel, unsubscribing only looks it up.
 */
#include "engine/signals/SignalBus.h"

#include <atomic>

#include "engine/core/Log.h"

namespace engine {

namespace signal_detail {
std::size_t NextSignalId() {
    static std::atomic<std::size_t> next{0};
    // Ids count up from 0 in order of first use, shared by every bus.
    return next++;
}
} // namespace signal_detail

using signal_detail::BusDelegate;
using signal_detail::Channel;

SignalBus::SignalBus() { _channels.reserve(64); }
SignalBus::~SignalBus() = default;

Channel& SignalBus::DeclareImpl(std::size_t id, NameFn name) {
    // Id 5 on an empty table makes six entries, the first five null until declared.
    if (id >= _channels.size()) _channels.resize(id + 1);
    if (!_channels[id]) {
        _channels[id] = std::make_unique<Channel>();
        _channels[id]->name = name();
    }
    return *_channels[id];
}

Connection SignalBus::SubscribeImpl(std::size_t id, NameFn name, BusDelegate s) {
    Channel* c = FindChannel(id);
    if (!c) {
        // The handler still works, but the installer is missing a declaration.
        Log::Error("Subscribing to the undeclared signal " + name() + "; declare it in the signals installer");
        // Later subscriptions find this channel, so the error is logged once per bus and type.
        c = &DeclareImpl(id, name);
    }
    return c->signal.Connect(std::move(s));
}

bool SignalBus::UnsubscribeImpl(std::size_t id, const BusDelegate& s, bool strict, NameFn name) {
    // Removes the oldest match only: a method subscribed twice needs two calls.
    if (Channel* c = FindChannel(id))
        if (c->signal.Disconnect(s)) return true;
    if (strict)
        Log::Error("Unsubscribe: no subscription of this receiver and method to " + name() +
                   "; use TryUnsubscribe when the handler may not be subscribed");
    return false;
}

} // namespace engine
