#include "game/ui/loading/LoadingWindow.h"

#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Text.h"
#include "game/ui/UIManager.h"

namespace game {

void LoadingWindow::DescribeFields(engine::FieldVisitor& f) {
    BaseWindowWithData<LoadingWindowData>::DescribeFields(f);
    f("loadingLabel", loadingLabel);
    f("loadingTexts", loadingTexts);
    f("loadingChangeDuration", loadingChangeDuration);
    f("loadedText", loadedText);
    f("loadedFinishDuration", loadedFinishDuration);
}

void LoadingWindow::Show(std::shared_ptr<IBaseWindowData> data) {
    TryUpdateData(data);
    isLoaded = Data && Data->IsLoaded;
    if (Data && !Data->ErrorText.empty()) ShowError(Data->ErrorText);
    else if (isLoaded) ProcessLoadingFinished();
    else PlayLoading();
    // Last: without an animator the show ends inside this call, and OnShowed
    // may run the whole start-up (even report loading done) before it returns.
    BaseWindow::Show(std::move(data));
}

void LoadingWindow::UpdateWindow(std::shared_ptr<IBaseWindowData> data) {
    BaseWindowWithData<LoadingWindowData>::UpdateWindow(std::move(data));
    if (Data && !Data->ErrorText.empty()) {
        ShowError(Data->ErrorText);
        return;
    }
    if (!Data || Data->IsLoaded == isLoaded) return;
    isLoaded = Data->IsLoaded;
    ProcessLoadingFinished();
}

void LoadingWindow::Hide() {
    StopTween();
    BaseWindowWithData<LoadingWindowData>::Hide();
}

void LoadingWindow::ProcessShowed() {
    // Keep the record alive through the call: the callback may update this window.
    if (auto data = Data; data && data->OnShowed) data->OnShowed();
    BaseWindowWithData<LoadingWindowData>::ProcessShowed();
}

void LoadingWindow::PlayLoading() {
    StopTween();
    counter = 0;
    if (loadingTexts.empty()) {
        engine::Log::Error("Loading window '" + GetNode().Name() + "' has no loadingTexts; the label stays as authored",
                           this);
        return;
    }
    SetLabel(loadingTexts[0]);
    tween = engine::TweenSystem::Of(GetWorld())
                .DelayedCall(
                    loadingChangeDuration,
                    [this] {
                        ++counter;
                        SetLabel(loadingTexts[counter % loadingTexts.size()]);
                    },
                    engine::ETimeMode::Real)
                .SetLoops(-1)
                .SetTarget(this);
}

void LoadingWindow::ProcessLoadingFinished() {
    StopTween();
    SetLabel(loadedText);
    tween = engine::TweenSystem::Of(GetWorld())
                .DelayedCall(
                    loadedFinishDuration,
                    [this] {
                        if (uiManager) uiManager->Hide(EWindowType::Loading);
                        else Hide();
                    },
                    engine::ETimeMode::Real)
                .SetTarget(this);
}

// Nothing follows a failed load, so the window stays up with the text instead
// of cycling on as if something were still coming.
void LoadingWindow::ShowError(const std::string& text) {
    StopTween();
    SetLabel(text);
}

void LoadingWindow::StopTween() {
    tween.Kill();
    tween = {};
}

void LoadingWindow::SetLabel(const std::string& text) {
    if (loadingLabel) loadingLabel->SetText(text);
}

// The timers call back into this window; none may outlive it (OnDisable also
// runs on the way to destruction).
void LoadingWindow::OnDisable() { StopTween(); }

} // namespace game
