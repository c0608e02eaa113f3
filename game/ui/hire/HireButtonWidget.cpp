/*
 * Draws one hire card from a bot's table data, a level and a price, and passes clicks on to the
 * action its owner supplied. HireButtonWidget::Setup decides which sub-panels are active and hands
 * each its texts; HireButtonWidgetState::Setup switches the panel and fills the labels by
 * position. Setup can be repeated on the same card, and each call replaces the previous action and
 * listener.
 */
#include "game/ui/hire/HireButtonWidget.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/ui/UiText.h"

namespace game {

void HireButtonWidgetState::DescribeFields(engine::FieldVisitor& f) {
    f("_textDataFields", _textDataFields);
    f("_bgSprite", _bgSprite);
    f("_images", _images);
}

// Texts match labels by index: surplus texts are dropped with a warning, an unset label is
// skipped, and labels beyond the last text keep what they had.
void HireButtonWidgetState::Setup(bool enabled, const std::vector<std::string>* stringFieldsData,
                                  const std::string& botName) {
    GetNode().SetActive(enabled);
    if (!stringFieldsData) return;
    for (size_t i = 0; i < stringFieldsData->size(); ++i) {
        if (i >= _textDataFields.size()) {
            engine::Log::Warning("stringFieldData array is exceed _textDataFields size", this);
            break;
        }
        if (!_textDataFields[i]) {
            engine::Log::Warning("textField with index " + std::to_string(i) + " is not set", this);
            continue;
        }
        _textDataFields[i]->SetText((*stringFieldsData)[i]);
    }
    // The background colour is picked only on the first call that brings texts; a bot without an
    // entry in _images keeps the authored colour.
    if (!_isSet && _bgSprite && !botName.empty()) {
        for (const BotImageData& image : _images)
            if (image.BotName == botName) {
                _bgSprite->color = image.Sprite;
                break;
            }
    }
    _isSet = true;
}

void HireButtonWidget::DescribeFields(engine::FieldVisitor& f) {
    f("_finger", _finger);
    f("_actionButton", _actionButton);
    f("_buyState", _buyState);
    f("_upgradeState", _upgradeState);
    f("_purchaseState", _purchaseState);
    f("_adsState", _adsState);
    f("_maxState", _maxState);
    f("_nameLabel", _nameLabel);
}

void HireButtonWidget::Setup(std::function<void()> action, const BotTierData& data, int32_t level, int32_t price,
                             bool noMoney, bool isTutor) {
    _botName = data.botName;
    _onClick = std::move(action);
    _noMoney = noMoney;
    RequiredMoney = price;
    _isDirty = false;
    // Cleared before the early returns below, so a card that becomes locked keeps no old listener
    // and a refreshed one does not fire twice.
    if (_actionButton) _actionButton->RemoveAllListeners();

    const int32_t n = static_cast<int32_t>(data.upgradeData.size());
    // A level past the table (a stored tier the table no longer has) reads its last entry.
    const CharTierData entry = n > 0 ? data.upgradeData[size_t(std::clamp(level, 0, n - 1))] : CharTierData{};
    const std::string lvl = FormatComposite("LVL {0}", FormatNumber(level + 1));

    const std::vector<std::string> buyTexts{data.botName};
    const std::vector<std::string> upgradeTexts{FormatNumber(entry.VisuaSpeedlVal), FormatNumber(entry.RealCapacityVal)};
    const std::vector<std::string> purchaseTexts{lvl, FormatNumber(price)};
    const std::vector<std::string> maxTexts{lvl};
    // Several panels can show together. With three table rows and a non-zero price, level 0 shows
    // buy and purchase, level 1 upgrade and purchase, and level 2 upgrade and max.
    if (_buyState) _buyState->Setup(level < 1, &buyTexts, data.botName);
    if (_upgradeState) _upgradeState->Setup(level > 0, &upgradeTexts, data.botName);
    if (_purchaseState) _purchaseState->Setup(price != 0 && level < n - 1, &purchaseTexts, "");
    if (_adsState) _adsState->Setup(price == 0, nullptr, "");
    if (_maxState) _maxState->Setup(level >= n - 1, &maxTexts, "");

    if (_nameLabel) _nameLabel->SetText(data.botName);
    if (_finger) _finger->SetActive(isTutor);

    if (!_actionButton) return;
    if (level >= n - 1 || noMoney) {
        _actionButton->SetInteractable(false);
        return;
    }
    _actionButton->SetInteractable(true);
    _actionButton->AddListener(this, &HireButtonWidget::ProcessClick);
}

void HireButtonWidget::ProcessClick() {
    // Runs a copy, because the action may call Setup on this same card, which replaces _onClick
    // while the call is still in progress.
    if (auto action = _onClick) action();
}

void HireButtonWidget::OnDestroy() {
    if (_actionButton) _actionButton->RemoveAllListeners();
}

} // namespace game
