#include "game/ui/ExampleWindows.h"

#include "engine/di/Resolver.h"
#include "game/core/states/IUIManager.h"

namespace game {

void ExampleUIController::Inject(engine::Resolver& r) { _uiManager = r.TryResolve<IUIManager>(); }

void ExampleUIController::ShowExample() {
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
