#pragma once
// Data of the upgrade window: what to run when the player closes it with its
// close button (the level controller drives the car back out of the building).
#include <functional>
#include <utility>

#include "game/common/IBaseWindowData.h"

namespace game {

class UpgradeWindowData : public IBaseWindowData {
public:
    UpgradeWindowData() = default;
    explicit UpgradeWindowData(std::function<void()> onClose) : OnClose(std::move(onClose)) {}

    std::function<void()> OnClose; // may be empty
};

} // namespace game
