#pragma once
// An event raised by a platform or a layer, delivered synchronously to member
// functions of receivers in subscription order.
//
// A raise reaches everyone who was subscribed when it began, even receivers
// that are unsubscribed (or cleared) by an earlier handler of the same raise:
// a platform's trigger switch-off makes its layer dispose it, which forgets
// every subscriber, and the drill car subscribed after the layer must still
// hear that its platform is gone. Receivers subscribed during a raise wait for
// the next one. Allocation-free once the list has grown, so pooled owners keep
// their capacity across lives.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace game {

template <class Arg> class WorldEvent {
public:
    template <auto Method, class Receiver> void Subscribe(Receiver* receiver) {
        _handlers.push_back({receiver, &Thunk<Method, Receiver>, 0});
    }
    // Removes the first live matching subscription; false when there was none.
    template <auto Method, class Receiver> bool Unsubscribe(Receiver* receiver) {
        for (auto& h : _handlers) {
            if (h.removedAt == 0 && h.receiver == receiver && h.call == &Thunk<Method, Receiver>) {
                Remove(h);
                return true;
            }
        }
        return false;
    }
    // Forgets every subscriber (keeps the capacity).
    void Clear() {
        if (_raising == 0) {
            _handlers.clear();
            return;
        }
        for (auto& h : _handlers)
            if (h.removedAt == 0) Remove(h);
    }

    void Raise(Arg arg) {
        ++_raising;
        const uint64_t start = ++_clock;
        const size_t count = _handlers.size();
        for (size_t i = 0; i < count; ++i) {
            // Copied: a handler may subscribe someone and grow the list.
            const Handler h = _handlers[i];
            if (h.removedAt == 0 || h.removedAt > start) h.call(h.receiver, arg);
        }
        if (--_raising == 0 && _holes) Compact();
    }

    size_t SubscriberCount() const {
        size_t n = 0;
        for (auto& h : _handlers) n += h.removedAt == 0;
        return n;
    }

private:
    struct Handler {
        void* receiver;
        void (*call)(void*, Arg);
        uint64_t removedAt; // 0 while subscribed; else the clock at removal
    };
    template <auto Method, class Receiver> static void Thunk(void* receiver, Arg arg) {
        (static_cast<Receiver*>(receiver)->*Method)(arg);
    }
    void Remove(Handler& h) {
        h.removedAt = ++_clock;
        _holes = true;
        if (_raising == 0) Compact();
    }
    void Compact() {
        size_t out = 0;
        for (auto& h : _handlers)
            if (h.removedAt == 0) _handlers[out++] = h;
        _handlers.resize(out);
        _holes = false;
    }

    std::vector<Handler> _handlers;
    uint64_t _clock = 0; // orders removals against the start of raises
    int _raising = 0;
    bool _holes = false;
};

} // namespace game
