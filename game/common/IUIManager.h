#pragma once
// What the core flow needs of the window manager: windows by type. The window
// manager lives in the UI module, which builds on this one, so core code talks
// to it through this interface.
#include <memory>

#include "game/common/EWindowType.h"
#include "game/common/IBaseWindowData.h"

namespace game {

class IUIManager {
public:
    virtual ~IUIManager() = default;
    // Starts showing; the window appears later. `data` may be null for windows without data.
    virtual void Show(EWindowType type, std::shared_ptr<IBaseWindowData> data) = 0;
    virtual void UpdateWindow(EWindowType type, std::shared_ptr<IBaseWindowData> data) = 0;
    virtual void Hide(EWindowType type) = 0;
    // True from the window's registration until its hide animation has ended.
    virtual bool IsShow(EWindowType type) const = 0;
};

} // namespace game
