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
        // While raising, new listeners wait aside: growing the list would move
        // the callback that is running.
        (_depth > 0 ? _added : _listeners).push_back({id, nullptr, {}, std::move(callback), false});
        return id;
    }

    // Subscribes receiver.method; the pair can later be removed with Remove(receiver, method).
    template <class R, class M> ListenerId Add(R* receiver, M method) {
        ListenerId id = Add([receiver, method](Args... args) { (receiver->*method)(args...); });
        Listener& l = _depth > 0 ? _added.back() : _listeners.back();
        l.receiver = receiver;
        l.methodKey = MethodKey(method);
        return id;
    }

    bool Remove(ListenerId id) {
        return RemoveWhere([id](const Listener& l) { return l.id == id; });
    }
    template <class R, class M> bool Remove(R* receiver, M method) {
        const Key key = MethodKey(method);
        return RemoveWhere([&](const Listener& l) { return l.receiver == receiver && l.methodKey == key; });
    }
    void RemoveAll() {
        for (auto& l : _listeners) l.removed = true;
        _added.clear();
        Compact();
    }

    size_t Count() const {
        size_t n = _added.size();
        for (auto& l : _listeners) n += l.removed ? 0 : 1;
        return n;
    }

    // Raising never allocates: listeners are called in place.
    void Invoke(Args... args) {
        ++_depth;
        const size_t n = _listeners.size();
        for (size_t i = 0; i < n; ++i)
            if (!_listeners[i].removed) _listeners[i].callback(args...);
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
        bool removed;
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

    template <class Pred> bool RemoveWhere(Pred pred) {
        for (auto& l : _listeners)
            if (!l.removed && pred(l)) {
                l.removed = true; // erased once no Invoke is running
                Compact();
                return true;
            }
        for (auto it = _added.begin(); it != _added.end(); ++it)
            if (pred(*it)) {
                _added.erase(it);
                return true;
            }
        return false;
    }
    void Compact() {
        if (_depth > 0) return;
        std::erase_if(_listeners, [](const Listener& l) { return l.removed; });
        if (!_added.empty()) {
            for (auto& l : _added) _listeners.push_back(std::move(l));
            _added.clear();
        }
    }

    std::vector<Listener> _listeners;
    std::vector<Listener> _added; // added during Invoke
    ListenerId _nextId = 0;
    int _depth = 0;
};

} // namespace engine
