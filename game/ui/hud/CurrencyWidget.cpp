/*
 * Keeps one text label at the amount of a single currency. Show reads the saved amount and then
 * listens for changes; each signal carries the new total, so nothing is summed here. Hide stops
 * listening, and the next Show reads the amount afresh.
 */
#include "game/ui/hud/CurrencyWidget.h"

#include "engine/content/FieldVisitor.h"
#include "engine/di/Resolver.h"
#include "engine/signals/SignalBus.h"
#include "engine/ui/Text.h"
#include "game/save/IUserSaveModel.h"
#include "game/save/SaveSignals.h"
#include "game/ui/hud/LabelFormat.h"

namespace game {

void CurrencyWidget::DescribeFields(engine::FieldVisitor& f) {
    f("label", label);
    f("labelFormat", labelFormat);
    f("currencyType", currencyType);
}

void CurrencyWidget::Inject(engine::Resolver& r) {
    _userSaveModel = r.TryResolve<IUserSaveModel>();
    _signalBus = r.TryResolve<engine::SignalBus>();
}

void CurrencyWidget::SetLabel(int32_t amount) {
    if (label) label->text = FormatLabel(labelFormat, amount);
}

void CurrencyWidget::Show() {
    SetLabel(_userSaveModel ? _userSaveModel->GetCurrencyAmount(currencyType) : 0);
    // Showing twice without a Hide in between keeps the one subscription.
    if (_signalBus && !_currencyChanged)
        _currencyChanged = _signalBus->Subscribe<CurrencyChangedSignal>(this, &CurrencyWidget::ProcessCurrencyChanged);
}

void CurrencyWidget::Hide() { _currencyChanged.Disconnect(); }

void CurrencyWidget::ProcessCurrencyChanged(const CurrencyChangedSignal& signal) {
    // Other currencies share this signal type, so those are passed over.
    if (signal.CurrencyType == currencyType) SetLabel(signal.TotalAmount);
}

} // namespace game
