#pragma once
// A coin or gem counter: the saved amount when shown, then every change.
#include <string>

#include "game/common/ECurrencyType.h"
#include "game/ui/BaseWidget.h"
#include <vector>
#include "engine/signals/Connection.h"

namespace engine {
class SignalBus;
class Text;
} // namespace engine

namespace game {

class IUserSaveModel;
struct CurrencyChangedSignal;

class CurrencyWidget : public BaseWidget {
public:
    engine::Text* label = nullptr;
    std::string labelFormat = "{0}";
    ECurrencyType currencyType = ECurrencyType::Coin;

    void DescribeFields(engine::FieldVisitor& f) override;
    void Inject(engine::Resolver& r) override;
    void Show() override;
    void Hide() override;
    void OnDestroy() override { Hide(); }

    void ProcessCurrencyChanged(const CurrencyChangedSignal& signal);

private:
    void SetLabel(int32_t amount);

    IUserSaveModel* _userSaveModel = nullptr;
    engine::SignalBus* _signalBus = nullptr;
    engine::ScopedConnection _currencyChanged; // held while shown
};

} // namespace game
