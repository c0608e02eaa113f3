/*
 * Maps the type names used in content files to factory functions, and C++ types back to those
 * names. Components and assets have separate factory maps but share one namespace, so a name taken
 * by either kind is refused for both. Lookups leave the registry unchanged, and creating an
 * unregistered name gives null.
 */
#include "engine/content/ComponentRegistry.h"

#include "engine/core/Log.h"

namespace engine {

void ComponentRegistry::AddComponent(std::string name, const std::type_info& type, ComponentFactory make) {
    if (_components.count(name) || _assets.count(name)) {
        Log::Error("Content type '" + name + "' is already registered; the first registration stays");
        return;
    }
    // The name is copied here before the next line moves it away. A type registered under a second
    // name can be created by both, but NameOf keeps returning the first, because emplace leaves an
    // existing entry alone.
    _names.emplace(std::type_index(type), name);
    _components.emplace(std::move(name), make);
}

void ComponentRegistry::AddAsset(std::string name, const std::type_info& type, AssetFactory make) {
    if (_components.count(name) || _assets.count(name)) {
        Log::Error("Content type '" + name + "' is already registered; the first registration stays");
        return;
    }
    _names.emplace(std::type_index(type), name);
    _assets.emplace(std::move(name), make);
}

std::unique_ptr<Component> ComponentRegistry::CreateComponent(std::string_view name) const {
    auto it = _components.find(name);
    return it == _components.end() ? nullptr : it->second();
}

std::unique_ptr<Asset> ComponentRegistry::CreateAsset(std::string_view name) const {
    auto it = _assets.find(name);
    return it == _assets.end() ? nullptr : it->second();
}

bool ComponentRegistry::HasComponent(std::string_view name) const { return _components.find(name) != _components.end(); }
bool ComponentRegistry::HasAsset(std::string_view name) const { return _assets.find(name) != _assets.end(); }

std::string_view ComponentRegistry::NameOf(const Component& c) const {
    auto it = _names.find(std::type_index(typeid(c)));
    return it == _names.end() ? std::string_view() : std::string_view(it->second);
}

std::string_view ComponentRegistry::NameOf(const Asset& a) const {
    auto it = _names.find(std::type_index(typeid(a)));
    return it == _names.end() ? std::string_view() : std::string_view(it->second);
}

} // namespace engine
