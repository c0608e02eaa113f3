/*
 * Copies the current island's saved bot records into a queue at start, then works through it in
 * Update, trying at most one record per call and spacing the tries by delayBetweenBots. The queue
 * is filled only in Start, so records saved later are not picked up.
 */
#include "game/workers/testing/TestIslandBots.h"

#include "engine/core/Log.h"
#include "engine/di/Resolver.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "game/core/CustomTemplateFactory.h"
#include "game/economy/GameConfig.h"
#include "game/save/IProgressionSaveModel.h"
#include "game/save/LevelProgressionData.h"
#include "game/workers/LevelPathData.h"
#include "game/workers/WorkerBots.h"

namespace game {

void TestIslandBots::Inject(engine::Resolver& r) {
    _templates = r.TryResolve<CustomTemplateFactory>();
    _gameConfig = r.TryResolve<GameConfig>();
    _progression = r.TryResolve<IProgressionSaveModel>();
}

void TestIslandBots::DescribeFields(engine::FieldVisitor& f) {
    f("pathData", pathData);
    f("levelRoot", levelRoot);
    f("spawnPoint", spawnPoint);
    f("delayBetweenBots", delayBetweenBots);
}

void TestIslandBots::Start() {
    // Returning here leaves the queue empty, so Update stops at its first check and never
    // dereferences these null pointers.
    if (!_templates || !_gameConfig) {
        engine::Log::Error("TestIslandBots: no template factory or game configuration is bound; no bots", this);
        return;
    }
    if (_progression) {
        const auto& levels = _progression->LevelsProgressionData();
        const int32_t idx = _progression->CurrentLevelIdx();
        if (idx >= 0 && static_cast<size_t>(idx) < levels.size())
            for (const BotProgressionData& bot : levels[static_cast<size_t>(idx)].BotsProgressionData())
                _queue.push_back(bot);
    }
    _timer = delayBetweenBots; // the first at once
}

void TestIslandBots::Update() {
    if (_next >= _queue.size()) return;
    _timer += GetWorld().GetTime().DeltaTime();
    if (_timer < delayBetweenBots) return;
    // Time beyond the delay is dropped: with 0.4 s frames and a 1 s delay, the next try comes
    // after 1.2 s.
    _timer = 0;
    engine::Node& root = levelRoot ? *levelRoot : GetNode();
    const engine::Vec3 at = spawnPoint ? spawnPoint->Position() : GetNode().Position();
    if (BotCharacter* bot = CreateWorkerBot(*_templates, *_gameConfig, _queue[_next], pathData, root, at))
        _bots.push_back(bot);
    // Advances even when creation gave null, so a refused record is skipped rather than retried
    // and logged again.
    ++_next;
}

} // namespace game
