#pragma once
// Two small windows that exercise the window protocol (one plain, one with a
// data record) and a controller that opens and closes them.
#include <string>

#include "game/ui/BaseWindow.h"
#include "game/ui/BaseWindowWithData.h"

namespace game {

class ExampleWindowData : public IBaseWindowData {
public:
    explicit ExampleWindowData(std::string testName = "") : TestName(std::move(testName)) {}
    std::string TestName;
};

class ExampleWindow : public BaseWindow {
public:
    EWindowType WindowType() const override { return EWindowType::Example; }
};

class ExampleWindowWithData : public BaseWindowWithData<ExampleWindowData> {
public:
    EWindowType WindowType() const override { return EWindowType::ExampleWithParam; }
    const ExampleWindowData* CurrentData() const { return Data.get(); }
};

class IUIManager;

class ExampleUIController : public engine::Component {
public:
    void Inject(engine::Resolver& r) override;
    void ShowExample();
    void HideExample();
    void ShowExampleWithParam(std::string testName);
    void HideExampleWithParam();

private:
    IUIManager* _uiManager = nullptr;
};

} // namespace game
