/*
 * Turns property names into small integer ids and keeps per-block lists of overrides keyed by
 * those ids. A block is a plain list searched from the front, with one entry per id because Set()
 * overwrites before it adds.
 */
#include "engine/render/MaterialProperty.h"

#include <algorithm>
#include <cstring>
#include <deque>

namespace engine {

namespace {
// Ids never move, so names are kept in a deque and handed out as views.
std::deque<std::string>& Names() {
    // A name's position is its id, so these four are 0 to 3 and their order has to agree with the
    // constants Material switches on.
    static std::deque<std::string> names{"_BaseColor", "_Alpha", "_FILL", "_EmissionColor"};
    return names;
}
} // namespace

int MaterialProperty::Id(std::string_view name) {
    auto& names = Names();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return int(i);
    // The first name beyond the built-in four gets id 4; asking for it again finds it above.
    names.emplace_back(name);
    return int(names.size() - 1);
}

std::string_view MaterialProperty::Name(int id) {
    auto& names = Names();
    // An id outside the table gives an empty view.
    return id >= 0 && size_t(id) < names.size() ? std::string_view(names[size_t(id)]) : std::string_view();
}

void MaterialPropertyBlock::Set(int id, const Vec4& v) {
    for (auto& e : _entries)
        if (e.id == id) {
            // Overwriting in place keeps the entry order, which SameBits() depends on.
            e.value = v;
            return;
        }
    Add(id, v);
}

// Out of line: setting an entry the block has (a fade, every frame) stays a few instructions.
void MaterialPropertyBlock::Add(int id, const Vec4& v) { _entries.push_back({id, v}); }

const MaterialPropertyBlock::Entry* MaterialPropertyBlock::Find(int id) const {
    for (auto& e : _entries)
        if (e.id == id) return &e;
    return nullptr;
}

bool MaterialPropertyBlock::TryGetColor(int id, Color& out) const {
    const Entry* e = Find(id);
    if (!e) return false;
    out = {e->value.x, e->value.y, e->value.z, e->value.w};
    return true;
}

bool MaterialPropertyBlock::TryGetFloat(int id, float& out) const {
    const Entry* e = Find(id);
    if (!e) return false;
    // A float lives in x, the same slot as a colour's red.
    out = e->value.x;
    return true;
}

Color MaterialPropertyBlock::GetColor(int id, const Color& fallback) const {
    Color c = fallback;
    // The result can be ignored: a missing entry leaves `c` at the fallback.
    TryGetColor(id, c);
    return c;
}

float MaterialPropertyBlock::GetFloat(int id, float fallback) const {
    float v = fallback;
    TryGetFloat(id, v);
    return v;
}

bool MaterialPropertyBlock::SameBits(const MaterialPropertyBlock& other) const {
    // Padding would hold stray bytes and make equal entries differ.
    static_assert(sizeof(Entry) == sizeof(int) + sizeof(Vec4), "entries compare as bytes");
    // Order counts: the same values first set in another order compare as different.
    return _entries.size() == other._entries.size() &&
           (_entries.empty() || std::memcmp(_entries.data(), other._entries.data(), _entries.size() * sizeof(Entry)) == 0);
}

void MaterialPropertyBlock::Remove(int id) {
    std::erase_if(_entries, [id](const Entry& e) { return e.id == id; });
}

} // namespace engine
