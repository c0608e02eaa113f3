#pragma once
// A multicast callback list for component-to-component events (button clicks,
// joystick touches). Listeners may add or remove listeners, themselves
// included, while the event is being raised; removals take effect at once,
// additions from the next Invoke.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

using ListenerId = uint32_t;

template <class... Args> class Event {
public:
    using Callback = std::function<void(Args...)>;

    ListenerId Add(Callback callback) {
        const ListenerId id = ++_nextId;
        _listeners.push_back({id, nullptr, {}, std::move(callback)});
        return id;
    }

    // Subscribes receiver.method; the pair can later be removed with Remove(receiver, method).
    template <class R, class M> ListenerId Add(R* receiver, M method) {
        ListenerId id = Add([receiver, method](Args... args) { (receiver->*method)(args...); });
        _listeners.back().receiver = receiver;
        _listeners.back().methodKey = MethodKey(method);
        return id;
    }

    bool Remove(ListenerId id) {
        for (auto& l : _listeners)
            if (l.id == id && l.callback) return Erase(l);
        return false;
    }
    template <class R, class M> bool Remove(R* receiver, M method) {
        const Key key = MethodKey(method);
        for (auto& l : _listeners)
            if (l.receiver == receiver && l.methodKey == key && l.callback) return Erase(l);
        return false;
    }
    void RemoveAll() {
        for (auto& l : _listeners) l.callback = nullptr;
        Compact();
    }

    size_t Count() const {
        size_t n = 0;
        for (auto& l : _listeners) n += l.callback ? 1 : 0;
        return n;
    }

    void Invoke(Args... args) {
        ++_depth;
        const size_t n = _listeners.size(); // listeners added during the call wait for the next one
        for (size_t i = 0; i < n; ++i) {
            if (!_listeners[i].callback) continue;
            auto cb = _listeners[i].callback; // a listener may remove itself mid-call
            cb(args...);
        }
        --_depth;
        Compact();
    }

private:
    using Key = std::pair<const void*, size_t>;
    struct Listener {
        ListenerId id;
        const void* receiver;
        Key methodKey;
        Callback callback;
    };

    // Member function pointers cannot be stored type-erased and compared, so
    // each distinct pointer of type M gets a small number, unique per M.
    template <class M> static Key MethodKey(M method) {
        static std::vector<M> known;
        // an index (not an address) stays valid when the vector grows
        for (size_t i = 0; i < known.size(); ++i)
            if (known[i] == method) return {&known, i};
        known.push_back(method);
        return {&known, known.size() - 1};
    }

    bool Erase(Listener& l) {
        l.callback = nullptr;
        Compact();
        return true;
    }
    void Compact() {
        if (_depth > 0) return;
        std::erase_if(_listeners, [](const Listener& l) { return !l.callback; });
    }

    std::vector<Listener> _listeners;
    ListenerId _nextId = 0;
    int _depth = 0;
};

} // namespace engine
