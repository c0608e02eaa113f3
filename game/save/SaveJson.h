#pragma once
// Internal to the save module (includes nlohmann/json): the compact JSON writer
// that produces the documents byte for byte, and the checked reader that merges
// a parsed file into a document, reporting "json path: problem" on bad shapes.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {

// A save file whose content does not have the document's shape.
class SaveFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Appends compact JSON (no whitespace) with the document's own key order.
class SaveJsonWriter {
public:
    explicit SaveJsonWriter(std::string& out) : _out(out) {}

    void BeginObject() { Separate(); _out += '{'; Open(); }
    void EndObject() { _out += '}'; Close(); }
    void BeginArray() { Separate(); _out += '['; Open(); }
    void EndArray() { _out += ']'; Close(); }
    void Key(std::string_view key) {
        Separate();
        WriteString(key);
        _out += ':';
        _afterKey = true;
    }
    void Int(int32_t v) { Separate(); _out += std::to_string(v); }
    void Bool(bool v) { Separate(); _out += v ? "true" : "false"; }
    void String(std::string_view v) { Separate(); WriteString(v); }
    // A value already written as compact JSON (kept from a file as it was).
    void Raw(std::string_view json) { Separate(); _out += json; }

private:
    void Separate() {
        if (_afterKey) { _afterKey = false; return; }
        if (_depth == 0) return;
        const int level = _depth - 1;
        const bool first = level < kBitLevels ? (_firstBits >> level) & 1u : bool(_deeper.back());
        if (!first) _out += ',';
        if (level < kBitLevels) _firstBits &= ~(std::uint64_t{1} << level);
        else _deeper.back() = false;
    }
    void Open() {
        if (_depth < kBitLevels) _firstBits |= std::uint64_t{1} << _depth;
        else _deeper.push_back(true);
        ++_depth;
    }
    void Close() {
        if (_depth == 0) return;
        --_depth;
        if (_depth >= kBitLevels) _deeper.pop_back();
    }
    void WriteString(std::string_view s);

    std::string& _out;
    // Whether each open object or array still waits for its first member: a
    // bit per level (no heap for any document), deeper levels in `_deeper`.
    static constexpr int kBitLevels = 64;
    std::uint64_t _firstBits = 0;
    int _depth = 0;
    std::vector<bool> _deeper;
    bool _afterKey = false;
};

// Walks a parsed file; every accessor checks the shape and names the path on failure.
class SaveJsonReader {
public:
    using Json = nlohmann::ordered_json;

    explicit SaveJsonReader(const Json& root) : _root(root) {}
    const Json& Root() const { return _root; }

    // Calls `read(value)` when `object` has `key`; a missing key keeps the constructor value.
    template <class F> void Field(const Json& object, const char* key, F&& read) {
        auto it = object.find(key);
        if (it == object.end()) return;
        _path.emplace_back(key);
        read(*it);
        _path.pop_back();
    }
    // Visits array elements with their index in the path.
    template <class F> void Elements(const Json& array, F&& read) {
        if (!array.is_array()) Fail("expected an array");
        size_t i = 0;
        for (const Json& element : array) {
            std::string step = "[";
            step += std::to_string(i++);
            step += ']';
            _path.push_back(std::move(step));
            read(element);
            _path.pop_back();
        }
    }
    // Visits object members (dictionary entries) in file order.
    template <class F> void Members(const Json& object, F&& read) {
        RequireObject(object);
        for (auto it = object.begin(); it != object.end(); ++it) {
            _path.push_back(it.key());
            read(it.key(), it.value());
            _path.pop_back();
        }
    }

    void RequireObject(const Json& v) {
        if (!v.is_object()) Fail("expected an object");
    }
    int32_t Int(const Json& v);
    bool Bool(const Json& v);
    std::string String(const Json& v);

    [[noreturn]] void Fail(std::string_view problem) const;
    // A value that was repaired or skipped while the rest is read: "path: what was done".
    void Repair(std::string_view what) { _repairs.push_back(Path() + ": " + std::string(what)); }
    const std::vector<std::string>& Repairs() const { return _repairs; }
    std::string Path() const;

private:
    const Json& _root;
    std::vector<std::string> _path;
    std::vector<std::string> _repairs;
};

} // namespace game
