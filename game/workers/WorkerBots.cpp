/*
 * Turns one bot record into a live BotCharacter under the island's root, in two stages. The
 * record's name is first looked up in the template list and the tier list, so a record lacking
 * either is turned down before anything is built. Then the template is instantiated, checked for
 * its required parts, and given path data, bot data and position.
 */
#include "game/workers/WorkerBots.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/core/CustomTemplateFactory.h"
#include "game/economy/GameConfig.h"
#include "game/save/ProgressionRecords.h"
#include "game/workers/BotCharacter.h"

namespace game {

namespace {

// The island is named by its scene, or by the root node itself when that node belongs to no scene.
void Refuse(const BotProgressionData& data, const engine::Node& levelRoot, const std::string& what) {
    const engine::Scene* scene = levelRoot.GetScene();
    engine::Log::Error("CreateWorkerBot: bot \"" + data.Name + "\" on island \"" +
                       (scene ? scene->Name() : levelRoot.Name()) + "\" is not created: " + what);
}

} // namespace

BotCharacter* CreateWorkerBot(CustomTemplateFactory& templateFactory, const GameConfig& gameConfig,
                              const BotProgressionData& data, const LevelPathData* pathData, engine::Node& levelRoot,
                              const engine::Vec3& spawnPosition) {
    const engine::Prefab* prefab = nullptr;
    for (const BotTemplateInfo& entry : gameConfig.BotTemplates())
        if (entry.Name == data.Name) {
            prefab = entry.Template.get();
            break;
        }
    if (!prefab) {
        Refuse(data, levelRoot, "no entry of that name in the game configuration's botTemplates");
        return nullptr;
    }
    bool hasTiers = false;
    // The first record of that name decides: if its upgradeData is empty, the bot is refused even
    // when a later duplicate has tiers.
    for (const BotTierData& record : gameConfig.BotsTierData())
        if (record.botName == data.Name) {
            hasTiers = !record.upgradeData.empty();
            break;
        }
    if (!hasTiers) {
        Refuse(data, levelRoot, "no tiers for it in the game configuration's botsTierData");
        return nullptr;
    }
    BotCharacter* bot = templateFactory.Create<BotCharacter>(*prefab, &levelRoot);
    if (!bot) return nullptr; // the factory said why
    // These parts can only be checked on the built instance, so this refusal must also destroy the
    // node just created under levelRoot.
    if (!bot->_inventory || !bot->_trunkTrunk3DGrid) {
        Refuse(data, levelRoot, "its template has no inventory or no trunk grid");
        bot->GetNode().Destroy();
        return nullptr;
    }
    bot->SetPathData(pathData);
    bot->SetBotData(data);
    bot->GetNode().SetPosition(spawnPosition);
    return bot;
}

} // namespace game
