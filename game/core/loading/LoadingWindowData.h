#pragma once
// Data of the loading window: whether loading has finished, and what to run
// once the window's show animation has ended (the start-up sequence goes on
// from there).
#include <functional>
#include <string>
#include <utility>

#include "game/common/IBaseWindowData.h"

namespace game {

class LoadingWindowData : public IBaseWindowData {
public:
    LoadingWindowData(bool isLoaded, std::function<void()> onShowed)
        : IsLoaded(isLoaded), OnShowed(std::move(onShowed)) {}

    bool IsLoaded = false;
    std::function<void()> OnShowed; // may be empty
    // When set, loading has failed: the window stops its cycle, shows this text
    // and stays up.
    std::string ErrorText;
};

} // namespace game
