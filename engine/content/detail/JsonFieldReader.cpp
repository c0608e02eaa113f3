/*
 * Fills C++ fields from parsed JSON: a type's DescribeFields enters a field, a Value overload
 * reads the JSON at the current position, and Leave steps back out. The value stack and the path
 * text move together, so an error can name the exact spot. A separate record stack notes which
 * keys were visited, and the leftovers are warned about as unknown. A value of the wrong shape
 * adds an error and leaves the field unchanged, then reading continues. Node and component
 * references are queued for later, while assets are looked up at once.
 */
#include "engine/content/detail/JsonFieldReader.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/content/Asset.h"
#include "engine/content/TypeName.h"

namespace engine::content_detail {

using nlohmann::json;

namespace {

std::string Describe(const json& v) {
    switch (v.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "a boolean";
    case json::value_t::string: return "a string";
    case json::value_t::array: return "an array";
    case json::value_t::object: return "an object";
    default: return "a number";
    }
}

// "MeshRenderer" rather than "engine::MeshRenderer" in authored-data messages.
std::string ShortTypeName(const std::type_info& type) {
    std::string n = TypeName(type);
    const auto colon = n.rfind("::");
    return colon == std::string::npos ? n : n.substr(colon + 2);
}

// The -1 for a non-hex character doubles as the validity test when colours are parsed.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

void JsonFieldReader::Push(const json& value, std::string_view segment, bool index) {
    // The length is saved before the segment is added, so Leave can cut the path back. From
    // "tiers" (length 5), pushing index 2 gives "tiers[2]" and saves 5; pushing "price" gives
    // "tiers[2].price" and saves 8.
    _stack.push_back({&value, _path.size()});
    if (index) {
        _path += '[';
        _path += segment;
        _path += ']';
    } else {
        if (!_path.empty()) _path += '.';
        _path += segment;
    }
}

bool JsonFieldReader::BeginTopRecord(const json& value, const std::string& path) {
    // The outer path is set aside, so a top record can be read while another is still in progress.
    // The saved path and the stack entry are pushed even when this returns false, so EndTopRecord
    // must follow in both cases.
    _savedPaths.push_back(std::move(_path));
    _path = path;
    _stack.push_back({&value, path.size()});
    if (!value.is_object()) {
        Fail("expected an object, found " + Describe(value));
        return false;
    }
    _records.push_back({&value, {}});
    return true;
}

void JsonFieldReader::EndTopRecord(const json& value, std::initializer_list<std::string_view> ignoredKeys) {
    // Comparing addresses tells whether BeginTopRecord opened a record for this value. After a
    // non-object there is none, and popping one here would take the enclosing record's entry.
    if (!_records.empty() && _records.back().value == &value && _stack.back().value == &value) {
        CheckUnknownKeys(_records.back(), ignoredKeys);
        _records.pop_back();
    }
    _stack.pop_back();
    _path = std::move(_savedPaths.back());
    _savedPaths.pop_back();
}

void JsonFieldReader::CheckUnknownKeys(const RecordFrame& r, std::initializer_list<std::string_view> ignored) {
    if (!_ctx.warnings) return;
    for (auto it = r.value->begin(); it != r.value->end(); ++it) {
        const std::string& k = it.key();
        // Compares addresses, not text: Enter stored pointers to the keys inside this same JSON
        // object. The document must therefore stay alive and unmodified while it is being read.
        if (std::find(r.seen.begin(), r.seen.end(), &k) != r.seen.end()) continue;
        if (std::find(ignored.begin(), ignored.end(), std::string_view(k)) != ignored.end()) continue;
        _ctx.warnings->push_back(_ctx.file + ": " + (_path.empty() ? k : _path + "." + k) +
                                 ": unknown field, ignored (misspelt?)");
    }
}

void JsonFieldReader::Fail(std::string_view message) {
    if (_ctx.errors) _ctx.errors->push_back(Location() + ": " + std::string(message));
}

void JsonFieldReader::Missing(std::string_view name) {
    if (!_ctx.errors) return;
    // The name is added by hand because Enter failed and never put it on the path.
    std::string at = _path.empty() ? std::string(name) : _path + "." + std::string(name);
    _ctx.errors->push_back(_ctx.file + ": " + at + ": is required but missing; author it");
}

// ---- Structure ----------------------------------------------------------------

bool JsonFieldReader::Enter(std::string_view name) {
    const json& cur = Current();
    if (!cur.is_object()) return false;
    auto it = cur.find(name);
    if (it == cur.end()) return false;
    // Only objects opened as records track their keys. Map entries have names chosen by the
    // content, so none of them can be unknown.
    if (!_records.empty() && _records.back().value == &cur) _records.back().seen.push_back(&it.key());
    Push(*it, name, false);
    return true;
}

void JsonFieldReader::Leave() {
    // Must come before the pop, which discards the saved length.
    _path.resize(_stack.back().pathLength);
    _stack.pop_back();
}

bool JsonFieldReader::BeginArray(size_t& size) {
    const json& cur = Current();
    if (!cur.is_array()) {
        Fail("expected an array, found " + Describe(cur));
        return false;
    }
    size = cur.size();
    return true;
}

bool JsonFieldReader::EnterElement(size_t index) {
    const json& cur = Current();
    if (index >= cur.size()) return false;
    Push(cur[index], std::to_string(index), true);
    return true;
}

void JsonFieldReader::EndArray() {}

bool JsonFieldReader::BeginMap(std::vector<std::string>& keys) {
    const json& cur = Current();
    if (!cur.is_object()) {
        Fail("expected an object of named entries, found " + Describe(cur));
        return false;
    }
    // Replaces the caller's list with the keys in the file. The caller then visits just those, so
    // default entries already in the map survive unless the file overrides them.
    keys.clear();
    for (auto it = cur.begin(); it != cur.end(); ++it) keys.push_back(it.key());
    return true;
}

void JsonFieldReader::EndMap() {}

bool JsonFieldReader::BeginRecord() {
    const json& cur = Current();
    if (!cur.is_object()) {
        Fail("expected an object, found " + Describe(cur));
        // Nothing has been pushed yet, and the caller skips EndRecord on false, so the record
        // stack stays balanced.
        return false;
    }
    _records.push_back({&cur, {}});
    return true;
}

void JsonFieldReader::EndRecord() {
    // Runs while the path still names this record, so warnings carry its full location.
    CheckUnknownKeys(_records.back(), {});
    _records.pop_back();
}

// ---- Values ---------------------------------------------------------------------

void JsonFieldReader::Value(bool& v) {
    if (Current().is_boolean()) v = Current().get<bool>();
    else Fail("expected true or false, found " + Describe(Current()));
}

namespace {
template <class I> bool ReadInteger(const json& j, I& v) {
    double d;
    if (j.is_number_integer()) {
        // The parser stores non-negative integers as unsigned, so they are compared as uint64_t.
        // 3000000000 is refused for int32_t, whose maximum is 2147483647, but fits uint32_t.
        if (j.is_number_unsigned()) {
            const auto u = j.get<uint64_t>();
            if (u > uint64_t(std::numeric_limits<I>::max())) return false;
            v = I(u);
            return true;
        }
        const auto s = j.get<int64_t>();
        // Negative numbers arrive here. For uint32_t the minimum is 0, so -1 is refused instead of
        // becoming 4294967295.
        if (s < int64_t(std::numeric_limits<I>::min()) ||
            (s > 0 && uint64_t(s) > uint64_t(std::numeric_limits<I>::max())))
            return false;
        v = I(s);
        return true;
    }
    if (!j.is_number_float()) return false;
    d = j.get<double>();
    // 3.0 is an integer written by a tool; 3.5 is a mistake.
    if (std::floor(d) != d || d < double(std::numeric_limits<I>::min()) || d > double(std::numeric_limits<I>::max()))
        return false;
    v = I(d);
    return true;
}
} // namespace

void JsonFieldReader::Value(int32_t& v) {
    if (!ReadInteger(Current(), v)) Fail("expected a 32-bit integer, found " + Current().dump());
}
void JsonFieldReader::Value(int64_t& v) {
    if (!ReadInteger(Current(), v)) Fail("expected an integer, found " + Current().dump());
}
void JsonFieldReader::Value(uint32_t& v) {
    if (!ReadInteger(Current(), v)) Fail("expected a non-negative 32-bit integer, found " + Current().dump());
}
void JsonFieldReader::Value(float& v) {
    if (Current().is_number()) v = Current().get<float>();
    else Fail("expected a number, found " + Describe(Current()));
}
void JsonFieldReader::Value(double& v) {
    if (Current().is_number()) v = Current().get<double>();
    else Fail("expected a number, found " + Describe(Current()));
}
void JsonFieldReader::Value(std::string& v) {
    if (Current().is_string()) v = Current().get<std::string>();
    else Fail("expected a string, found " + Describe(Current()));
}

bool JsonFieldReader::ReadNumbers(float* out, size_t count, const char* what) {
    const json& cur = Current();
    // Length and element types are all checked before the first write, so callers may pass an
    // uninitialised array and read it only on success.
    if (!cur.is_array() || cur.size() != count ||
        !std::all_of(cur.begin(), cur.end(), [](const json& e) { return e.is_number(); })) {
        Fail(std::string("expected ") + what + ", found " + cur.dump());
        return false;
    }
    for (size_t i = 0; i < count; ++i) out[i] = cur[i].get<float>();
    return true;
}

void JsonFieldReader::Value(Vec2& v) {
    float f[2];
    if (ReadNumbers(f, 2, "[x, y]")) v = {f[0], f[1]};
}
void JsonFieldReader::Value(Vec3& v) {
    float f[3];
    if (ReadNumbers(f, 3, "[x, y, z]")) v = {f[0], f[1], f[2]};
}
void JsonFieldReader::Value(Vec4& v) {
    float f[4];
    if (ReadNumbers(f, 4, "[x, y, z, w]")) v = {f[0], f[1], f[2], f[3]};
}
void JsonFieldReader::Value(Quat& v) {
    float f[3];
    if (ReadNumbers(f, 3, "Euler angles in degrees [x, y, z]")) v = math::Euler(Vec3{f[0], f[1], f[2]});
}

void JsonFieldReader::Value(Color& v) {
    const json& cur = Current();
    if (cur.is_string()) {
        const std::string s = cur.get<std::string>();
        const bool shapeOk = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                             std::all_of(s.begin() + 1, s.end(), [](char c) { return HexDigit(c) >= 0; });
        if (!shapeOk) {
            Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + s + "\"");
            return;
        }
        // Turns two hex digits into 0..1. "#FF8000" gives 255/255 = 1, 128/255 = about 0.502 and
        // 0, with alpha 1 because the string has only 7 characters.
        auto byte = [&](size_t at) { return float(HexDigit(s[at]) * 16 + HexDigit(s[at + 1])) / 255.0f; };
        v = Color{byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
        return;
    }
    if (cur.is_array() && (cur.size() == 3 || cur.size() == 4)) {
        // The last element is the alpha used when the array has three numbers. Array components
        // are taken as written, with no division by 255.
        float f[4] = {0, 0, 0, 1};
        if (ReadNumbers(f, cur.size(), "[r, g, b] or [r, g, b, a]")) v = Color{f[0], f[1], f[2], f[3]};
        return;
    }
    Fail("expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)], found " + cur.dump());
}

void JsonFieldReader::EnumValue(int32_t& v, const char* const* names, const int32_t* values, size_t count) {
    const json& cur = Current();
    if (cur.is_string()) {
        const std::string s = cur.get<std::string>();
        for (size_t i = 0; i < count; ++i)
            if (s == names[i]) {
                // Without a values table the position in names is the value, so the third name
                // gives 2.
                v = values ? values[i] : int32_t(i);
                return;
            }
        std::string allowed;
        for (size_t i = 0; i < count; ++i) allowed += (i ? ", " : "") + std::string(names[i]);
        Fail("unknown value \"" + s + "\"" + (count ? "; expected one of " + allowed : "; expected a number"));
        return;
    }
    int32_t n;
    if (!ReadInteger(cur, n)) {
        Fail("expected an enumeration name or number, found " + cur.dump());
        return;
    }
    // A number can only be checked against a values table; an enumeration that publishes none
    // accepts any 32-bit integer.
    if (values && count && std::find(values, values + count, n) == values + count) {
        Fail("the number " + std::to_string(n) + " is not a value of this enumeration");
        return;
    }
    v = n;
}

// ---- References -----------------------------------------------------------------

void JsonFieldReader::NodeRef(Node*& slot) {
    const json& cur = Current();
    if (cur.is_null()) {
        slot = nullptr;
        return;
    }
    if (!cur.is_string()) {
        Fail("expected a node path string, found " + Describe(cur));
        return;
    }
    if (!_ctx.pending) {
        Fail("node references are only allowed inside prefabs and scenes");
        return;
    }
    PendingRef r;
    r.location = Location();
    r.path = cur.get<std::string>();
    // Stores the address of the field itself, which keeps its default until the reference is
    // resolved. The owning object must not move before then.
    r.nodeSlot = &slot;
    _ctx.pending->push_back(std::move(r));
}

void JsonFieldReader::ComponentRef(void* slot, bool (*assign)(void*, Component*), Component* (*)(void*),
                                   const std::type_info& type) {
    const json& cur = Current();
    if (cur.is_null()) {
        // The slot's pointer type is erased here, so even null has to go through assign, which
        // knows the real type.
        assign(slot, nullptr);
        return;
    }
    if (!cur.is_string()) {
        Fail("expected a component reference \"path\" or \"path:Type\", found " + Describe(cur));
        return;
    }
    if (!_ctx.pending) {
        Fail("component references are only allowed inside prefabs and scenes");
        return;
    }
    PendingRef r;
    r.location = Location();
    const std::string text = cur.get<std::string>();
    // Splits at the last colon: "Car/Body:BoxCollider" gives path "Car/Body" and type name
    // "BoxCollider". With no colon the whole text is the path and the type name stays empty.
    const auto colon = text.rfind(':');
    r.path = colon == std::string::npos ? text : text.substr(0, colon);
    if (colon != std::string::npos) r.typeName = text.substr(colon + 1);
    r.componentSlot = slot;
    r.assign = assign;
    // Keeping this pointer is fine because type_info objects last for the whole program.
    r.componentType = &type;
    _ctx.pending->push_back(std::move(r));
}

void JsonFieldReader::AssetRefValue(std::string& key, const void*& asset, const void* (*cast)(const Asset*),
                                    const std::type_info& type) {
    const json& cur = Current();
    // An empty string means the same as null: no asset, and no error.
    if (cur.is_null() || (cur.is_string() && cur.get_ref<const std::string&>().empty())) {
        key.clear();
        asset = nullptr;
        return;
    }
    if (!cur.is_string()) {
        Fail("expected an asset key string, found " + Describe(cur));
        return;
    }
    // The key is kept even if the lookup below fails, while the pointer is cleared first so that a
    // failed reference never keeps a default asset under the new key.
    key = cur.get<std::string>();
    asset = nullptr;
    if (!_ctx.loadAsset) {
        Fail("asset references cannot be resolved here");
        return;
    }
    std::string error;
    const Asset* found = _ctx.loadAsset(key, error);
    if (!found) {
        Fail(error.empty() ? "no asset with key '" + key + "'" : error);
        return;
    }
    // The cast gives null for an asset of another type, so naming a scene in an AssetRef<Prefab>
    // is reported and leaves the reference empty.
    asset = cast(found);
    if (!asset) Fail("asset '" + key + "' is not a " + ShortTypeName(type));
}

} // namespace engine::content_detail
