/*
 * Lists skins as buttons and handles buying, putting on and taking off. The base class runs the
 * shared flow: UpdateContent gets the records from ListedSkins, reuses or creates a widget for
 * each name, and SetupWidget gives it an action that returns through TryToBuy to ApplySkin. The
 * subclasses supply the storage: the car page keeps ownership per level in the progression save,
 * the player page in the user save. Show subscribes to currency changes and the reset button; Hide
 * and OnDestroy drop both.
 */
#include "game/ui/upgrade/SkinsWindowPage.h"

#include "engine/core/Log.h"
#include "engine/di/Resolver.h"
#include "engine/scene/Node.h"
#include "engine/signals/SignalBus.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/core/CustomTemplateFactory.h"
#include "game/save/SaveSignals.h"
#include "game/economy/SkinConfig.h"
#include "game/save/IProgressionSaveModel.h"
#include "game/save/IUserSaveModel.h"
#include "game/services/IVibrationManager.h"
#include "game/ui/upgrade/SkinButtonWidget.h"

namespace game {

void BaseSkinsWindowPage::DescribeFields(engine::FieldVisitor& f) {
    f("contentRect", contentRect);
    f("protoObject", protoObject);
    f("resetButton", resetButton);
}

void BaseSkinsWindowPage::Inject(engine::Resolver& r) {
    // These lookups may come back null, so the code below checks each pointer before using it.
    _userSaveModel = r.TryResolve<IUserSaveModel>();
    _progressionSaveModel = r.TryResolve<IProgressionSaveModel>();
    _skinConfig = r.TryResolve<SkinConfig>();
    _signalBus = r.TryResolve<engine::SignalBus>();
    _vibration = r.TryResolve<IVibrationManager>();
    _factory = r.TryResolve<CustomTemplateFactory>();
}

int32_t BaseSkinsWindowPage::LevelIdx() const {
    return _progressionSaveModel ? _progressionSaveModel->CurrentLevelIdx() : 0;
}

void BaseSkinsWindowPage::Show() {
    // Dropping old connections first keeps a second Show without a Hide from handling each signal
    // twice.
    RemoveHandlers();
    if (_signalBus)
        _subscriptions.push_back(_signalBus->Subscribe<CurrencyChangedSignal>(this, &BaseSkinsWindowPage::UpdateContent));
    // Active first: new buttons wake inside an active page and keep the look set up here.
    BaseUpgradeWindowPage::Show();
    UpdateContent();
    if (resetButton) _subscriptions.push_back(resetButton->OnClick().Connect(this, &BaseSkinsWindowPage::ResetSkin));
}

void BaseSkinsWindowPage::Hide() {
    RemoveHandlers();
    BaseUpgradeWindowPage::Hide();
}

void BaseSkinsWindowPage::OnDestroy() { RemoveHandlers(); }

void BaseSkinsWindowPage::RemoveHandlers() { _subscriptions.clear(); }

// The name is the widget's key, and it is set by Setup. Two records with the same name would
// therefore share one button, showing the later record.
SkinButtonWidget* BaseSkinsWindowPage::FindWidget(const std::string& name) const {
    for (SkinButtonWidget* w : widgets)
        if (w->Name() == name) return w;
    return nullptr;
}

// Builds one button from the template and adds it to widgets. On failure it returns null and
// leaves widgets unchanged, so UpdateContent skips that skin and tries again on its next run.
SkinButtonWidget* BaseSkinsWindowPage::CreateWidget() {
    if (!protoObject || !contentRect) {
        engine::Log::Error("Skin page '" + GetNode().Path() + "' needs contentRect and protoObject to list skins", this);
        return nullptr;
    }
    engine::Node* parent = contentRect->GetNode().Parent();
    engine::Node* copy = nullptr;
    // The factory is preferred; without it the template is built here and handed over to the
    // parent node.
    if (_factory) {
        copy = _factory->Instantiate(*protoObject, parent);
    } else {
        std::string error;
        if (auto built = protoObject->Build(&error)) copy = parent ? parent->AddChild(std::move(built)) : nullptr;
        if (!copy) engine::Log::Error("Skin page: cannot copy '" + protoObject.key + "': " + error, this);
    }
    if (!copy) return nullptr;
    copy->SetActive(true);
    auto* widget = copy->GetComponent<SkinButtonWidget>();
    if (!widget) {
        engine::Log::Error("Skin page: the template '" + protoObject.key + "' has no SkinButtonWidget", this);
        // The copy is already in the page at this point, so a useless one has to be removed again.
        copy->Destroy();
        return nullptr;
    }
    // The layout group may sit on contentRect or on its parent, so both are tried.
    for (engine::Node* n : {&contentRect->GetNode(), parent})
        if (auto* layout = n ? n->GetComponent<engine::LayoutGroup>() : nullptr) layout->Rebuild();
    widgets.push_back(widget);
    return widget;
}

void BaseSkinsWindowPage::UpdateContent() {
    // Null means no list is configured and is reported; an empty list simply adds no buttons.
    const std::vector<SkinData>* skins = ListedSkins();
    if (!skins) {
        engine::Log::Error("No car skins are configured for island " + std::to_string(LevelIdx()) +
                               " (SkinConfig.carSkinsPerLevels); the car skin page stays empty",
                           this);
        return;
    }
    const std::string worn = WornSkin();
    for (const SkinData& data : *skins) {
        // On the car page the empty name is the "no skin" entry, never sold.
        if (data.Name().empty() && Type() == EUpgradeWindowPageType::Car) continue;
        SkinButtonWidget* widget = FindWidget(data.Name());
        if (!widget) widget = CreateWidget();
        if (!widget) continue;
        SetupWidget(data, *widget);
        // An empty worn name means nothing is worn, so an entry whose own name is empty is not
        // marked by mistake.
        widget->SetWorn(!worn.empty() && worn == data.Name());
    }
}

void BaseSkinsWindowPage::SetupWidget(const SkinData& data, SkinButtonWidget& widget) {
    const bool purchased = IsOwned(data.Name());
    // Without a user save the balance counts as 0, which makes every priced, unowned skin
    // unaffordable. A balance equal to the price is enough: 80 against 80 is not short, 79 is.
    const int32_t balance = _userSaveModel ? _userSaveModel->GetCurrencyAmount(data.PriceCurrency()) : 0;
    // The widget lives as long as the page; the record is copied into the action.
    widget.Setup([this, data, w = &widget] { TryToBuy(data, *w); }, data, purchased, balance < data.Price());
}

// The record lives inside the running action. A refresh during the purchase replaces the widget's
// stored action, but ProcessClick runs its own copy, so the reference stays valid until this
// returns.
void BaseSkinsWindowPage::TryToBuy(const SkinData& data, SkinButtonWidget&) {
    // The balance is read again at the press, as it may differ from the one the button was set up
    // with. If it is now short, the press only refreshes the buttons.
    const int32_t balance = _userSaveModel ? _userSaveModel->GetCurrencyAmount(data.PriceCurrency()) : 0;
    if (!IsOwned(data.Name()) && data.Price() != 0 && balance < data.Price()) {
        UpdateContent();
        return;
    }
    ApplySkin(data);
    // Runs last so that the buttons show the ownership and worn skin that were just saved.
    UpdateContent();
}

void BaseSkinsWindowPage::ApplySkin(const SkinData& data) {
    // Ownership is checked before the price, so putting on an owned skin never charges again.
    if (IsOwned(data.Name())) {
        PutOn(data.Name());
        if (_vibration) _vibration->SelectionVibrate();
        return;
    }
    // A price of 80 is passed to AddCurrency as -80, and PutOn is reached only if that call
    // succeeds. Without a user save a priced skin is refused.
    if (data.Price() > 0) {
        // A refused payment (the balance is short) buys nothing.
        if (!_userSaveModel || !_userSaveModel->AddCurrency(data.PriceCurrency(), -data.Price(), true)) {
            if (_vibration) _vibration->SelectionVibrate();
            return;
        }
    }
    // Paid, or free: a free skin is obtained like a bought one.
    if (_vibration) _vibration->MediumVibrate();
    PutOn(data.Name());
}

void BaseSkinsWindowPage::ResetSkin() {
    if (_vibration) _vibration->SelectionVibrate();
    TakeOff();
    UpdateContent();
}

const std::vector<SkinData>* CarSkinsWindowPage::ListedSkins() const {
    // Returns null without a config, which UpdateContent reports and treats as nothing to list.
    return _skinConfig ? _skinConfig->GetCarSkinsPerLevel(LevelIdx()) : nullptr;
}

bool CarSkinsWindowPage::IsOwned(const std::string& name) const {
    if (!_progressionSaveModel) return false;
    for (const std::string& owned : _progressionSaveModel->GetUnlockedCarSkins(LevelIdx()))
        if (owned == name) return true;
    return false;
}

void CarSkinsWindowPage::PutOn(const std::string& name) {
    // Unlocking and wearing are one call, so ApplySkin uses it both for a new skin and for one
    // already owned.
    if (_progressionSaveModel) _progressionSaveModel->UnlockAndSetCarSkin(LevelIdx(), name);
}

void CarSkinsWindowPage::TakeOff() {
    if (_progressionSaveModel) _progressionSaveModel->SetCarSkin(LevelIdx(), "");
}

std::string CarSkinsWindowPage::WornSkin() const {
    // Without a save the name is empty, which UpdateContent reads as nothing worn.
    return _progressionSaveModel ? _progressionSaveModel->GetActiveCarSkinName(LevelIdx()) : std::string();
}

const std::vector<SkinData>* PlayerSkinsWindowPage::ListedSkins() const {
    // Points at the config's own list, not a copy; it is null only when there is no config.
    return _skinConfig ? &_skinConfig->PlayerSkinsData() : nullptr;
}

bool PlayerSkinsWindowPage::IsOwned(const std::string& name) const {
    if (!_userSaveModel) return false;
    // Ownership is decided by the record's name alone, with no level involved, unlike on the car
    // page.
    for (const SkinUnlockData& owned : _userSaveModel->GetUnlockedSkins())
        if (owned.name == name) return true;
    return false;
}

void PlayerSkinsWindowPage::PutOn(const std::string& name) {
    if (_userSaveModel) _userSaveModel->UnlockAndSetSkin(SkinUnlockData(name));
}

void PlayerSkinsWindowPage::TakeOff() {
    if (_userSaveModel) _userSaveModel->SetActiveSkin("");
}

std::string PlayerSkinsWindowPage::WornSkin() const {
    return _userSaveModel ? _userSaveModel->GetActiveSkinName() : std::string();
}

} // namespace game
