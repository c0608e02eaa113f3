#pragma once
// The persistent scene (project-wide objects that survive scene changes) and
// the scenes loaded by key, single or additive.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Node;
class Scene;
class World;

enum class ELoadSceneMode : int { Single = 0, Additive = 1 };

// Fills a fresh scene with the content stored under `key`. Returns false and
// sets `error` ("file: json path: what is wrong") when it cannot.
class ISceneSource {
public:
    virtual ~ISceneSource() = default;
    virtual bool Populate(Scene& scene, std::string_view key, std::string& error) = 0;
};

class SceneManager {
public:
    explicit SceneManager(World& world);
    ~SceneManager();

    Scene& Persistent() { return *_persistent; }

    // An empty, loaded scene added to the others.
    Scene& CreateScene(std::string name);
    // Builds the scene from its content key. Single mode unloads every other
    // scene (the persistent one survives). The scene's components are injected,
    // then awoken and enabled, before this returns. nullptr on failure, with
    // the reason in the log and in `error` when given.
    Scene* LoadScene(std::string_view key, ELoadSceneMode mode, std::string* error = nullptr);
    // Unloads at the end of the frame.
    void UnloadScene(Scene& scene);
    // Moves a root node into the persistent scene so it survives scene changes.
    void MakePersistent(Node& node);

    void SetSource(ISceneSource* source) { _source = source; }
    ISceneSource* Source() const { return _source; }

    // Loaded scenes, persistent first, in load order.
    std::vector<Scene*> LoadedScenes() const;
    Scene* FindScene(std::string_view name) const;

private:
    friend class World;
    void ProcessUnloads();
    void DestroyAll();

    World& _world;
    std::unique_ptr<Scene> _persistent;
    std::vector<std::unique_ptr<Scene>> _scenes;
    std::vector<Scene*> _unloadQueue;
    ISceneSource* _source = nullptr;
};

} // namespace engine
