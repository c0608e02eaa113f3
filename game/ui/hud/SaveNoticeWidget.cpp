#include "game/ui/hud/SaveNoticeWidget.h"

#include "engine/content/FieldVisitor.h"
#include "engine/di/Resolver.h"
#include "engine/scene/Node.h"
#include "engine/signals/SignalBus.h"
#include "engine/ui/Text.h"
#include "game/save/SaveDataModel.h"
#include "game/save/SaveSignals.h"

namespace game {

void SaveNoticeWidget::DescribeFields(engine::FieldVisitor& f) {
    f("panel", panel);
    f("label", label);
    f("message", message);
}

void SaveNoticeWidget::Inject(engine::Resolver& r) {
    _store = r.TryResolve<SaveDataModel>();
    _signalBus = r.TryResolve<engine::SignalBus>();
}

// Hidden until a write fails, also before the window is first shown.
void SaveNoticeWidget::Start() {
    SetShowing(_store && _store->WriteStatus().failing);
}

void SaveNoticeWidget::Show() {
    // A write may have failed before the HUD came up (a read-only folder at start).
    SetShowing(_store && _store->WriteStatus().failing);
    if (_signalBus && !_writeStatus && _signalBus->IsDeclared<SaveWriteStatusSignal>())
        _writeStatus = _signalBus->Subscribe<SaveWriteStatusSignal>(this, &SaveNoticeWidget::ProcessSaveWriteStatus);
}

void SaveNoticeWidget::Hide() { _writeStatus.Disconnect(); }

void SaveNoticeWidget::ProcessSaveWriteStatus(const SaveWriteStatusSignal& signal) { SetShowing(signal.Failing); }

void SaveNoticeWidget::SetShowing(bool showing) {
    _showing = showing;
    if (label && showing) label->SetText(message);
    if (panel) panel->SetActive(showing);
}

} // namespace game
