#pragma once
// One card of the hire window: a bot not yet hired (its name and hiring
// price), or a hired bot (its speed and capacity, the next level's price), or a
// bot at its last level. The card switches sub-panels by state; the code fixes
// only which panel shows and which text goes into which label.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/economy/BotTierData.h"

namespace engine {
class Button;
class Node;
class Text;
class UiImage;
} // namespace engine

namespace game {

// The card background for one bot.
struct BotImageData {
    std::string BotName;
    engine::Color Sprite = engine::Color::White(); // the face colour of the card for that bot

    void DescribeFields(engine::FieldVisitor& f) {
        f("BotName", BotName);
        f("Sprite", Sprite);
    }
};

// One sub-panel of a card.
class HireButtonWidgetState : public engine::Component {
public:
    std::vector<engine::Text*> _textDataFields;
    engine::UiImage* _bgSprite = nullptr; // may be absent
    std::vector<BotImageData> _images;

    void DescribeFields(engine::FieldVisitor& f) override;
    // `stringFieldsData` null: only switch the panel.
    void Setup(bool enabled, const std::vector<std::string>* stringFieldsData, const std::string& botName);

private:
    bool _isSet = false;
};

class HireButtonWidget : public engine::Component {
public:
    engine::Node* _finger = nullptr; // the hint over the free first hire
    engine::Button* _actionButton = nullptr;
    HireButtonWidgetState* _buyState = nullptr;
    HireButtonWidgetState* _upgradeState = nullptr;
    HireButtonWidgetState* _purchaseState = nullptr;
    HireButtonWidgetState* _adsState = nullptr;
    HireButtonWidgetState* _maxState = nullptr;
    engine::Text* _nameLabel = nullptr; // optional: the bot's name in every state

    void DescribeFields(engine::FieldVisitor& f) override;
    void OnDestroy() override;

    void Setup(std::function<void()> action, const BotTierData& data, int32_t level, int32_t price, bool noMoney,
               bool isTutor);

    int32_t RequiredMoney = 0;
    bool NoMoney() const { return _noMoney; }
    const std::string& BotName() const { return _botName; }
    bool isDirty() const { return _isDirty; }
    void MarkAsDirty() { _isDirty = true; }

private:
    void ProcessClick();

    std::function<void()> _onClick;
    bool _noMoney = false;
    std::string _botName;
    bool _isDirty = false;
};

} // namespace game
