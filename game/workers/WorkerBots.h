#pragma once
// The one way a worker bot comes into an island: the level controller calls
// CreateWorkerBot for each saved bot record of the island (and the hire
// window's new hires), handing over the island's root and path data.
//
//   BotCharacter* bot = CreateWorkerBot(templateFactory, gameConfig, {"Gabe", 2},
//                                       levelData.pathData, *levelRoot, botSpawnPoint->Position());
//
// A record that cannot make a whole bot (no template of that name, no tier
// record, a template without trunk or inventory) gives null and one error
// naming the bot, the island and what is missing; nothing is left in the scene
// and the saved record is untouched.
#include "engine/core/Math.h"

namespace engine {
class Node;
}

namespace game {

class BotCharacter;
class CustomTemplateFactory;
class GameConfig;
class LevelPathData;
struct BotProgressionData;

BotCharacter* CreateWorkerBot(CustomTemplateFactory& templateFactory, const GameConfig& gameConfig,
                              const BotProgressionData& data, const LevelPathData* pathData, engine::Node& levelRoot,
                              const engine::Vec3& spawnPosition);

} // namespace game
