/*
 * Keeps a map from key to entry and turns entries into assets on demand. Scan, AddText and Add
 * fill the map; Load finds an entry, and LoadEntry reads, parses and creates its asset, then fills
 * the fields, which may call Load again for assets they refer to. An entry caches either the asset
 * or the failure message, so a repeated request does no new work until Release. Scenes are
 * populated through Source, which also goes through Load.
 */
#include "engine/content/AssetCatalogue.h"

#include <algorithm>
#include <exception>
#include <fstream>
#include <sstream>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Prefab.h"
#include "engine/content/SceneAsset.h"
#include "engine/content/detail/Document.h"
#include "engine/content/detail/DocumentAsset.h"
#include "engine/content/detail/JsonFieldReader.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace fs = std::filesystem;

class AssetCatalogue::Source final : public ISceneSource {
public:
    explicit Source(AssetCatalogue& c) : _c(c) {}
    bool Populate(Scene& scene, std::string_view key, std::string& error) override {
        Asset* a = _c.Load(key, &error);
        if (!a) return false;
        // Roots are gathered here first, so a failed build leaves the scene untouched.
        std::vector<std::unique_ptr<Node>> roots;
        if (auto* s = dynamic_cast<SceneAsset*>(a)) {
            if (!s->BuildRoots(roots)) {
                error = "scene '" + std::string(key) + "' has no content";
                return false;
            }
        } else if (auto* p = dynamic_cast<Prefab*>(a)) {
            auto root = p->Build(&error);
            if (!root) return false;
            roots.push_back(std::move(root));
        } else {
            error = "asset '" + std::string(key) + "' is not a scene";
            return false;
        }
        // Success reports an empty error, whatever the caller's string or the steps above left in
        // it.
        error.clear();
        for (auto& r : roots) scene.AddRoot(std::move(r));
        return true;
    }

private:
    AssetCatalogue& _c;
};

AssetCatalogue::AssetCatalogue(const ComponentRegistry& registry)
    : _registry(registry), _sceneSource(std::make_unique<Source>(*this)) {}

// Defaulted here, where Source is a complete type, because the unique_ptr member needs its full
// definition to delete it.
AssetCatalogue::~AssetCatalogue() = default;

ISceneSource& AssetCatalogue::SceneSource() { return *_sceneSource; }

bool AssetCatalogue::Scan(const fs::path& root) {
    _root = root;
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        _scanErrors.push_back(root.string() + ": the content folder does not exist");
        Log::Error(_scanErrors.back());
        return false;
    }
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".json") files.push_back(it->path());
    // Directory order is unspecified, so sorting settles which file keeps a shared key. With
    // a/door.json and b/door.json, both keyed "door", the one in a wins and the other is reported.
    std::sort(files.begin(), files.end());

    bool ok = true;
    for (const fs::path& f : files) {
        const std::string key = f.stem().string();
        const std::string shown = fs::relative(f, root, ec).generic_string();
        // An entry already in the map, including one from AddText or Add, wins over a file with
        // the same key.
        auto found = _entries.find(key);
        if (found != _entries.end()) {
            ok = false;
            _scanErrors.push_back(shown + ": the key '" + key + "' is already used by " + found->second.file +
                                  "; keys (file names) must be unique across the content folder");
            Log::Error(_scanErrors.back());
            continue;
        }
        Entry e;
        e.path = f;
        e.file = shown;
        _entries.emplace(key, std::move(e));
    }
    return ok;
}

void AssetCatalogue::AddText(std::string key, std::string jsonText, std::string file) {
    Entry e;
    e.text = std::move(jsonText);
    e.file = file.empty() ? key + ".json" : std::move(file);
    // Replaces an existing entry whole, including its loaded asset, so pointers to the old asset
    // dangle.
    _entries.insert_or_assign(std::move(key), std::move(e));
}

Asset& AssetCatalogue::Add(std::string key, std::unique_ptr<Asset> asset) {
    asset->_key = key;
    Entry e;
    // With neither path nor text set, Release recognises this entry as one it cannot reload and
    // leaves it alone.
    e.file = key;
    e.asset = std::move(asset);
    auto [it, _] = _entries.insert_or_assign(std::move(key), std::move(e));
    return *it->second.asset;
}

bool AssetCatalogue::Contains(std::string_view key) const { return _entries.find(key) != _entries.end(); }

std::vector<std::string> AssetCatalogue::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(_entries.size());
    for (auto& [k, _] : _entries) keys.push_back(k);
    return keys;
}

std::vector<std::string> AssetCatalogue::KeysOfType(std::string_view typeName) const {
    std::vector<std::string> keys;
    for (const auto& [key, e] : _entries) {
        std::string text = e.text;
        if (!e.path.empty()) {
            std::ifstream in(e.path, std::ios::binary);
            if (!in) continue;
            std::ostringstream ss;
            ss << in.rdbuf();
            text = ss.str();
        }
        std::string error;
        // Parses just to see the type, creating no asset and leaving the entry untouched; files
        // that cannot be read or parsed are skipped without a message.
        auto doc = content_detail::ParseDocument(text, e.file, error);
        if (!doc || !doc->root.is_object()) continue;
        auto type = doc->root.find("type");
        if (type != doc->root.end() && type->is_string() && type->get<std::string>() == typeName) keys.push_back(key);
    }
    return keys; // the map keeps them sorted
}

