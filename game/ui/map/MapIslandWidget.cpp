/*
 * Turns one of three island states into sprites, visible objects and a pressable or dead button.
 * The public setters all go through SetState, which derives the look from two flags, so each
 * change of state sets the same parts again. SetOnIslandState then fills in the stars.
 */
#include "game/ui/map/MapIslandWidget.h"

#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"

namespace game {

namespace {
void SetActive(engine::Node* node, bool active) {
    if (node) node->SetActive(active);
}
} // namespace

void MapIslandWidget::DescribeFields(engine::FieldVisitor& f) {
    f("activeSprite", activeSprite);
    f("inactiveSprite", inactiveSprite);
    f("activeStarSprite", activeStarSprite);
    f("inactiveStarSprite", inactiveStarSprite);
    f("goldRibbonSprite", goldRibbonSprite);
    f("purpleRibbonSprite", purpleRibbonSprite);
    f("bodyImage", bodyImage);
    f("ribbonImage", ribbonImage);
    f("islandNumberObj", islandNumberObj);
    f("starsParent", starsParent);
    f("starImages", starImages);
    f("carImageObj", carImageObj);
    f("youTextObj", youTextObj);
    f("lockObj", lockObj);
    f("button", button);
}

void MapIslandWidget::SetState(bool unlocked, bool here) {
    (unlocked ? activeSprite : inactiveSprite).ApplyTo(bodyImage);
    if (ribbonImage) {
        ribbonImage->GetNode().SetActive(unlocked);
        // A locked island hides its ribbon, so the sprite is chosen only for an unlocked one.
        if (unlocked) (here ? purpleRibbonSprite : goldRibbonSprite).ApplyTo(ribbonImage);
    }
    SetActive(starsParent, here);
    SetActive(carImageObj, unlocked && !here);
    SetActive(youTextObj, here);
    SetActive(islandNumberObj, unlocked);
    SetActive(lockObj, !unlocked);
    if (button) button->SetInteractable(unlocked && !here);
}

void MapIslandWidget::SetLockedState() { SetState(false, false); }

void MapIslandWidget::SetUnlockedState() { SetState(true, false); }

void MapIslandWidget::SetOnIslandState(int32_t stars) {
    SetState(true, true);
    // With stars = 2, images 0 and 1 get the active sprite and image 2 the inactive one. Images
    // past the third are left alone, and a shorter list ends the loop early.
    for (size_t k = 0; k < starImages.size() && k < 3; ++k) {
        if (!starImages[k]) continue;
        starImages[k]->GetNode().SetActive(true);
        (int32_t(k) < stars ? activeStarSprite : inactiveStarSprite).ApplyTo(starImages[k]);
    }
}

} // namespace game
