#pragma once
// Shader property names as small integer ids, and the per-renderer override
// block. Overrides live on the renderer, so a hundred platforms can show a
// hundred colours while sharing one material.
//
//   static const int kColor = MaterialProperty::Id("_BaseColor");
//   MaterialPropertyBlock block;
//   block.SetColor(kColor, Color::Hex(0xFFD24A));
//   renderer->SetPropertyBlock(block);
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

namespace MaterialProperty {
// The same name always gives the same id within a process.
int Id(std::string_view name);
std::string_view Name(int id);

// The properties the built-in shaders read.
inline constexpr int BaseColor = 0; // "_BaseColor", colour
inline constexpr int Alpha = 1;     // "_Alpha", float, transparent materials only
inline constexpr int Fill = 2;      // "_FILL", float 0..1, fill-shader materials only
inline constexpr int Emission = 3;  // "_EmissionColor", colour
} // namespace MaterialProperty

class MaterialPropertyBlock {
public:
    void SetColor(int id, const Color& c) { Set(id, c.ToVec4()); }
    void SetColor(std::string_view name, const Color& c) { SetColor(MaterialProperty::Id(name), c); }
    void SetFloat(int id, float v) { Set(id, Vec4(v, 0, 0, 0)); }
    void SetFloat(std::string_view name, float v) { SetFloat(MaterialProperty::Id(name), v); }

    bool Has(int id) const { return Find(id) != nullptr; }
    // Return false (and leave `out` alone) when the block does not override it.
    bool TryGetColor(int id, Color& out) const;
    bool TryGetFloat(int id, float& out) const;
    Color GetColor(int id, const Color& fallback = Color::White()) const;
    float GetFloat(int id, float fallback = 0.0f) const;

    void Remove(int id);
    void Clear() { _entries.clear(); }
    bool IsEmpty() const { return _entries.empty(); }
    bool operator==(const MaterialPropertyBlock&) const = default;
    // The same overrides bit for bit (where == takes 0 and -0 for one value).
    bool SameBits(const MaterialPropertyBlock& other) const;

private:
    struct Entry {
        int id;
        Vec4 value;
        bool operator==(const Entry&) const = default;
    };
    void Set(int id, const Vec4& v);
    [[gnu::noinline]] void Add(int id, const Vec4& v);
    const Entry* Find(int id) const;
    std::vector<Entry> _entries; // a handful at most; a flat list beats a map
};

} // namespace engine
