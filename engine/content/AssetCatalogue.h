#pragma once
// Every authored asset under the content root, by key (the file name without
// ".json"; unique across all folders). Assets load on first request and stay
// until released. A file that cannot be read yields an error naming the file,
// the JSON path and the field; it never takes the program down.
//
//   catalogue.Scan(contentDir);
//   auto& config = catalogue.Get<GameConfig>("game-config");   // throws std::runtime_error with the reason
//   if (auto* car = catalogue.TryGet<Prefab>("drill-car")) ...  // null when missing or of another type
//   world.Scenes().SetSource(&catalogue.SceneSource());
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/TypeName.h"
#include "engine/scene/SceneManager.h"

namespace engine {

class ComponentRegistry;

namespace content_detail {
struct Document;
}

class AssetCatalogue {
public:
    explicit AssetCatalogue(const ComponentRegistry& registry);
    ~AssetCatalogue();
    AssetCatalogue(const AssetCatalogue&) = delete;
    AssetCatalogue& operator=(const AssetCatalogue&) = delete;

    // Indexes every .json file below `root`. Returns false when something is
    // wrong (missing folder, a key used twice); the problems are logged and
    // kept in ScanErrors(). The first file of a duplicated key (in path order) wins.
    bool Scan(const std::filesystem::path& root);
    const std::vector<std::string>& ScanErrors() const { return _scanErrors; }
    const std::filesystem::path& Root() const { return _root; }

    // In-memory content (tests, tools): a JSON text under `key`, shown as `file` in messages.
    void AddText(std::string key, std::string jsonText, std::string file = "");
    // A ready-made asset owned by the catalogue.
    Asset& Add(std::string key, std::unique_ptr<Asset> asset);

    bool Contains(std::string_view key) const;
    std::vector<std::string> Keys() const;
    // Keys whose file names this asset type ("Scene"), sorted. Reads every
    // file: for messages and tools, not for every frame.
    std::vector<std::string> KeysOfType(std::string_view typeName) const;

    // Loads on first request. Null when the key is unknown or the file is
    // unusable, with the reason in `error` when given (load problems are logged once).
    Asset* Load(std::string_view key, std::string* error = nullptr);
    template <class T> T* TryGet(std::string_view key, std::string* error = nullptr) {
        Asset* a = Load(key, error);
        T* t = dynamic_cast<T*>(a);
        if (a && !t && error) *error = "asset '" + std::string(key) + "' is not a " + TypeName<T>();
        return t;
    }
    template <class T> T& Get(std::string_view key) {
        std::string error;
        if (T* t = TryGet<T>(key, &error)) return *t;
        throw std::runtime_error(error);
    }
    bool IsLoaded(std::string_view key) const;
    // Drops a loaded asset; the next request loads it again. References to it
    // held elsewhere dangle, so only release what nobody points at (windows, islands).
    void Release(std::string_view key);

    // Loads every asset and builds every prefab and scene once, returning every
    // problem found ("file: json path: what is wrong"). For content checks.
    std::vector<std::string> Validate();

    const ComponentRegistry& Registry() const { return _registry; }
    // Builds scenes for SceneManager::LoadScene from "Scene" assets (or a prefab as a one-root scene).
    ISceneSource& SceneSource();

private:
    struct Entry {
        std::filesystem::path path; // empty for in-memory entries
        std::string text;           // in-memory JSON
        std::string file;           // shown in messages
        std::unique_ptr<Asset> asset;
        std::string error; // why the last load failed
        bool loading = false;
    };
    class Source;

    Asset* LoadEntry(const std::string& key, Entry& e, std::string* error);

    const ComponentRegistry& _registry;
    std::filesystem::path _root;
    std::map<std::string, Entry, std::less<>> _entries;
    std::vector<std::string> _scanErrors;
    std::unique_ptr<Source> _sceneSource;
};

} // namespace engine
