#pragma once
// Describes a type's authored fields once; the content loader (and any other
// visitor) walks them. A component or record writes:
//
//   void DescribeFields(FieldVisitor& f) override {
//       f("speed", speed);              // numbers, bools, strings, vectors, colours, enums
//       f("tiers", tiers);              // std::vector of anything describable
//       f("target", target);            // Node* / Component-derived T*: path inside the prefab or scene
//       f("template", platformTemplate);// AssetRef<Prefab>: another asset, by key
//       f.Required("trigger", trigger); // reported, naming file and field, when left out
//   }
//
// Records (plain structs) provide `void DescribeFields(FieldVisitor&)` too and
// nest as JSON objects. A missing field keeps its default; a field of the wrong
// shape is reported as "file: json path: what is wrong".
#include <cstdint>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/core/Math.h"

namespace engine {

class Node;
class Component;
class Asset;

// Reference to another asset by key, resolved when the owner is loaded.
template <class T> struct AssetRef {
    std::string key;
    const T* asset = nullptr;
    const T* get() const { return asset; }
    const T* operator->() const { return asset; }
    const T& operator*() const { return *asset; }
    explicit operator bool() const { return asset != nullptr; }
};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    template <class T> void operator()(std::string_view name, T& value) {
        if (!Enter(name)) return;
        Value(value);
        Leave();
    }
    // A number that must lie in [min, max] (a count that sizes a loop or an
    // allocation, an index): a value outside is reported as a bad field and the
    // default kept, rather than overflowing later.
    template <class T>
        requires std::is_arithmetic_v<T>
    void operator()(std::string_view name, T& value, T min, T max) {
        if (!Enter(name)) return;
        const T before = value;
        Value(value);
        if (IsReading() && !(value >= min && value <= max)) {
            Fail(NumberText(value) + " is outside " + NumberText(min) + ".." + NumberText(max));
            value = before;
        }
        Leave();
    }

    // A field the type cannot do its job without (the collider a platform is
    // drilled through, the hopper items fall into): content that leaves it out
    // or sets it to null is reported as "file: path.field: ... is required",
    // and the default is kept, so the build goes on and says what to author.
    template <class T> void Required(std::string_view name, T& value) {
        if (!Enter(name)) {
            if (IsReading()) Missing(name);
            return;
        }
        if (IsReading() && IsNull()) Fail("is required; author it instead of null");
        else Value(value);
        Leave();
    }

    // ---- Implemented by each visitor: the value at the current position ----
    virtual void Value(bool& v) = 0;
    virtual void Value(int32_t& v) = 0;
    virtual void Value(int64_t& v) = 0;
    virtual void Value(uint32_t& v) = 0;
    virtual void Value(float& v) = 0;
    virtual void Value(double& v) = 0;
    virtual void Value(std::string& v) = 0;
    virtual void Value(Vec2& v) = 0;
    virtual void Value(Vec3& v) = 0;
    virtual void Value(Vec4& v) = 0;
    virtual void Value(Quat& v) = 0;   // authored as Euler degrees [x, y, z]
    virtual void Value(Color& v) = 0;  // "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)]

    // Enumerations: authored as their name (from `names`) or their number.
    virtual void EnumValue(int32_t& v, const char* const* names, const int32_t* values, size_t count) = 0;

    // References, resolved after the whole prefab or scene is built, so the
    // slots must stay where they are until the build ends (fields do).
    virtual void NodeRef(Node*& slot) = 0;
    // `assign(slot, c)` stores `c` into the `T*` at `slot` and returns false
    // (storing null) when `c` is not a T. `current(slot)` reads the slot.
    virtual void ComponentRef(void* slot, bool (*assign)(void* slot, Component* c),
                              Component* (*current)(void* slot), const std::type_info& type) = 0;
    // `cast` returns the asset as the slot's type, or null when it is not one.
    virtual void AssetRefValue(std::string& key, const void*& asset, const void* (*cast)(const Asset*),
                               const std::type_info& type) = 0;

    // Structure. Enter returns false when the field is absent (keep the default).
    virtual bool Enter(std::string_view name) = 0;
    virtual void Leave() = 0;
    // Arrays: BeginArray reads the element count (or reports `size` when writing).
    virtual bool BeginArray(size_t& size) = 0;
    virtual bool EnterElement(size_t index) = 0;
    virtual void EndArray() = 0;
    // Objects used as string-keyed maps.
    virtual bool BeginMap(std::vector<std::string>& keys) = 0;
    virtual void EndMap() = 0;
    // Records: BeginRecord returns false when the value is not an object.
    virtual bool BeginRecord() = 0;
    virtual void EndRecord() = 0;

