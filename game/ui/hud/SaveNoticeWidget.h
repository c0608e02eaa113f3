#pragma once
// A small line on the HUD while the save files are behind the game's memory
// (disk full, read-only folder): the player's progress is kept and written as
// soon as the device lets it, and the notice goes away once it is.
#include <string>

#include "game/ui/BaseWidget.h"
#include <vector>
#include "engine/signals/Connection.h"

namespace engine {
class Node;
class SignalBus;
class Text;
} // namespace engine

namespace game {

class SaveDataModel;
struct SaveWriteStatusSignal;

class SaveNoticeWidget : public BaseWidget {
public:
    engine::Node* panel = nullptr; // shown while the saves fail
    engine::Text* label = nullptr;
    std::string message = "Progress can't be saved right now.\nIt is kept and saved as soon as it can be.";

    void DescribeFields(engine::FieldVisitor& f) override;
    void Inject(engine::Resolver& r) override;
    void Start() override;
    void Show() override;
    void Hide() override;
    void OnDestroy() override { Hide(); }

    void ProcessSaveWriteStatus(const SaveWriteStatusSignal& signal);
    bool Showing() const { return _showing; }

private:
    void SetShowing(bool showing);

    SaveDataModel* _store = nullptr;
    engine::SignalBus* _signalBus = nullptr;
    engine::ScopedConnection _writeStatus; // held while shown
    bool _showing = false;
};

} // namespace game
