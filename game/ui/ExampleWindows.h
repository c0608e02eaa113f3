#pragma once
// Two small windows that exercise the window protocol (one plain, one with a
// data record) and a controller that opens and closes them.
#include <string>

#include "game/ui/BaseWindow.h"
#include "game/ui/BaseWindowWithData.h"

namespace engine {
class Button;
class Text;
} // namespace engine

namespace game {

class ExampleWindowData : public IBaseWindowData {
public:
    explicit ExampleWindowData(std::string testName = "") : TestName(std::move(testName)) {}
    std::string TestName;
};

// Closes itself through the window manager when its close button is pressed.
class ExampleWindow : public BaseWindow {
public:
    engine::Button* closeButton = nullptr;

    EWindowType WindowType() const override { return EWindowType::Example; }
    void DescribeFields(engine::FieldVisitor& f) override;
    void VirtualAwake() override;

private:
    void ProcessClose();

    engine::ScopedConnection _close;
};

// Shows the data's TestName in its title.
class ExampleWindowWithData : public BaseWindowWithData<ExampleWindowData> {
public:
    engine::Text* titleText = nullptr;
    engine::Button* closeButton = nullptr;

    EWindowType WindowType() const override { return EWindowType::ExampleWithParam; }
    void DescribeFields(engine::FieldVisitor& f) override;
    void VirtualAwake() override;
    void Show(std::shared_ptr<IBaseWindowData> data) override;
    void UpdateWindow(std::shared_ptr<IBaseWindowData> data) override;
    const ExampleWindowData* CurrentData() const { return Data.get(); }

private:
    void Refresh();
    void ProcessClose();

    engine::ScopedConnection _close;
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