    // True for visitors that fill fields from data (the loader), false for ones that read them.
    virtual bool IsReading() const = 0;
    // Reports a problem at the current position ("file: json path: message").
    virtual void Fail(std::string_view message) = 0;
    // Reports the required field `name`, absent from the record at the current position.
    virtual void Missing(std::string_view name) = 0;
    // Whether the value at the current position is an explicit null.
    virtual bool IsNull() const = 0;

    template <class T> static std::string NumberText(T v) {
        if constexpr (std::is_integral_v<T>) {
            return std::to_string(v);
        } else {
            std::string t = std::to_string(v);
            while (t.size() > 1 && t.back() == '0') t.pop_back();
            if (!t.empty() && t.back() == '.') t.pop_back();
            return t;
        }
    }

    // ---- Dispatch for composite and reference types ----
    template <class T> void Value(std::vector<T>& v) {
        size_t n = v.size();
        if (!BeginArray(n)) return;
        if (IsReading()) v.resize(n);
        for (size_t i = 0; i < v.size(); ++i) {
            if (!EnterElement(i)) continue;
            Value(v[i]);
            Leave();
        }
        EndArray();
    }
    template <class T> void Value(std::map<std::string, T>& m) {
        std::vector<std::string> keys;
        for (auto& [k, _] : m) keys.push_back(k);
        if (!BeginMap(keys)) return;
        for (auto& k : keys) {
            if (!Enter(k)) continue;
            Value(m[k]);
            Leave();
        }
        EndMap();
    }
    template <class T> void Value(AssetRef<T>& ref) {
        const void* raw = ref.asset;
        AssetRefValue(ref.key, raw, [](const Asset* a) -> const void* { return dynamic_cast<const T*>(a); },
                      typeid(T));
        ref.asset = static_cast<const T*>(raw);
    }
    template <class T> void Value(T*& ptr) {
        if constexpr (std::is_same_v<T, Node>) {
            NodeRef(ptr);
        } else {
            static_assert(std::is_base_of_v<Component, T>, "pointer fields refer to nodes or components");
            ComponentRef(
                &ptr,
                [](void* slot, Component* c) -> bool {
                    T* t = c ? dynamic_cast<T*>(c) : nullptr;
                    *static_cast<T**>(slot) = t;
                    return t != nullptr || c == nullptr;
                },
                [](void* slot) -> Component* { return *static_cast<T**>(slot); }, typeid(T));
        }
    }
    template <class T>
        requires std::is_enum_v<T>
    void Value(T& e) {
        int32_t raw = static_cast<int32_t>(e);
        EnumValue(raw, EnumNames<T>(), EnumValues<T>(), EnumCount<T>());
        e = static_cast<T>(raw);
    }
    template <class T>
        requires requires(T& t, FieldVisitor& f) { t.DescribeFields(f); }
    void Value(T& record) {
        if (!BeginRecord()) return;
        record.DescribeFields(*this);
        EndRecord();
    }

    // Enumerations may publish their names by specialising EnumInfo (below).
    template <class T> static const char* const* EnumNames();
    template <class T> static const int32_t* EnumValues();
    template <class T> static size_t EnumCount();
};

// Specialise for an enum to let content spell its values by name:
//   template <> struct engine::EnumInfo<EDropItemType> {
//       static constexpr const char* names[] = {"Default", "Crystal"};
//       static constexpr int32_t values[] = {0, 1};
//   };
template <class T> struct EnumInfo {
    static constexpr const char* const* names = nullptr;
    static constexpr const int32_t* values = nullptr;
};

template <class T> const char* const* FieldVisitor::EnumNames() {
    if constexpr (requires { std::size(EnumInfo<T>::names); }) return EnumInfo<T>::names;
    else return nullptr;
}
template <class T> const int32_t* FieldVisitor::EnumValues() {
    if constexpr (requires { std::size(EnumInfo<T>::values); }) return EnumInfo<T>::values;
    else return nullptr;
}
template <class T> size_t FieldVisitor::EnumCount() {
    if constexpr (requires { std::size(EnumInfo<T>::names); }) return std::size(EnumInfo<T>::names);
    else return 0;
}

} // namespace engine
