#pragma once
// Everything that is not on disk yet, written at once before the game exits
// (window closed, SIGTERM, SIGINT). Components that hold back a write (the
// factory's delayed save, a buy zone paid coin by coin) register a hook that
// finishes their batch; the store then writes every document whose memory
// differs from its file.
//
//   _pendingWrite = pendingWrites->Register([this] { FinishBatchNow(); });  // member; destruction removes it
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace game {

class SaveDataModel;

class PendingSaveWrites {
    struct Hooks;

public:
    // Removes its hook when destroyed or reset; safe to outlive the service.
    class Registration {
    public:
        Registration() = default;
        Registration(Registration&& other) noexcept { *this = std::move(other); }
        Registration& operator=(Registration&& other) noexcept;
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;
        ~Registration() { Reset(); }
        void Reset();
        bool IsActive() const { return _id != 0 && !_hooks.expired(); }

    private:
        friend class PendingSaveWrites;
        std::weak_ptr<Hooks> _hooks;
        uint64_t _id = 0;
    };

    // `store` may be null (tools without saves): only the hooks run.
    explicit PendingSaveWrites(SaveDataModel* store);
    ~PendingSaveWrites();
    PendingSaveWrites(const PendingSaveWrites&) = delete;
    PendingSaveWrites& operator=(const PendingSaveWrites&) = delete;

    [[nodiscard]] Registration Register(std::function<void()> flush);

    // Runs every hook in registration order (one that throws is logged and the
    // others still run), then writes what the files lack. True when every
    // file holds its document.
    bool FlushAll();

private:
    SaveDataModel* _store;
    std::shared_ptr<Hooks> _hooks;
};

} // namespace game
