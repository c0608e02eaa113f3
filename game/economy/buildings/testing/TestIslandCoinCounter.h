#pragma once
// The test island's coin counter: a text that shows the wallet's coins and
// follows every change of them. The real HUD replaces it.
#include "engine/content/FieldVisitor.h"
#include "engine/scene/Component.h"
#include "engine/signals/Connection.h"
#include "game/save/SaveSignals.h"

namespace engine {
class SignalBus;
class Text;
} // namespace engine

namespace game {

class IUserSaveModel;

class TestIslandCoinCounter : public engine::Component {
public:
    engine::Text* label = nullptr;

    void Inject(engine::Resolver& r) override;
    void DescribeFields(engine::FieldVisitor& f) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ProcessCurrencyChanged(const CurrencyChangedSignal& signal);
    void Show(int32_t coins);

    engine::SignalBus* _signalBus = nullptr;
    engine::ScopedConnection _currencyChanged; // while enabled
    IUserSaveModel* _userSaveModel = nullptr;
};

} // namespace game
