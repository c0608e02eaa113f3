#pragma once
// Component-to-component events (button clicks, joystick touches, window show
// states): an engine::Signal under the names the UI code has always used.
// Add/Remove/Invoke keep their meaning; Connect returns a connection to hold in
// a ScopedConnection member. Changes during a raise follow the Signal rule: a
// removed listener is not called afterwards, an added one from the next raise.
#include <utility>

#include "engine/signals/Signal.h"

namespace engine {

template <class... Args> class Event : public Signal<Args...> {
    using Base = Signal<Args...>;

public:
    template <class F> ListenerId Add(F&& callback) { return Base::Connect(std::forward<F>(callback)).Id(); }
    template <class R, class M> ListenerId Add(R* receiver, M method) { return Base::Connect(receiver, method).Id(); }

    bool Remove(ListenerId id) { return Base::Disconnect(id); }
    template <class R, class M> bool Remove(R* receiver, M method) { return Base::Disconnect(receiver, method); }
    void RemoveAll() { Base::DisconnectAll(); }

    void Invoke(Args... args) { Base::Raise(args...); }
};

} // namespace engine
