/*
 * Draws one skin entry and forwards its press. Setup is a full refresh: it stores what the getters
 * return, picks the price or label to show, picks the colour face or the icon, and binds the
 * button only if the skin can be pressed. ProcessClick runs the stored action, which may lead back
 * into Setup. The worn mark is not part of Setup, so the owner sets it through SetWorn.
 */
#include "game/ui/upgrade/SkinButtonWidget.h"

#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/ui/UiText.h"

namespace game {

void SkinButtonWidget::DescribeFields(engine::FieldVisitor& f) {
    f("actionButton", actionButton);
    f("priceAvailable", priceAvailable);
    f("priceUnavailable", priceUnavailable);
    f("priceAvailableText", priceAvailableText);
    f("priceUnavailableText", priceUnavailableText);
    f("sprite", sprite);
    f("bgSprite", bgSprite);
    f("modelLooks", modelLooks);
    f("plainLook", plainLook);
    f("nameLabel", nameLabel);
    f("wornMark", wornMark);
    f("ownedLabel", ownedLabel);
    f("freeLabel", freeLabel);
    f("priceIcons", priceIcons);
    f("coinSprite", coinSprite);
    f("gemSprite", gemSprite);
}

void SkinButtonWidget::Setup(std::function<void()> action, const SkinData& data, bool purchased, bool noMoneyNow) {
    name = data.Name();
    noMoney = noMoneyNow;
    onClick = std::move(action);
    requiredMoney = data.Price();
    // Setup runs again on every refresh, so the old listener goes first; only the pressable path
    // at the end adds it back.
    if (actionButton) actionButton->RemoveAllListeners();

    // A free skin shows the free label where the price goes; a page without
    // one keeps showing its price.
    const bool free = !purchased && data.Price() <= 0 && freeLabel;
    // At most one price look is visible. An unowned skin at 100 shows the available look if the
    // money is there and the unavailable one if not; an owned skin hides both.
    if (priceAvailable) priceAvailable->SetActive(!noMoney && !purchased && !free);
    if (priceUnavailable) priceUnavailable->SetActive(noMoney && !purchased && !free);
    if (ownedLabel) ownedLabel->SetActive(purchased);
    if (freeLabel) freeLabel->SetActive(free);
    const std::string price = FormatNumber(data.Price());
    if (priceAvailableText) priceAvailableText->SetText(price);
    if (priceUnavailableText) priceUnavailableText->SetText(price);
    for (engine::UiImage* icon : priceIcons)
        (data.PriceCurrency() == ECurrencyType::Gem ? gemSprite : coinSprite).ApplyTo(icon);
    if (nameLabel) nameLabel->SetText(data.Name());

    if (sprite) sprite->sprite = data.Sprite();
    if (data.Type() == ESkinType::Color) {
        if (bgSprite) {
            // The first colour is the button's face; a colour skin without one keeps the authored face.
            if (!data.Colors().empty()) bgSprite->color = data.Colors().front().ToColor();
            bgSprite->GetNode().SetActive(true);
        }
        if (sprite) sprite->GetNode().SetActive(false);
    } else {
        if (sprite) {
            // An owned icon is drawn untinted; an unowned one gets black at about half opacity
            // (128/255).
            sprite->color = purchased ? engine::Color{1, 1, 1, 1} : engine::Color{0, 0, 0, 128.0f / 255.0f};
            sprite->GetNode().SetActive(true);
        }
        if (bgSprite) bgSprite->GetNode().SetActive(false);
        ShowLook(data.Name());
    }

    if (!actionButton) return;
    // An owned skin stays pressable however low the balance is, because putting it on costs
    // nothing.
    if (noMoney && !purchased) {
        actionButton->SetInteractable(false);
        return;
    }
    actionButton->SetInteractable(true);
    actionButton->AddListener(this, &SkinButtonWidget::ProcessClick);
}

void SkinButtonWidget::ShowLook(const std::string& skinName) {
    bool found = false;
    if (modelLooks)
        for (engine::Node* look : modelLooks->Children()) {
            // The first child with the skin's name wins; a later child of the same name is hidden.
            const bool mine = !found && look->Name() == skinName;
            look->SetActive(mine);
            found = found || mine;
        }
    // Without modelLooks nothing is found either, so the plain look also covers that case.
    if (plainLook) plainLook->SetActive(!found);
}

void SkinButtonWidget::SetWorn(bool worn) {
    if (wornMark) wornMark->SetActive(worn);
}

void SkinButtonWidget::ProcessClick() {
    // The action may set this widget up again, which replaces onClick while it runs.
    if (auto action = onClick) action();
}

void SkinButtonWidget::OnDestroy() {
    // The listener points at this widget, so it must not stay on the button once the widget is
    // gone.
    if (actionButton) actionButton->RemoveAllListeners();
}

} // namespace game
