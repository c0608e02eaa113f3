#pragma once
// A scene object that belongs to one state of a building (its scaffolding
// while locked, its buy zone while unlocked, the building itself once bought).
#include "engine/content/FieldVisitor.h"
#include "game/economy/buildings/EBuildingType.h"

namespace engine {
class Node;
}

namespace game {

struct EnvironmentObject {
    EEnvironmentObjectState state = EEnvironmentObjectState::LOCKED;
    engine::Node* obj = nullptr;

    void DescribeFields(engine::FieldVisitor& f) {
        f("state", state);
        f("obj", obj);
    }

    // Whether an object of `state` shows for a building with these saved flags.
    static constexpr bool IsActiveFor(EEnvironmentObjectState state, bool isUnlocked, bool isBought) {
        switch (state) {
        case EEnvironmentObjectState::LOCKED: return !isUnlocked && !isBought;
        case EEnvironmentObjectState::UNLOCKED: return isUnlocked && !isBought;
        case EEnvironmentObjectState::BOUGHT: return isBought;
        case EEnvironmentObjectState::NOT_BOUGHT: return !isBought;
        }
        return false;
    }
};

} // namespace game
