#pragma once
// Sits in the game scene: tells the project-wide level loader where
// object-template islands go, and hands the scene's ship to GameDataModel for
// the ship states.
#include "engine/scene/Component.h"

namespace game {

class BaseShipController;
class GameDataModel;
class ILevelLoader;

class LevelLoaderLinker : public engine::Component {
public:
    engine::Node* root = nullptr;       // parent of template-built islands
    BaseShipController* ship = nullptr; // the game scene's ship

    void DescribeFields(engine::FieldVisitor& f) override;
    void Inject(engine::Resolver& r) override;
    void Awake() override;
    void OnDestroy() override;

private:
    ILevelLoader* levelLoader = nullptr;
    GameDataModel* gameDataModel = nullptr;
};

} // namespace game
