#pragma once
// Dictionary keyed by an enumeration that remembers insertion order. Save files
// write their dictionaries in the order entries were added (a loaded file keeps
// its own order), so a plain std::map would reorder the bytes.
#include <utility>
#include <vector>

namespace game {

template <class E, class V> class EnumDictionary {
public:
    using Entry = std::pair<E, V>;

    V* Find(E key) {
        for (auto& e : _entries)
            if (e.first == key) return &e.second;
        return nullptr;
    }
    const V* Find(E key) const { return const_cast<EnumDictionary*>(this)->Find(key); }
    bool Contains(E key) const { return Find(key) != nullptr; }

    // Replaces the value of an existing key in place, else appends.
    void Set(E key, V value) {
        if (V* v = Find(key)) *v = std::move(value);
        else _entries.emplace_back(key, std::move(value));
    }
    // Adds only when the key is new; true when added.
    bool TryAdd(E key, V value) {
        if (Contains(key)) return false;
        _entries.emplace_back(key, std::move(value));
        return true;
    }

    size_t Count() const { return _entries.size(); }
    auto begin() { return _entries.begin(); }
    auto end() { return _entries.end(); }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }
    bool operator==(const EnumDictionary&) const = default;

private:
    std::vector<Entry> _entries;
};

} // namespace game
