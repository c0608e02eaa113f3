#pragma once
// A loaded (or loading) set of root nodes. Scenes own their roots.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Node;
class World;

class Scene {
public:
    Scene(World& world, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    World& GetWorld() const { return *_world; }
    // Nodes of a scene get their hooks only once it is loaded; the loader builds
    // the whole tree first so injection precedes every Awake.
    bool IsLoaded() const { return _loaded; }
    bool IsUnloading() const { return _unloading; }

    Node* CreateRoot(std::string name = "Node");
    Node* AddRoot(std::unique_ptr<Node> node);
    const std::vector<std::unique_ptr<Node>>& Roots() const { return _roots; }
    // Root or descendant by path ("Level/Platforms").
    Node* Find(std::string_view path) const;

private:
    friend class Node;
    friend class World;
    friend class SceneManager;

    std::unique_ptr<Node> TakeRoot(Node* node);
    void MarkLoaded();

    World* _world;
    std::string _name;
    std::vector<std::unique_ptr<Node>> _roots;
    bool _loaded = false;
    bool _unloading = false;
};

} // namespace engine
