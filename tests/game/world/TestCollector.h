#pragma once
// A collector for the item and inventory tests: a node with a car or bot
// inventory, a trunk grid on a child node and a seat.
#include "engine/scene/Node.h"
#include "game/world/inventory/BotInventory.h"
#include "game/world/inventory/CarInventory.h"
#include "game/world/inventory/IInventoryCollector.h"
#include "game/world/inventory/Trunk3DGrid.h"

namespace game::world_test {

class TestCollector : public engine::Component, public IInventoryCollector {
public:
    explicit TestCollector(ECharacterType type = ECharacterType::PlayerCar) : _type(type) {}

    // Builds the trunk (3 x 2 x 2 slots in a 3 x 2 x 2 box) and the seat; call once attached.
    void Build(int capacity) {
        engine::Node& node = GetNode();
        if (_type == ECharacterType::Bot) inventory = node.AddComponent<BotInventory>();
        else inventory = node.AddComponent<CarInventory>();
        inventory->SetCapacity(capacity);
        engine::Node* trunk = node.CreateChild("Trunk");
        trunk->SetLocalPosition({0, 1, -2});
        grid = trunk->AddComponent<Trunk3DGrid>();
        grid->size = {3, 2, 2};
        grid->xAmount = 3;
        grid->yAmount = 2;
        grid->zAmount = 2;
        seat = node.CreateChild("Seat");
        seat->SetLocalPosition({0, 1.5f, 0.5f});
    }

    engine::Vec3 GetFreeTrunkPosition() override { return grid->GetTargetPosition(inventory->Count()); }
    AInventory& GetInventory() override { return *inventory; }
    engine::Node& GetTransform() override { return GetNode(); }
    engine::Node& GetTrunkTransform() override { return grid->GetNode(); }
    engine::Node& GetSeatTransform() override { return *seat; }
    Trunk3DGrid& Get3DGrid() override { return *grid; }
    ECharacterType CharacterType() const override { return _type; }

    AInventory* inventory = nullptr;
    Trunk3DGrid* grid = nullptr;
    engine::Node* seat = nullptr;

private:
    ECharacterType _type;
};

} // namespace game::world_test
