#pragma once
// The loading screen shown by the start-up sequence while the game scene and
// the first island load. Cycles its label through `loadingTexts` on real time
// (it keeps going while the game's time scale is 0); once told that loading
// is done it shows `loadedText` and hides itself `loadedFinishDuration` later.
#include <string>
#include <vector>

#include "engine/tween/TweenHandle.h"
#include "game/core/loading/LoadingWindowData.h"
#include "game/ui/BaseWindowWithData.h"

namespace engine {
class Text;
}

namespace game {

class LoadingWindow : public BaseWindowWithData<LoadingWindowData> {
public:
    engine::Text* loadingLabel = nullptr;
    std::vector<std::string> loadingTexts; // at least one
    float loadingChangeDuration = 0.25f;   // seconds of real time per text
    std::string loadedText = "LOADING:D";
    float loadedFinishDuration = 0.25f; // seconds of real time before hiding

    EWindowType WindowType() const override { return EWindowType::Loading; }

    void DescribeFields(engine::FieldVisitor& f) override;
    void OnDisable() override;

    using BaseWindowWithData<LoadingWindowData>::Show;
    void Show(std::shared_ptr<IBaseWindowData> data) override;
    void UpdateWindow(std::shared_ptr<IBaseWindowData> data) override;
    void Hide() override;
    void ProcessShowed() override;

    bool IsLoaded() const { return isLoaded; }

private:
    void PlayLoading();
    void ProcessLoadingFinished();
    void StopTween();
    void SetLabel(const std::string& text);
    void ShowError(const std::string& text);

    engine::TweenHandle tween; // the running timer, if any
    bool isLoaded = false;
    int counter = 0;
};

} // namespace game
