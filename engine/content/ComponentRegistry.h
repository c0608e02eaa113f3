#pragma once
// Component and asset types by the names content files use ("type": "MeshRenderer").
// Each module fills it from one registration function, e.g.
//   void RegisterPhysicsComponents(engine::ComponentRegistry& r) {
//       r.Register<BoxCollider>("BoxCollider");
//       r.RegisterAsset<PhysicsSettings>("PhysicsSettings");
//   }
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

#include "engine/content/Asset.h"
#include "engine/scene/Component.h"

namespace engine {

class ComponentRegistry {
public:
    template <class T> void Register(std::string name) {
        static_assert(std::is_base_of_v<Component, T>, "Register<T> is for components; use RegisterAsset for assets");
        static_assert(std::is_default_constructible_v<T>, "content creates components with their default constructor");
        AddComponent(std::move(name), typeid(T), [] {
            auto c = std::unique_ptr<Component>(new T());
            c->SetHooks(Component::HooksOf<T>());
            c->SetTriggerEventsHandled(Component::TriggerEventsHandled<T>());
            return c;
        });
    }
    template <class T> void RegisterAsset(std::string name) {
        static_assert(std::is_base_of_v<Asset, T>, "RegisterAsset<T> is for assets; use Register for components");
        static_assert(std::is_default_constructible_v<T>, "content creates assets with their default constructor");
        AddAsset(std::move(name), typeid(T), [] { return std::unique_ptr<Asset>(new T()); });
    }

    // Null when `name` is not registered.
    std::unique_ptr<Component> CreateComponent(std::string_view name) const;
    std::unique_ptr<Asset> CreateAsset(std::string_view name) const;
    bool HasComponent(std::string_view name) const;
    bool HasAsset(std::string_view name) const;

    // The registered name of a component's or asset's own type; empty when unregistered.
    std::string_view NameOf(const Component& c) const;
    std::string_view NameOf(const Asset& a) const;

private:
    using ComponentFactory = std::unique_ptr<Component> (*)();
    using AssetFactory = std::unique_ptr<Asset> (*)();
    void AddComponent(std::string name, const std::type_info& type, ComponentFactory make);
    void AddAsset(std::string name, const std::type_info& type, AssetFactory make);

    std::map<std::string, ComponentFactory, std::less<>> _components;
    std::map<std::string, AssetFactory, std::less<>> _assets;
    std::unordered_map<std::type_index, std::string> _names;
};

} // namespace engine
