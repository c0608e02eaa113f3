#pragma once
// Loads window templates by asset key for the window manager. The answer
// always comes later (never inside LoadTemplate), on the main thread, with
// the template or null when nothing could be loaded.
#include <functional>
#include <string>

namespace engine {
class Prefab;
}

namespace game {

class IWindowTemplateLoader {
public:
    virtual ~IWindowTemplateLoader() = default;
    virtual void LoadTemplate(const std::string& key, std::function<void(const engine::Prefab*)> done) = 0;
};

} // namespace game
