#pragma once
// Handles to one connection of a Signal (see Signal.h). A Connection is weak
// and copyable: dropping it leaves the delegate connected. A ScopedConnection
// owns the connection: move-only, it disconnects when destroyed or reassigned.
// Both stay safe when the signal goes first: they then disconnect nothing.
#include <cstdint>
#include <memory>
#include <utility>

namespace engine {

// Numbers a connection within its signal; never reused by that signal.
using ListenerId = uint64_t;

namespace signal_detail {
struct ConnectionTarget {
    virtual ~ConnectionTarget() = default;
    virtual bool Disconnect(ListenerId id) = 0;
    virtual bool IsConnected(ListenerId id) const = 0;
};
} // namespace signal_detail

class Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<signal_detail::ConnectionTarget> target, ListenerId id)
        : _target(std::move(target)), _id(id) {}

    // Whether the delegate is still connected to a living signal.
    bool Connected() const {
        auto target = _target.lock();
        return target && target->IsConnected(_id);
    }
    explicit operator bool() const { return Connected(); }
    // Returns whether this call disconnected it.
    bool Disconnect() {
        auto target = _target.lock();
        _target.reset();
        return target && target->Disconnect(_id);
    }
    ListenerId Id() const { return _id; }

private:
    std::weak_ptr<signal_detail::ConnectionTarget> _target;
    ListenerId _id = 0;
};

class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(Connection connection) : _connection(std::move(connection)) {} // NOLINT: adopts implicitly
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ScopedConnection(ScopedConnection&& other) noexcept : _connection(std::exchange(other._connection, {})) {}
    ScopedConnection& operator=(ScopedConnection&& other) noexcept {
        if (this != &other) {
            _connection.Disconnect();
            _connection = std::exchange(other._connection, {});
        }
        return *this;
    }
    ScopedConnection& operator=(Connection connection) {
        _connection.Disconnect();
        _connection = std::move(connection);
        return *this;
    }
    ~ScopedConnection() { _connection.Disconnect(); }

    bool Connected() const { return _connection.Connected(); }
    explicit operator bool() const { return Connected(); }
    void Disconnect() { _connection.Disconnect(); }
    // Gives the connection up without disconnecting it.
    Connection Release() { return std::exchange(_connection, {}); }

private:
    Connection _connection;
};

} // namespace engine
