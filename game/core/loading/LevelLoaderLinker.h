#pragma once
// Sits in the game scene and tells the project-wide level loader where
// object-template islands go.
#include "engine/scene/Component.h"

namespace game {

class ILevelLoader;

class LevelLoaderLinker : public engine::Component {
public:
    engine::Node* root = nullptr; // parent of template-built islands

    void DescribeFields(engine::FieldVisitor& f) override;
    void Inject(engine::Resolver& r) override;
    void Awake() override;

private:
    ILevelLoader* levelLoader = nullptr;
};

} // namespace game
