#pragma once
// Data of the hire window: what to run when the player closes it (the level
// controller gives the car its movement back).
#include <functional>
#include <utility>

#include "game/common/IBaseWindowData.h"

namespace game {

class HireWindowData : public IBaseWindowData {
public:
    HireWindowData() = default;
    explicit HireWindowData(std::function<void()> onClose) : OnClose(std::move(onClose)) {}

    std::function<void()> OnClose; // may be empty
};

} // namespace game
