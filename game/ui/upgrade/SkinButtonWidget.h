#pragma once
// One skin on a skin page: its icon or colour, its price (an affordable and an
// unaffordable look), and the button that puts it on or buys it. An owned skin
// shows no price, a skin that costs nothing says it is free instead of a
// price of 0; an unaffordable one cannot be pressed.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/economy/SkinData.h"
#include "game/ui/UiSpriteLook.h"

namespace engine {
class Button;
class Node;
class Text;
class UiImage;
} // namespace engine

namespace game {

class SkinButtonWidget : public engine::Component {
public:
    engine::Button* actionButton = nullptr;
    engine::Node* priceAvailable = nullptr;
    engine::Node* priceUnavailable = nullptr;
    engine::Text* priceAvailableText = nullptr;
    engine::Text* priceUnavailableText = nullptr;
    engine::UiImage* sprite = nullptr;   // the skin's icon (model skins)
    engine::UiImage* bgSprite = nullptr; // the skin's colour (colour skins)
    // Outfits drawn in the icon: the child of modelLooks named after the skin
    // is shown; plainLook stands in for an outfit without one.
    engine::Node* modelLooks = nullptr;
    engine::Node* plainLook = nullptr;
    // Beyond the essentials: the skin's name, marks on owned and worn skins,
    // and the price icons, which show a gem for gem prices.
    engine::Text* nameLabel = nullptr;
    engine::Node* wornMark = nullptr;
    engine::Node* ownedLabel = nullptr; // where the price was, once owned
    engine::Node* freeLabel = nullptr;  // where the price was, for a free skin not yet owned
    std::vector<engine::UiImage*> priceIcons;
    UiSpriteLook coinSprite;
    UiSpriteLook gemSprite;

    void DescribeFields(engine::FieldVisitor& f) override;
    void OnDestroy() override;

    void Setup(std::function<void()> action, const SkinData& data, bool purchased, bool noMoney);
    void SetWorn(bool worn);

    const std::string& Name() const { return name; }
    int32_t RequiredMoney() const { return requiredMoney; }
    bool NoMoney() const { return noMoney; }

private:
    void ProcessClick();
    void ShowLook(const std::string& skinName);

    std::function<void()> onClick;
    int32_t requiredMoney = 0;
    bool noMoney = false;
    std::string name;
};

} // namespace game
