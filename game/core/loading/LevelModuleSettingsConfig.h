#pragma once
// Settings of the level module read by the generic menu / start states.
#include <string>

#include "engine/content/Asset.h"

namespace game {

class LevelModuleSettingsConfig : public engine::Asset {
public:
    // The level is loaded behind the menu, so the start state need not load it.
    bool ShowLevelInMenu() const { return showLevelInMenu; }
    bool MenuAsScene() const { return menuAsScene; }
    const std::string& MenuSceneName() const { return menuSceneName; }

    void DescribeFields(engine::FieldVisitor& f) override;

    bool showLevelInMenu = false;
    bool menuAsScene = false;
    std::string menuSceneName = "MenuScene";
};

} // namespace game
