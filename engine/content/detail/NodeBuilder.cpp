/*
 * Builds a detached node tree from the JSON node objects of one prefab or scene document, then
 * connects references in a second pass. Build recurses through components and children and hands
 * objects with a "prefab" key to BuildNested; both use ReadTransform for the node's own fields.
 * References met while reading wait in _pending, since their targets may not exist yet, so a
 * ResolveIn call has to follow the building while the tree is still alive. Problems go to the
 * shared error list and the usable rest is still built.
 */
#include "engine/content/detail/NodeBuilder.h"

#include <algorithm>
#include <exception>

#include "engine/content/AssetCatalogue.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Prefab.h"
#include "engine/content/TypeName.h"
#include "engine/scene/Node.h"

namespace engine::content_detail {

using nlohmann::json;

namespace {
// Deeper than any sensible template; stops runaway nesting that slipped past the cycle check.
constexpr size_t kMaxNesting = 32;

// Keeps what follows the last "::", so "engine::scene::Node" gives "Node"; a name without "::" is
// returned whole.
std::string ShortName(const std::type_info& type) {
    std::string n = TypeName(type);
    const auto colon = n.rfind("::");
    return colon == std::string::npos ? n : n.substr(colon + 2);
}
} // namespace

// _reader keeps a reference to _context, so the values filled in below reach it although it is
// constructed first. That reference, the pointer to _pending and the captured `this` all tie the
// builder to its address: it must not be copied or moved for use elsewhere.
NodeBuilder::NodeBuilder(AssetCatalogue& catalogue, const Document& document, std::vector<const Prefab*>& chain,
                         std::vector<std::string>& errors, std::vector<std::string>* warnings)
    : _catalogue(catalogue), _document(document), _chain(chain), _errors(errors), _warnings(warnings),
      _reader(_context) {
    _context.file = document.file;
    _context.errors = &_errors;
    _context.warnings = _warnings;
    _context.pending = &_pending;
    _context.loadAsset = [this](std::string_view key, std::string& error) -> const Asset* {
        return _catalogue.Load(key, &error);
    };
}

// Each local starts from the target's present value, so a field absent from the JSON changes
// nothing. For a nested prefab this makes the fields overrides on the prefab's own root: giving
// only "position" keeps its name, rotation and scale.
void NodeBuilder::ReadTransform(const json& node, const std::string& path, Node& target, bool nested) {
    std::string name = target.Name();
    bool active = target.ActiveSelf();
    int32_t layer = target.Layer();
    Vec3 position = target.LocalPosition();
    Quat rotation = target.LocalRotation();
    Vec3 scale = target.LocalScale();
    _reader.ReadRecord(
        node, path,
        [&](FieldVisitor& f) {
            f("name", name);
            f("active", active);
            f("layer", layer);
            f("position", position);
            f("rotation", rotation);
            // With `nested`, "components" and "children" are not in the ignored list, so they
            // count as unknown keys there.
            f("scale", scale);
        },
        nested ? std::initializer_list<std::string_view>{"prefab"}
               : std::initializer_list<std::string_view>{"components", "children"});
    // Layer 31 is accepted; 32 or -1 is reported and the target's previous layer stays, while the
    // other fields still apply.
    if (layer < 0 || layer > 31) {
        _errors.push_back(_document.file + ": " + path + ".layer: " + std::to_string(layer) +
                          " is not a layer; layers are 0 to 31");
        layer = target.Layer();
    }
    target.SetName(std::move(name));
    target.SetLayer(layer);
    target.SetLocalPose(position, rotation);
    target.SetLocalScale(scale);
    target.SetActive(active);
}

// Returns null only when this node itself cannot be made. A bad component or child is reported and
// left out, and the node is still returned.
std::unique_ptr<Node> NodeBuilder::Build(const json& j, const std::string& path, const std::string& defaultName) {
    if (!j.is_object()) {
        _errors.push_back(_document.file + ": " + path + ": expected a node object, found " + j.dump());
        return nullptr;
    }
    // The "prefab" key decides alone: any "components" or "children" beside it are not built.
    if (j.contains("prefab")) return BuildNested(j, path);

    auto node = Node::Create(defaultName);
    ReadTransform(j, path, *node, false);

    if (auto it = j.find("components"); it != j.end()) {
        if (!it->is_array()) {
            _errors.push_back(_document.file + ": " + path + ".components: expected an array of components");
        } else {
            for (size_t i = 0; i < it->size(); ++i) {
                const json& cj = (*it)[i];
                const std::string cpath = path + ".components[" + std::to_string(i) + "]";
                // For a non-object, end() is just a placeholder; the test below checks is_object()
                // first, so `type` is not dereferenced in that case.
                auto type = cj.is_object() ? cj.find("type") : cj.end();
                if (!cj.is_object() || type == cj.end() || !type->is_string()) {
                    _errors.push_back(_document.file + ": " + cpath + ": a component needs a \"type\" string");
                    continue;
                }
                const std::string typeName = type->get<std::string>();
                std::unique_ptr<Component> made = _catalogue.Registry().CreateComponent(typeName);
                if (!made) {
                    _errors.push_back(_document.file + ": " + cpath + ".type: unknown component type '" + typeName +
                                      "' (is its module's registration function called?)");
                    continue;
                }
                // The node takes ownership before the fields are read, so `c` and the slots that
                // pending references keep into it stay valid for as long as the node holds the
                // component.
                Component* c = node->AddComponent(std::move(made));
                bool enabled = true;
                try {
                    _reader.ReadRecord(
                        cj, cpath,
                        [&](FieldVisitor& f) {
                            f("enabled", enabled);
                            c->DescribeFields(f);
                        },
                        {"type"});
                } catch (const std::exception& e) {
                    // A type's own checks may throw on unusable data; report it like any bad field.
                    _errors.push_back(_document.file + ": " + cpath + ": " + e.what());
                }
                // Applied after the fields are read, and also after a caught exception, in which
                // case the component stays on the node with whatever was read so far.
                if (!enabled) c->SetEnabled(false);
            }
        }
    }

    if (auto it = j.find("children"); it != j.end()) {
        if (!it->is_array()) {
            _errors.push_back(_document.file + ": " + path + ".children: expected an array of nodes");
        } else {
            for (size_t i = 0; i < it->size(); ++i)
                if (auto child = Build((*it)[i], path + ".children[" + std::to_string(i) + "]", "Node"))
                    node->AddChild(std::move(child));
        }
    }
    return node;
}

std::unique_ptr<Node> NodeBuilder::BuildNested(const json& j, const std::string& path) {
    const json& key = j["prefab"];
    if (!key.is_string()) {
        _errors.push_back(_document.file + ": " + path + ".prefab: expected a prefab key string");
        return nullptr;
    }
    const std::string k = key.get<std::string>();
    std::string error;
    const Prefab* nested = _catalogue.TryGet<Prefab>(k, &error);
    if (!nested) {
        _errors.push_back(_document.file + ": " + path + ".prefab: " + (error.empty() ? "no prefab '" + k + "'" : error));
        return nullptr;
    }
    // The chain is compared by pointer, so a repeat is recognised only if the catalogue returns
    // the same Prefab object for it. This runs before BuildInto, which would otherwise recurse
    // without end on a cycle. A chain already holding 32 prefabs is refused too.
    if (std::find(_chain.begin(), _chain.end(), nested) != _chain.end() || _chain.size() >= kMaxNesting) {
        _errors.push_back(_document.file + ": " + path + ".prefab: '" + k + "' contains itself");
        return nullptr;
    }
    auto node = nested->BuildInto(_chain, _errors, _warnings);
    if (!node) return nullptr;
    // Must follow BuildInto, so that the values written beside the "prefab" key win over the
    // prefab's own.
    ReadTransform(j, path, *node, true);
    return node;
}

// Goes through _pending once, using `find` to turn a path into a node; `where` only completes the
// error text. A missing node leaves the slot as it was.
template <class Lookup> void NodeBuilder::Resolve(Lookup&& find, const char* where) {
    const ComponentRegistry& registry = _catalogue.Registry();
    for (PendingRef& r : _pending) {
        Node* target = find(r.path);
        if (!target) {
            _errors.push_back(r.location + ": no node '" + r.path + "' in this " + where);
            continue;
        }
        if (r.nodeSlot) {
            *r.nodeSlot = target;
            continue;
        }
        bool done = false;
        // Without a type name, components are tried in order and the first that `assign` accepts
        // is taken. With one, others are skipped and the first component of that name settles it:
        // either it is assigned or the mismatch is reported, and `done` prevents a second error.
        for (auto& c : target->Components()) {
            if (!r.typeName.empty() && registry.NameOf(*c) != r.typeName) continue;
            if (r.assign(r.componentSlot, c.get())) {
                done = true;
                break;
            }
            if (!r.typeName.empty()) {
                _errors.push_back(r.location + ": the " + r.typeName + " on '" + r.path + "' is not a " +
                                  ShortName(*r.componentType));
                done = true;
                break;
            }
        }
        if (!done) {
            // Nothing matched, so the slot is explicitly set to null through `assign`, which knows
            // its real pointer type.
            r.assign(r.componentSlot, nullptr);
            _errors.push_back(r.location + ": no " + (r.typeName.empty() ? ShortName(*r.componentType) : r.typeName) +
                              " component on node '" + r.path + "'");
        }
    }
    // The slots are dealt with; emptying the list keeps a later resolve from writing to them
    // again.
    _pending.clear();
}

void NodeBuilder::ResolveInPrefab(Node& root) {
    Resolve([&](const std::string& p) -> Node* { return p.empty() || p == "." ? &root : root.Find(p); }, "prefab");
}

void NodeBuilder::ResolveInScene(const std::vector<std::unique_ptr<Node>>& roots) {
    Resolve(
        [&](const std::string& p) -> Node* {
            // "Rig/Arm/Tip" splits into root "Rig" and inner path "Arm/Tip". When several roots
            // share the name, the search moves on to the next if the inner path is not found; a
            // bare "Rig" takes the first.
            const auto slash = p.find('/');
            const std::string head = p.substr(0, slash);
            for (auto& r : roots) {
                if (r->Name() != head) continue;
                if (slash == std::string::npos) return r.get();
                if (Node* n = r->Find(std::string_view(p).substr(slash + 1))) return n;
            }
            return nullptr;
        },
        "scene");
}

} // namespace engine::content_detail
