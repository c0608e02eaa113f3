#pragma once
// Brings the hired bots onto the test island until the level controller does:
// the current island's saved bots, one a second, from the bot spawn point.
// scripts/dev-saves/bots holds a save with a crew of four to watch.
#include <string>
#include <vector>

#include "engine/content/FieldVisitor.h"
#include "engine/scene/Component.h"
#include "game/save/ProgressionRecords.h"

namespace game {

class BotCharacter;
class CustomTemplateFactory;
class GameConfig;
class IProgressionSaveModel;
class LevelPathData;

class TestIslandBots : public engine::Component {
public:
    LevelPathData* pathData = nullptr;
    engine::Node* levelRoot = nullptr;
    engine::Node* spawnPoint = nullptr;
    float delayBetweenBots = 1.0f; // seconds

    const std::vector<BotCharacter*>& Bots() const { return _bots; }

    void Inject(engine::Resolver& r) override;
    void DescribeFields(engine::FieldVisitor& f) override;
    void Start() override;
    void Update() override;

private:
    CustomTemplateFactory* _templates = nullptr;
    const GameConfig* _gameConfig = nullptr;
    IProgressionSaveModel* _progression = nullptr;
    std::vector<BotProgressionData> _queue;
    size_t _next = 0;
    float _timer = 0;
    std::vector<BotCharacter*> _bots;
};

} // namespace game