bool AssetCatalogue::IsLoaded(std::string_view key) const {
    auto it = _entries.find(key);
    return it != _entries.end() && it->second.asset;
}

void AssetCatalogue::Release(std::string_view key) {
    auto it = _entries.find(key);
    // An entry still loading is being filled by a reader further up the call stack, so dropping
    // its asset would leave that reader writing to freed memory.
    if (it == _entries.end() || it->second.loading) return;
    // In-memory assets have nothing to reload from.
    if (it->second.path.empty() && it->second.text.empty()) return;
    it->second.asset.reset();
    // Clearing the message lets a failed load be tried again, since LoadEntry returns at once
    // while one is stored.
    it->second.error.clear();
}

Asset* AssetCatalogue::Load(std::string_view key, std::string* error) {
    auto it = _entries.find(key);
    if (it == _entries.end()) {
        if (error) *error = "no asset with key '" + std::string(key) + "'";
        return nullptr;
    }
    return LoadEntry(it->first, it->second, error);
}

// The entry reference stays valid through nested loads, which add nothing to the map. An asset
// still being filled is returned as it stands, so a type reading its fields must not count on a
// referred asset being complete.
Asset* AssetCatalogue::LoadEntry(const std::string& key, Entry& e, std::string* errorOut) {
    if (e.asset) return e.asset.get();
    // Stores the message in the entry, so later requests get it back without reading the file or
    // logging again.
    auto fail = [&](std::string message) -> Asset* {
        e.asset.reset();
        e.error = std::move(message);
        Log::Error(e.error);
        if (errorOut) *errorOut = e.error;
        return nullptr;
    };
    if (!e.error.empty()) {
        if (errorOut) *errorOut = e.error;
        return nullptr;
    }

    std::string text = e.text;
    if (!e.path.empty()) {
        std::ifstream in(e.path, std::ios::binary);
        if (!in) return fail(e.file + ": cannot be read");
        std::ostringstream ss;
        ss << in.rdbuf();
        text = ss.str();
    }
    std::string error;
    auto doc = content_detail::ParseDocument(text, e.file, error);
    if (!doc) return fail(error);
    const auto& root = doc->root;
    if (!root.is_object()) return fail(e.file + ": expected a JSON object with a \"type\"");
    auto type = root.find("type");
    if (type == root.end() || !type->is_string())
        return fail(e.file + ": type: every content file needs a \"type\" naming its asset type");
    const std::string typeName = type->get<std::string>();
    std::unique_ptr<Asset> asset = _registry.CreateAsset(typeName);
    if (!asset)
        return fail(e.file + ": type: unknown asset type '" + typeName +
                    "' (is its module's registration function called?)");
    asset->_key = key;

    if (auto* documentAsset = dynamic_cast<content_detail::IDocumentAsset*>(asset.get())) {
        // Document assets take the whole parsed document and are published only if they accept it,
        // unlike the field-based ones below.
        if (!documentAsset->SetDocument(doc, *this, error)) return fail(error);
        e.asset = std::move(asset);
        return e.asset.get();
    }

    // Published before its fields are read, so assets may refer to each other in a cycle.
    e.asset = std::move(asset);
    e.loading = true;
    std::vector<std::string> errors, warnings;
    content_detail::ReadContext context;
    context.file = e.file;
    context.errors = &errors;
    context.warnings = &warnings;
    context.loadAsset = [this](std::string_view k, std::string& err) -> const Asset* { return Load(k, &err); };
    content_detail::JsonFieldReader reader(context);
    Asset* raw = e.asset.get();
    try {
        reader.ReadRecord(root, "", [raw](FieldVisitor& f) { raw->DescribeFields(f); }, {"type"});
    } catch (const std::exception& ex) {
        // A type's own checks may throw on unusable data; report it like any bad field.
        errors.push_back(e.file + ": " + ex.what());
    }
    // Also reached after a caught exception, which is only recorded; while the flag stays set,
    // Release refuses the entry.
    e.loading = false;
    // A field of the wrong shape keeps its default; the asset stays usable.
    for (auto& w : warnings) Log::Warning(w);
    // Field errors are logged but not stored in the entry's error, so the asset counts as loaded.
    for (auto& m : errors) Log::Error(m);
    return raw;
}

// Collects problems by capturing the log while everything loads, so errors from nested loads count
// too and warnings are left out. Prefabs and scenes are also built, and the resulting nodes
// dropped, just to bring out errors from building.
std::vector<std::string> AssetCatalogue::Validate() {
    LogCapture capture;
    for (auto& [key, e] : _entries) {
        Asset* a = LoadEntry(key, e, nullptr);
        if (auto* p = dynamic_cast<Prefab*>(a)) {
            p->_reported = false;
            p->Build();
        } else if (auto* s = dynamic_cast<SceneAsset*>(a)) {
            std::vector<std::unique_ptr<Node>> roots;
            s->BuildRoots(roots);
        }
    }
    std::vector<std::string> problems;
    for (const LogEntry& entry : capture.Entries())
        if (entry.level == ELogLevel::Error) problems.push_back(entry.message);
    return problems;
}

} // namespace engine
