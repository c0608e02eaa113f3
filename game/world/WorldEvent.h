#pragma once
// An event raised by a platform or a layer: an engine::Signal under the names
// the world code uses, with handlers named at compile time.
//
// Signal rules: delivery in subscription order; a receiver unsubscribed (or
// cleared) during a raise is not called afterwards; one subscribed during a
// raise is called from the next raise. The list keeps its capacity, so pooled
// owners raise and resubscribe without allocating across lives.
#include <cstddef>

#include "engine/signals/Signal.h"

namespace game {

template <class Arg> class WorldEvent : public engine::Signal<Arg> {
    using Base = engine::Signal<Arg>;

public:
    // The connection may be dropped; held in an engine::ScopedConnection it unsubscribes by itself.
    template <auto Method, class Receiver> engine::Connection Subscribe(Receiver* receiver) {
        return Base::template Connect<Method>(receiver);
    }
    // Removes the first live matching subscription; false when there was none.
    template <auto Method, class Receiver> bool Unsubscribe(Receiver* receiver) {
        return Base::template Disconnect<Method>(receiver);
    }
    // Forgets every subscriber (keeps the capacity).
    void Clear() { Base::DisconnectAll(); }

    std::size_t SubscriberCount() const { return Base::Count(); }
};

} // namespace game
