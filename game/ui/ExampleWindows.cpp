/*
 * The close buttons hide their windows by type through UIManager, which destroys them once the
 * hide has ended. The window with data stores a record first and then redraws its title from it.
 * The controller checks IsShow before each request, so repeated calls are mostly dropped quietly.
 */
#include "game/ui/ExampleWindows.h"

#include "engine/content/FieldVisitor.h"
#include "engine/di/Resolver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/common/IUIManager.h"
#include "game/ui/UIManager.h"

namespace game {

void ExampleWindow::DescribeFields(engine::FieldVisitor& f) {
    BaseWindow::DescribeFields(f);
    f("closeButton", closeButton);
}

void ExampleWindow::VirtualAwake() {
    // The base connects the animator's behaviours; without this call an animated window would
    // never report that its hide has ended, and UIManager would keep it.
    BaseWindow::VirtualAwake();
    if (closeButton) _close = closeButton->OnClick().Connect(this, &ExampleWindow::ProcessClose);
}

void ExampleWindow::ProcessClose() {
    if (uiManager) uiManager->Hide(WindowType());
}

void ExampleWindowWithData::DescribeFields(engine::FieldVisitor& f) {
    BaseWindow::DescribeFields(f);
    f("titleText", titleText);
    f("closeButton", closeButton);
}

void ExampleWindowWithData::VirtualAwake() {
    BaseWindow::VirtualAwake();
    if (closeButton) _close = closeButton->OnClick().Connect(this, &ExampleWindowWithData::ProcessClose);
}

void ExampleWindowWithData::Show(std::shared_ptr<IBaseWindowData> data) {
    BaseWindowWithData::Show(std::move(data));
    // Has to follow the base call, which is what stores the new record in Data.
    Refresh();
}

void ExampleWindowWithData::UpdateWindow(std::shared_ptr<IBaseWindowData> data) {
    BaseWindowWithData::UpdateWindow(std::move(data));
    Refresh();
}

void ExampleWindowWithData::Refresh() {
    // A refused record leaves Data alone, so the title keeps the last accepted name; until one is
    // accepted, Data is null and the text is not touched.
    if (titleText && Data) titleText->SetText(Data->TestName);
}

void ExampleWindowWithData::ProcessClose() {
    if (uiManager) uiManager->Hide(WindowType());
}

void ExampleUIController::Inject(engine::Resolver& r) { _uiManager = r.TryResolve<IUIManager>(); }

void ExampleUIController::ShowExample() {
    // With UIManager, IsShow is still false while the template loads, so a second call in that
    // time gets through here and is refused there with an error.
    if (_uiManager && !_uiManager->IsShow(EWindowType::Example)) _uiManager->Show(EWindowType::Example, nullptr);
}

void ExampleUIController::HideExample() {
    if (_uiManager && _uiManager->IsShow(EWindowType::Example)) _uiManager->Hide(EWindowType::Example);
}

void ExampleUIController::ShowExampleWithParam(std::string testName) {
    if (_uiManager && !_uiManager->IsShow(EWindowType::ExampleWithParam))
        _uiManager->Show(EWindowType::ExampleWithParam, std::make_shared<ExampleWindowData>(std::move(testName)));
}

void ExampleUIController::HideExampleWithParam() {
    if (_uiManager && _uiManager->IsShow(EWindowType::ExampleWithParam)) _uiManager->Hide(EWindowType::ExampleWithParam);
}

} // namespace game
