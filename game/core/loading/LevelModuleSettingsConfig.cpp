/*
 * Hands each setting to the field visitor by name; a setting left out here would stay unknown to
 * it.
 */
#include "game/core/loading/LevelModuleSettingsConfig.h"

#include "engine/content/FieldVisitor.h"

namespace game {

void LevelModuleSettingsConfig::DescribeFields(engine::FieldVisitor& f) {
    f("showLevelInMenu", showLevelInMenu);
    f("menuAsScene", menuAsScene);
    f("menuSceneName", menuSceneName);
}

} // namespace game
