/*
 * Keeps flush hooks in a shared list and runs them before the store writes its documents. A
 * Registration holds a weak reference and an id, so its removal does nothing once the service is
 * gone.
 */
#include "game/save/PendingSaveWrites.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "game/save/SaveDataModel.h"

namespace game {

struct PendingSaveWrites::Hooks {
    struct Entry {
        uint64_t id;
        std::function<void()> flush;
    };
    std::vector<Entry> entries;
    // Starts at 1 because 0 marks an inactive registration.
    uint64_t nextId = 1;
};

PendingSaveWrites::Registration& PendingSaveWrites::Registration::operator=(Registration&& other) noexcept {
    if (this != &other) {
        // Drops the hook held so far; overwriting its id would leave it registered with no way to
        // remove it.
        Reset();
        _hooks = std::move(other._hooks);
        _id = other._id;
        other._id = 0;
    }
    return *this;
}

void PendingSaveWrites::Registration::Reset() {
    if (auto hooks = _hooks.lock()) {
        auto& e = hooks->entries;
        for (auto it = e.begin(); it != e.end(); ++it)
            if (it->id == _id) {
                e.erase(it);
                break;
            }
    }
    _hooks.reset();
    _id = 0;
}

PendingSaveWrites::PendingSaveWrites(SaveDataModel* store) : _store(store), _hooks(std::make_shared<Hooks>()) {}

PendingSaveWrites::~PendingSaveWrites() = default;

PendingSaveWrites::Registration PendingSaveWrites::Register(std::function<void()> flush) {
    Registration r;
    r._hooks = _hooks;
    r._id = _hooks->nextId++;
    _hooks->entries.push_back({r._id, std::move(flush)});
    return r;
}

bool PendingSaveWrites::FlushAll() {
    // A copy: a hook may drop its own registration (or another's) while it runs.
    const auto entries = _hooks->entries;
    // A hook removed during the loop still runs from the copy; one added meanwhile waits for the
    // next call.
    for (const auto& entry : entries) {
        try {
            entry.flush();
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("A pending save write failed while the game was closing: ") + e.what());
        }
    }
    // Only the store decides the result: a hook that threw does not make it false.
    return _store ? _store->FlushUnwritten() : true;
}

} // namespace game
