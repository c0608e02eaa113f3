#pragma once
// Project-wide publish/subscribe channel keyed by the signal's type. A signal is
// a plain record; handlers are member functions of a receiver, taking the record
// (`void R::On(const T&)`) or nothing (`void R::On()`).
//
//   bus.Declare<CurrencyChangedSignal>();                       // once, while installing
//   bus.Subscribe<CurrencyChangedSignal>(this, &Widget::ProcessCurrencyChanged);
//   bus.TryUnsubscribe<CurrencyChangedSignal>(this, &Widget::ProcessCurrencyChanged);
//   bus.TryFire(_currencySignal);                               // reused record, delivered by reference
//   bus.TryFire<FirstExchangeSignal>();                         // payload-less
//
// Subscriptions are matched by (receiver, method), so unsubscribing needs no
// handle. Delivery is synchronous, in subscription order, and allocates nothing;
// the record is never copied or kept. Handlers may subscribe or unsubscribe
// (themselves or others) while a firing runs: removed handlers are not called
// again, added ones wait for the next firing.
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/content/TypeName.h"

namespace engine {

namespace signal_detail {

std::size_t NextSignalId();
template <class T> std::size_t SignalId() {
    static const std::size_t id = NextSignalId();
    return id;
}

// Member-function pointers are at most two words in the Itanium ABI.
inline constexpr std::size_t kMethodBytes = 2 * sizeof(void*);

struct Subscription {
    void* receiver; // null once removed during a firing
    unsigned char method[kMethodBytes];
    void (*invoke)(void* receiver, const unsigned char* method, const void* record);
};

struct Channel {
    std::string name;
    std::vector<Subscription> subscriptions;
    int firing = 0;       // nesting depth of firings in progress
    bool hasHoles = false; // removed entries to compact once no firing runs
};

template <class T, class C, class M> Subscription MakeSubscription(C* receiver, M method) {
    static_assert(sizeof(M) <= kMethodBytes, "unsupported member function pointer");
    Subscription s{};
    s.receiver = static_cast<void*>(const_cast<std::remove_const_t<C>*>(receiver));
    std::memcpy(s.method, &method, sizeof(M));
    s.invoke = [](void* r, const unsigned char* m, const void* record) {
        M fn;
        std::memcpy(&fn, m, sizeof(M));
        C* self = static_cast<C*>(r);
        if constexpr (std::is_invocable_v<M, C*, const T&>) (self->*fn)(*static_cast<const T*>(record));
        else (self->*fn)();
    };
    return s;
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
    template <class T, class R, class M> void Subscribe(R* receiver, M method) {
        CheckHandler<T, R, M>();
        SubscribeImpl(signal_detail::SignalId<T>(), TypeNameOf<T>, signal_detail::MakeSubscription<T, R>(receiver, method));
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
        if (signal_detail::Channel* c = FindChannel(signal_detail::SignalId<T>())) Fire(*c, &signal);
    }
    // For signals without payload.
    template <class T> void TryFire() {
        static_assert(std::is_default_constructible_v<T>, "TryFire<T>() needs a default-constructible signal");
        static const T empty{};
        TryFire(empty);
    }

    template <class T> std::size_t SubscriberCount() const {
        const signal_detail::Channel* c = FindChannel(signal_detail::SignalId<T>());
        return c ? CountLive(*c) : 0;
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
    void SubscribeImpl(std::size_t id, NameFn name, const signal_detail::Subscription& s);
    bool UnsubscribeImpl(std::size_t id, const signal_detail::Subscription& s, bool strict, NameFn name);
    static void Fire(signal_detail::Channel& c, const void* record);
    static std::size_t CountLive(const signal_detail::Channel& c);

    std::vector<std::unique_ptr<signal_detail::Channel>> _channels; // by signal id; null when undeclared
};

} // namespace engine

template <class T> std::string engine::SignalBus::TypeNameOf() { return engine::TypeName<T>(); }
