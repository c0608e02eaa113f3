#pragma once
// One island's load record: how the island is brought in and under which key.
#include <cstdint>
#include <string>

#include "engine/content/FieldVisitor.h"

namespace game {

enum class ELevelLoadType : int32_t { Template = 0, Scene = 1, Config = 2 };

class ILevelLoadData {
public:
    virtual ~ILevelLoadData() = default;
    virtual ELevelLoadType LevelLoadType() const = 0;
    // Asset or scene key to load; "" when the record was left unset.
    virtual const std::string& LoadValue() const = 0;
    virtual bool IsRepeat() const = 0;
    virtual bool Validate() const { return true; }
};

} // namespace game

template <> struct engine::EnumInfo<game::ELevelLoadType> {
    static constexpr const char* names[] = {"Template", "Scene", "Config"};
    static constexpr int32_t values[] = {0, 1, 2};
};
