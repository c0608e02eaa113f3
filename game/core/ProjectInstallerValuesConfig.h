#pragma once
// The module installers of the project container, in the order they install.
//   { "type": "ProjectInstallerValuesConfig",
//     "InstallersDictionary": [ { "installer": "signals-installer", "enabled": true }, ... ] }
// Installers are named by asset key and loaded only when enabled.
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/FieldVisitor.h"

namespace game {

struct InstallerEntry {
    std::string installer; // asset key of a BaseInstaller; empty: missing
    bool enabled = true;
    void DescribeFields(engine::FieldVisitor& f) {
        f("installer", installer);
        f("enabled", enabled);
    }
};

class ProjectInstallerValuesConfig : public engine::Asset {
public:
    void DescribeFields(engine::FieldVisitor& f) override { f("InstallersDictionary", InstallersDictionary); }

    std::vector<InstallerEntry> InstallersDictionary; // authored order
};

} // namespace game
