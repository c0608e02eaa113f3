#pragma once
// A window shown with a data record of type TData. Data keeps the last record
// accepted; a record of another type is refused with an error and the window
// keeps (and still shows) what it had.
#include <memory>
#include <string>

#include "engine/content/TypeName.h"
#include "engine/core/Log.h"
#include "game/ui/BaseWindow.h"

namespace game {

template <class TData> class BaseWindowWithData : public BaseWindow {
public:
    using BaseWindow::Show;

    void Show(std::shared_ptr<IBaseWindowData> data) override {
        TryUpdateData(data);
        BaseWindow::Show(std::move(data));
    }
    void UpdateWindow(std::shared_ptr<IBaseWindowData> data) override { TryUpdateData(data); }

protected:
    std::shared_ptr<TData> Data;

    void TryUpdateData(const std::shared_ptr<IBaseWindowData>& data) {
        if (auto typed = std::dynamic_pointer_cast<TData>(data)) {
            Data = std::move(typed);
            return;
        }
        const IBaseWindowData* raw = data.get();
        const std::string actual = raw ? engine::TypeName(typeid(*raw)) : std::string("null");
        engine::Log::Error("Try set data with " + actual + " type to " + engine::TypeName<TData>() + " in " +
                               GetNode().Name(),
                           this);
    }
};

} // namespace game
