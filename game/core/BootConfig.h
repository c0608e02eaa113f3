#pragma once
// How the program starts: which installer asset builds the project container
// and which scene opens first.
//   { "type": "BootConfig", "projectInstallers": "project-installers", "startScene": "..." }
#include <string>

#include "engine/content/Asset.h"
#include "engine/content/FieldVisitor.h"

namespace game {

class BootConfig : public engine::Asset {
public:
    static constexpr const char* kKey = "boot-config";

    void DescribeFields(engine::FieldVisitor& f) override {
        f("projectInstallers", projectInstallers);
        f("startScene", startScene);
    }

    std::string projectInstallers = "project-installers"; // a ProjectInstallersConfig key
    std::string startScene;                               // a Scene key; empty: none yet
};

} // namespace game
