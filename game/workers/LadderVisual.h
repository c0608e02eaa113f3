#pragma once
// A ladder's rails and rungs that reach down only as far as the digging has
// gone: the rails stretch from their top to the bottom of the current layer
// (never past the ladder's lower end), and rungs below that are hidden, so
// the ladder grows down the shaft as layers are cleared.
#include <vector>

#include "engine/scene/Component.h"

namespace game {

class GameDataModel;
class PathNode;

class LadderVisual : public engine::Component {
public:
    PathNode* bottom = nullptr;           // the ladder's lower end
    std::vector<engine::Node*> rails;     // unit-height meshes, stretched down from railTopY
    std::vector<engine::Node*> rungs;     // shown while at or above the dug depth
    float railTopY = 1.0f;                // world height of the rails' upper ends
    float surfaceY = 0.0f;                // top of layer 0
    float bottomOffset = -0.5f;           // rails end this far below the lower end's node (the bots' feet)

    // Lowest world height the ladder reaches with `layer` being dug.
    float ReachFor(int layer) const;
    int ShownLayer() const { return _shownLayer; }

    void Inject(engine::Resolver& r) override;
    void DescribeFields(engine::FieldVisitor& f) override;
    void Start() override;
    void Update() override;

private:
    void Apply(int layer, float layerHeight);

    GameDataModel* _gameDataModel = nullptr;
    int _shownLayer = -1;
};

} // namespace game
