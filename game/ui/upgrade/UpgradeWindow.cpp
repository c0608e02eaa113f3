/*
 * Switches between tabbed pages inside one window. Show binds the buttons and opens the Upgrade
 * page; a tab press goes through ProcessClickPageButton to ChangePage, which hides the old page
 * before showing the new one. Hide unbinds the buttons and announces the closing with a signal.
 * The paths share currentPage, the page that the next change will hide.
 */
#include "game/ui/upgrade/UpgradeWindow.h"

#include "engine/di/Resolver.h"
#include "engine/signals/SignalBus.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "game/common/WindowSignals.h"
#include "game/services/IVibrationManager.h"
#include "game/ui/UIManager.h"

namespace game {

void UpgradeWindowPageLinks::DescribeFields(engine::FieldVisitor& f) {
    f("Type", Type);
    f("Page", Page);
    f("Button", Button);
}

void UpgradeWindow::DescribeFields(engine::FieldVisitor& f) {
    BaseWindowWithData<UpgradeWindowData>::DescribeFields(f);
    f("pages", pages);
    f("closeBtn", closeBtn);
    f("activeBtnSprite", activeBtnSprite);
    f("inactiveBtnSprite", inactiveBtnSprite);
}

void UpgradeWindow::Inject(engine::Resolver& r) {
    BaseWindowWithData<UpgradeWindowData>::Inject(r);
    _signalBus = r.TryResolve<engine::SignalBus>();
    _vibration = r.TryResolve<IVibrationManager>();
}

void UpgradeWindow::Show() {
    // A window copy is shown once, but never let a second Show double the handlers.
    RemoveHandlers();
    if (closeBtn) _closeClicked = closeBtn->OnClick().Connect(this, &UpgradeWindow::ProcessClickClose);
    // Each opening starts on the Upgrade page, whichever tab was open before, and the page is
    // filled before the window itself is shown.
    ChangePage(EUpgradeWindowPageType::Upgrade);
    for (auto& tab : pages) {
        if (!tab.Button) continue;
        // The type is copied into the handler, so it does not depend on the loop's reference to
        // the tab.
        const EUpgradeWindowPageType type = tab.Type;
        tab.Button->AddListener([this, type] { ProcessClickPageButton(type); });
    }
    BaseWindowWithData<UpgradeWindowData>::Show();
}

void UpgradeWindow::Hide() {
    RemoveHandlers();
    // Fired from Hide rather than from the close button, so listeners hear of it however the
    // window gets hidden.
    if (_signalBus) _signalBus->TryFire<UpgradesClosedWindowSignal>();
    BaseWindowWithData<UpgradeWindowData>::Hide();
}

void UpgradeWindow::RemoveHandlers() {
    // The tab buttons belong to this window, so nothing else listens to them.
    for (auto& tab : pages)
        if (tab.Button) tab.Button->RemoveAllListeners();
    _closeClicked.Disconnect();
}

void UpgradeWindow::ChangePage(EUpgradeWindowPageType newPageType) {
    if (currentPage) currentPage->Hide();
    for (auto& tab : pages) {
        // The tab's look is the image on the button's own node, if it has one.
        engine::UiImage* face = tab.Button ? tab.Button->GetNode().GetComponent<engine::UiImage>() : nullptr;
        if (tab.Type == newPageType) {
            currentPage = tab.Page;
            if (currentPage) currentPage->Show();
            activeBtnSprite.ApplyTo(face);
        } else {
            inactiveBtnSprite.ApplyTo(face);
        }
    }
}

void UpgradeWindow::ProcessClickPageButton(EUpgradeWindowPageType pageType) {
    // Pressing the tab that is already open does nothing, which avoids hiding and refilling the
    // same page. The test asks the page for its own type, so that must agree with the type in its
    // tab entry.
    if (currentPage && currentPage->Type() == pageType) return;
    if (_vibration) _vibration->SelectionVibrate();
    ChangePage(pageType);
}

void UpgradeWindow::ProcessClickClose() {
    if (_vibration) _vibration->SelectionVibrate();
    // OnClose belongs to the close button and runs before the window is hidden; Hide itself does
    // not call it.
    if (auto data = Data; data && data->OnClose) data->OnClose();
    // The manager hides the window by its type; without a manager the window hides itself.
    if (uiManager) uiManager->Hide(WindowType());
    else Hide();
}

} // namespace game
