/*
 * Writes the saved coin amount into a text when enabled, then rewrites it on each coin change
 * signal until disabled. Inject has to run before OnEnable; without a save model the text starts
 * at 0.
 */
#include "game/economy/buildings/testing/TestIslandCoinCounter.h"

#include <string>

#include "engine/di/Resolver.h"
#include "engine/signals/SignalBus.h"
#include "engine/ui/Text.h"
#include "game/save/IUserSaveModel.h"

namespace game {

void TestIslandCoinCounter::Inject(engine::Resolver& r) {
    _signalBus = r.TryResolve<engine::SignalBus>();
    _userSaveModel = r.TryResolve<IUserSaveModel>();
}

void TestIslandCoinCounter::DescribeFields(engine::FieldVisitor& f) { f("label", label); }

void TestIslandCoinCounter::OnEnable() {
    if (_signalBus)
        _currencyChanged = _signalBus->Subscribe<CurrencyChangedSignal>(this, &TestIslandCoinCounter::ProcessCurrencyChanged);
    // Changes fired while disabled are missed, so the total is read afresh here.
    Show(_userSaveModel ? _userSaveModel->GetCurrencyAmount(ECurrencyType::Coin) : 0);
}

void TestIslandCoinCounter::OnDisable() {
    _currencyChanged.Disconnect();
}

void TestIslandCoinCounter::ProcessCurrencyChanged(const CurrencyChangedSignal& signal) {
    // Shows the signal's total rather than adding a difference, so the text cannot drift.
    if (signal.CurrencyType == ECurrencyType::Coin) Show(signal.TotalAmount);
}

void TestIslandCoinCounter::Show(int32_t coins) {
    if (label) label->SetText(std::to_string(coins));
}

} // namespace game
