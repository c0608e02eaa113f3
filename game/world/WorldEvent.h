#pragma once
// An event raised by a platform or a layer, delivered synchronously to member
// functions of receivers in subscription order. A handler may unsubscribe itself
// or others during a raise; the rest of that raise still reaches everyone who
// was subscribed when it began. Allocation-free once the list has grown, so
// pooled owners keep their capacity across lives.
#include <cstddef>
#include <vector>

namespace game {

template <class Arg> class WorldEvent {
public:
    template <auto Method, class Receiver> void Subscribe(Receiver* receiver) {
        _handlers.push_back({receiver, &Thunk<Method, Receiver>});
    }
    // Removes the first matching subscription; false when there was none.
    template <auto Method, class Receiver> bool Unsubscribe(Receiver* receiver) {
        for (auto& h : _handlers) {
            if (h.receiver == receiver && h.call == &Thunk<Method, Receiver>) {
                h.receiver = nullptr;
                if (_raising == 0) Compact();
                else _holes = true;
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
        for (auto& h : _handlers) h.receiver = nullptr;
        _holes = true;
    }

    void Raise(Arg arg) {
        ++_raising;
        // Entries that an unsubscription blanks are skipped; ones appended during
        // the raise are not reached by it.
        const size_t count = _handlers.size();
        for (size_t i = 0; i < count; ++i) {
            Handler h = _handlers[i];
            if (h.receiver) h.call(h.receiver, arg);
        }
        if (--_raising == 0 && _holes) Compact();
    }

    size_t SubscriberCount() const {
        size_t n = 0;
        for (auto& h : _handlers) n += h.receiver != nullptr;
        return n;
    }

private:
    struct Handler {
        void* receiver;
        void (*call)(void*, Arg);
    };
    template <auto Method, class Receiver> static void Thunk(void* receiver, Arg arg) {
        (static_cast<Receiver*>(receiver)->*Method)(arg);
    }
    void Compact() {
        size_t out = 0;
        for (auto& h : _handlers)
            if (h.receiver) _handlers[out++] = h;
        _handlers.resize(out);
        _holes = false;
    }

    std::vector<Handler> _handlers;
    int _raising = 0;
    bool _holes = false;
};

} // namespace game
