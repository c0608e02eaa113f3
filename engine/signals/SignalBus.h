#pragma once
// Project-wide publish/subscribe channel keyed by the signal's type. A signal is
// a plain record; handlers are member functions of a receiver, taking the record
// (`void R::On(const T&)`) or nothing (`void R::On()`).
//
//   bus.Declare<CurrencyChangedSignal>();                       // once, while installing
//   _currencyChanged = bus.Subscribe<CurrencyChangedSignal>(this, &Widget::ProcessCurrencyChanged);
//   bus.TryFire(_currencySignal);                               // reused record, delivered by reference
//   bus.TryFire<FirstExchangeSignal>();                         // payload-less
//
// Each channel is an engine::Signal, so the Signal rules hold: delivery is
// synchronous, in subscription order, allocates nothing, and never copies or
// keeps the record; a handler unsubscribed during a firing is not called
// afterwards, one subscribed during a firing is called from the next firing
// on. Subscribe returns a Connection: keep it in a ScopedConnection member
// (`_currencyChanged` above) and the subscription ends with its owner. Without
// one, TryUnsubscribe(receiver, method) ends it.
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/content/TypeName.h"
#include "engine/signals/Signal.h"

namespace engine {

namespace signal_detail {

std::size_t NextSignalId();
template <class T> std::size_t SignalId() {
    static const std::size_t id = NextSignalId();
    return id;
}

using BusDelegate = Delegate<const void*>;

struct Channel {
    std::string name;
    Signal<const void*> signal;
};

template <class T, class C, class M> BusDelegate MakeSubscription(C* receiver, M method) {
    static_assert(sizeof(M) <= kMethodBytes, "unsupported member function pointer");
    return BusDelegate(static_cast<void*>(const_cast<std::remove_const_t<C>*>(receiver)), &method, sizeof(M),
                       [](void* r, const unsigned char* m, const void* record) {
                           M fn;
                           std::memcpy(&fn, m, sizeof(M));
                           C* self = static_cast<C*>(r);
                           if constexpr (std::is_invocable_v<M, C*, const T&>) (self->*fn)(*static_cast<const T*>(record));
                           else (self->*fn)();
                       });
}

} // namespace signal_detail

class SignalBus {
public:
    SignalBus();
    ~SignalBus();
    SignalBus(const SignalBus&) = delete;
    SignalBus& operator=(const SignalBus&) = delete;

    template <class T> void Declare() { DeclareImpl(signal_detail::SignalId<T>(), TypeNameOf<T>); }
    template <class T> bool IsDeclared() const { return FindChannel(signal_detail::SignalId<T>()) != nullptr; }

    // `method` is `void (R::*)(const T&)` or `void (R::*)()` (const allowed).
    // The connection may be dropped; kept in a ScopedConnection it unsubscribes by itself.
    template <class T, class R, class M> Connection Subscribe(R* receiver, M method) {
        CheckHandler<T, R, M>();
        return SubscribeImpl(signal_detail::SignalId<T>(), TypeNameOf<T>,
                             signal_detail::MakeSubscription<T, R>(receiver, method));
    }
    // Removes the matching subscription; nothing happens when there is none.
    template <class T, class R, class M> bool TryUnsubscribe(R* receiver, M method) {
        CheckHandler<T, R, M>();
        return UnsubscribeImpl(signal_detail::SignalId<T>(), signal_detail::MakeSubscription<T, R>(receiver, method),
                               false, TypeNameOf<T>);
    }
    // The same, but a missing subscription is an error of the bus (logged); returns whether one was removed.
    template <class T, class R, class M> bool Unsubscribe(R* receiver, M method) {
        CheckHandler<T, R, M>();
        return UnsubscribeImpl(signal_detail::SignalId<T>(), signal_detail::MakeSubscription<T, R>(receiver, method),
                               true, TypeNameOf<T>);
    }

    // Delivers `signal` to every current subscriber before returning. An
    // undeclared type does nothing.
    template <class T> void TryFire(const T& signal) {
        if (signal_detail::Channel* c = FindChannel(signal_detail::SignalId<T>())) c->signal.Raise(&signal);
    }
    // For signals without payload.
    template <class T> void TryFire() {
        static_assert(std::is_default_constructible_v<T>, "TryFire<T>() needs a default-constructible signal");
        static const T empty{};
        TryFire(empty);
    }

    template <class T> std::size_t SubscriberCount() const {
        const signal_detail::Channel* c = FindChannel(signal_detail::SignalId<T>());
        return c ? c->signal.Count() : 0;
    }

private:
    using NameFn = std::string (*)();
    template <class T> static std::string TypeNameOf();

    template <class T, class R, class M> static void CheckHandler() {
        static_assert(std::is_member_function_pointer_v<M>, "handlers are member functions of the receiver");
        static_assert(std::is_invocable_v<M, R*, const T&> || std::is_invocable_v<M, R*>,
                      "a handler takes the signal record by const reference, or nothing");
    }

    signal_detail::Channel* FindChannel(std::size_t id) const {
        return id < _channels.size() ? _channels[id].get() : nullptr;
    }
    signal_detail::Channel& DeclareImpl(std::size_t id, NameFn name);
    Connection SubscribeImpl(std::size_t id, NameFn name, signal_detail::BusDelegate s);
    bool UnsubscribeImpl(std::size_t id, const signal_detail::BusDelegate& s, bool strict, NameFn name);

    std::vector<std::unique_ptr<signal_detail::Channel>> _channels; // by signal id; null when undeclared
};

} // namespace engine

template <class T> std::string engine::SignalBus::TypeNameOf() { return engine::TypeName<T>(); }
