#pragma once
// Internal to engine/content: the FieldVisitor that fills authored fields from
// JSON. Problems are collected as "file: json path: what is wrong"; a field of
// the wrong shape keeps its default and reading goes on.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/FieldVisitor.h"
#include "engine/content/detail/Document.h"

namespace engine {
class Asset;
class Component;
class ComponentRegistry;
class Node;
}

namespace engine::content_detail {

// A node or component reference waiting for the whole tree to exist.
struct PendingRef {
    std::string location; // "file: json path", for messages
    std::string path;     // node path inside the prefab or scene
    std::string typeName; // registered component type after ':', or empty
    Node** nodeSlot = nullptr;
    void* componentSlot = nullptr;
    bool (*assign)(void*, Component*) = nullptr;
    const std::type_info* componentType = nullptr;
};

struct ReadContext {
    std::string file;
    std::vector<std::string>* errors = nullptr;
    std::vector<std::string>* warnings = nullptr;
    std::vector<PendingRef>* pending = nullptr; // null: references are not allowed here
    // Loads an asset by key; null with `error` set when it cannot.
    std::function<const Asset*(std::string_view key, std::string& error)> loadAsset;
};

class JsonFieldReader final : public FieldVisitor {
public:
    explicit JsonFieldReader(ReadContext& context) : _ctx(context) {}

    // Reads `value` (an object) at `path` through `describe`. Keys the record
    // does not describe are reported as warnings, except those in `ignoredKeys`.
    template <class Describe>
    void ReadRecord(const nlohmann::json& value, const std::string& path, Describe&& describe,
                    std::initializer_list<std::string_view> ignoredKeys = {}) {
        if (BeginTopRecord(value, path)) describe(static_cast<FieldVisitor&>(*this));
        EndTopRecord(value, ignoredKeys);
    }

    void Value(bool& v) override;
    void Value(int32_t& v) override;
    void Value(int64_t& v) override;
    void Value(uint32_t& v) override;
    void Value(float& v) override;
    void Value(double& v) override;
    void Value(std::string& v) override;
    void Value(Vec2& v) override;
    void Value(Vec3& v) override;
    void Value(Vec4& v) override;
    void Value(Quat& v) override;
    void Value(Color& v) override;
    using FieldVisitor::Value;

    void EnumValue(int32_t& v, const char* const* names, const int32_t* values, size_t count) override;
    void NodeRef(Node*& slot) override;
    void ComponentRef(void* slot, bool (*assign)(void*, Component*), Component* (*current)(void*),
                      const std::type_info& type) override;
    void AssetRefValue(std::string& key, const void*& asset, const void* (*cast)(const Asset*),
                       const std::type_info& type) override;

    bool Enter(std::string_view name) override;
    void Leave() override;
    bool BeginArray(size_t& size) override;
    bool EnterElement(size_t index) override;
    void EndArray() override;
    bool BeginMap(std::vector<std::string>& keys) override;
    void EndMap() override;
    bool BeginRecord() override;
    void EndRecord() override;
    bool IsReading() const override { return true; }
    void Fail(std::string_view message) override;
    void Missing(std::string_view name) override;
    bool IsNull() const override { return Current().is_null(); }

    std::string Location() const { return _ctx.file + ": " + (_path.empty() ? std::string("(top)") : _path); }

private:
    struct Frame {
        const nlohmann::json* value;
        size_t pathLength;
    };
    struct RecordFrame {
        const nlohmann::json* value;
        std::vector<const std::string*> seen; // keys of `value` that were read, by address
    };
    bool BeginTopRecord(const nlohmann::json& value, const std::string& path);
    void EndTopRecord(const nlohmann::json& value, std::initializer_list<std::string_view> ignored);
    const nlohmann::json& Current() const { return *_stack.back().value; }
    bool ReadNumbers(float* out, size_t count, const char* what);
    void Push(const nlohmann::json& value, std::string_view segment, bool index);
    void CheckUnknownKeys(const RecordFrame& r, std::initializer_list<std::string_view> ignored);

    ReadContext& _ctx;
    std::vector<Frame> _stack;
    std::vector<RecordFrame> _records;
    std::string _path;
    std::vector<std::string> _savedPaths;
};

} // namespace engine::content_detail
