#pragma once
// Read side of the container: what scene components and services see in their
// Inject(Resolver&) hook or constructor.
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace engine {

class Component;

class Resolver {
public:
    virtual ~Resolver() = default;

    // The one instance bound to T; throws std::logic_error naming T when unbound.
    template <class T> T& Resolve() { return *static_cast<T*>(ResolveRaw(typeid(T), true)); }
    // Null when T is not bound.
    template <class T> T* TryResolve() { return static_cast<T*>(ResolveRaw(typeid(T), false)); }
    // Every instance bound to T, in binding order.
    template <class T> std::vector<T*> ResolveAll() {
        std::vector<void*> raw;
        ResolveAllRaw(typeid(T), raw);
        std::vector<T*> out;
        out.reserve(raw.size());
        for (void* p : raw) out.push_back(static_cast<T*>(p));
        return out;
    }
    template <class T> bool HasBinding() const { return HasBindingRaw(typeid(T)); }

    // Fills a component's dependencies (calls its Inject hook).
    virtual void Inject(Component& component);

protected:
    // Returns a pointer already converted to the contract's type.
    virtual void* ResolveRaw(const std::type_info& contract, bool required) = 0;
    virtual void ResolveAllRaw(const std::type_info& contract, std::vector<void*>& out) = 0;
    virtual bool HasBindingRaw(const std::type_info& contract) const = 0;
};

} // namespace engine
