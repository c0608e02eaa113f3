#pragma once
// The one way to be called back: a list of delegates raised synchronously in
// connection order. The signal bus's channels, component events
// (engine::Event) and the world's events (game::WorldEvent) are all this list.
//
//   ScopedConnection _onClick = button.OnClick().Connect(this, &Hud::ProcessClick);
//   signal.Connect<&Car::ProcessLeft>(this);   // method known at compile time
//   signal.Connect([&] { ++calls; });          // any callable
//   signal.Raise(args...);
//
// The rule for changes during a raise: a delegate disconnected while a raise
// runs is not called afterwards, by that raise or any other (it stays alive
// until the call it may be in returns); one connected during a raise is called
// by raises that start after it was connected, nested ones included. Raising
// allocates nothing.
//
// Connect returns a Connection, a weak handle that may be dropped (the
// delegate stays connected until disconnected by receiver and method, by id or
// all at once). Kept in a ScopedConnection member it disconnects itself when
// its owner goes, so there is no unsubscribe to forget. Either handle outliving
// its signal is harmless: it then disconnects nothing.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/signals/Connection.h"

namespace engine {

namespace signal_detail {

// Member-function pointers are at most two words in the Itanium ABI.
inline constexpr std::size_t kMethodBytes = 2 * sizeof(void*);

} // namespace signal_detail

// A type-erased target: a receiver with a member function, or an owned callable.
// Two delegates made from the same receiver and member function compare equal,
// which is how Disconnect(receiver, method) finds its entry without a handle.
template <class... Args> class Delegate {
public:
    using Invoke = void (*)(void* receiver, const unsigned char* method, Args... args);

    Delegate() = default;
    // The raw form, for owners that adapt their arguments (the signal bus).
    Delegate(void* receiver, const void* method, std::size_t methodSize, Invoke invoke)
        : _receiver(receiver), _invoke(invoke) {
        std::memcpy(_method, method, methodSize);
    }

    // `method` is a member function of R taking Args (const allowed).
    template <class R, class M> static Delegate Member(R* receiver, M method) {
        static_assert(std::is_member_function_pointer_v<M>, "Member() takes a member function of the receiver");
        static_assert(sizeof(M) <= signal_detail::kMethodBytes, "unsupported member function pointer");
        return Delegate(ReceiverOf(receiver), &method, sizeof(M), [](void* r, const unsigned char* m, Args... args) {
            M fn;
            std::memcpy(&fn, m, sizeof(M));
            (static_cast<R*>(r)->*fn)(args...);
        });
    }
    template <auto Method, class R> static Delegate Member(R* receiver) {
        Delegate d;
        d._receiver = ReceiverOf(receiver);
        d._invoke = [](void* r, const unsigned char*, Args... args) { (static_cast<R*>(r)->*Method)(args...); };
        return d;
    }
    template <class F> static Delegate Callable(F&& callable) {
        using Fn = std::decay_t<F>;
        auto owned = std::make_shared<Fn>(std::forward<F>(callable));
        Delegate d;
        d._receiver = owned.get();
        d._owned = std::move(owned);
        d._invoke = [](void* r, const unsigned char*, Args... args) { (*static_cast<Fn*>(r))(args...); };
        return d;
    }

    explicit operator bool() const { return _invoke != nullptr; }
    bool operator==(const Delegate& o) const {
        return _receiver == o._receiver && _invoke == o._invoke && !_owned && !o._owned &&
               std::memcmp(_method, o._method, sizeof(_method)) == 0;
    }
    void operator()(Args... args) const { _invoke(_receiver, _method, args...); }

    const void* Receiver() const { return _receiver; }

private:
    template <class R> static void* ReceiverOf(R* receiver) {
        return static_cast<void*>(const_cast<std::remove_const_t<R>*>(receiver));
    }

    void* _receiver = nullptr;
    unsigned char _method[signal_detail::kMethodBytes] = {};
    Invoke _invoke = nullptr;
    std::shared_ptr<void> _owned; // the callable, for Callable(); it never moves, even when the list grows
};

template <class... Args> class Signal {
public:
    using DelegateType = Delegate<Args...>;

    Signal() = default;
    // A copy starts with no connections: they belong to the original's receivers.
    Signal(const Signal&) {}
    Signal& operator=(const Signal&) { return *this; }
    Signal(Signal&&) noexcept = default;
    Signal& operator=(Signal&& other) noexcept {
        if (this != &other) {
            DisconnectAll();
            _core = std::move(other._core);
        }
        return *this;
    }
    // A signal destroyed by one of its own handlers calls no one after that handler.
    ~Signal() { DisconnectAll(); }

    Connection Connect(DelegateType delegate) {
        Core& core = GetCore();
        const ListenerId id = ++core.nextId;
        core.slots.push_back({id, std::move(delegate), true});
        ++core.live;
        return Connection(_core, id);
    }
    template <class R, class M, std::enable_if_t<std::is_member_function_pointer_v<M>, int> = 0>
    Connection Connect(R* receiver, M method) {
        return Connect(DelegateType::Member(receiver, method));
    }
    template <auto Method, class R> Connection Connect(R* receiver) {
        return Connect(DelegateType::template Member<Method>(receiver));
    }
    template <class F, std::enable_if_t<std::is_invocable_v<F&, Args...> && !std::is_same_v<std::decay_t<F>, DelegateType>,
                                        int> = 0>
    Connection Connect(F&& callable) {
        return Connect(DelegateType::Callable(std::forward<F>(callable)));
    }

    bool Disconnect(ListenerId id) { return _core && _core->Disconnect(id); }
    bool Disconnect(const DelegateType& delegate) { return _core && _core->DisconnectWhere(delegate); }
    template <class R, class M, std::enable_if_t<std::is_member_function_pointer_v<M>, int> = 0>
    bool Disconnect(R* receiver, M method) {
        return Disconnect(DelegateType::Member(receiver, method));
    }
    template <auto Method, class R> bool Disconnect(R* receiver) {
        return Disconnect(DelegateType::template Member<Method>(receiver));
    }
    void DisconnectAll() {
        if (_core) _core->DisconnectAll();
    }

    std::size_t Count() const { return _core ? _core->live : 0; }
    bool IsRaising() const { return _core && _core->raising > 0; }

    void Raise(Args... args) {
        if (!_core || _core->live == 0) return;
        RaiseScope scope(_core);
        Core& core = *scope.keep;
        const std::size_t count = core.slots.size();
        for (std::size_t i = 0; i < count; ++i) {
            // Read afresh each time: a handler may grow (and move) the list.
            const Slot& s = core.slots[i];
            if (!s.live) continue;
            s.delegate(args...);
        }
    }

private:
    struct Slot {
        ListenerId id;
        DelegateType delegate;
        bool live;
    };
    struct Core final : signal_detail::ConnectionTarget {
        std::vector<Slot> slots;
        ListenerId nextId = 0;
        std::size_t live = 0;
        int raising = 0;
        bool holes = false;

        bool Disconnect(ListenerId id) override {
            for (Slot& s : slots)
                if (s.live && s.id == id) return Kill(s);
            return false;
        }
        bool IsConnected(ListenerId id) const override {
            for (const Slot& s : slots)
                if (s.live && s.id == id) return true;
            return false;
        }
        bool DisconnectWhere(const DelegateType& d) {
            for (Slot& s : slots)
                if (s.live && s.delegate == d) return Kill(s);
            return false;
        }
        void DisconnectAll() {
            for (Slot& s : slots)
                if (s.live) {
                    s.live = false;
                    holes = true;
                }
            live = 0;
            Compact();
        }
        bool Kill(Slot& s) {
            s.live = false;
            --live;
            holes = true;
            Compact();
            return true;
        }
        // Dead slots stay in place while a raise runs: the raise indexes the
        // list, and a dying callable may be the one executing.
        void Compact() {
            if (raising > 0 || !holes) return;
            std::erase_if(slots, [](const Slot& s) { return !s.live; });
            holes = false;
        }
    };
    // Keeps the raise depth right when a handler throws.
    // Holds the list too: a handler may destroy the signal's owner mid-raise.
    struct RaiseScope {
        std::shared_ptr<Core> keep;
        explicit RaiseScope(const std::shared_ptr<Core>& core) : keep(core) { ++keep->raising; }
        ~RaiseScope() {
            --keep->raising;
            keep->Compact();
        }
    };

    Core& GetCore() {
        if (!_core) {
            _core = std::make_shared<Core>();
            _core->slots.reserve(4);
        }
        return *_core;
    }

    std::shared_ptr<Core> _core; // made on the first connection
};

} // namespace engine
