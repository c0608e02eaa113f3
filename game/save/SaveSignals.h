#pragma once
// Signal of the save module: the save files fell behind the game's memory (a
// write failed) or caught up again. The HUD shows a small notice while Failing.
#include <string>

namespace game {

struct SaveWriteStatusSignal {
    bool Failing = false;
    std::string File;
    std::string Reason;
};

} // namespace game
