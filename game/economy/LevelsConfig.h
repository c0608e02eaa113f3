#pragma once
// The island list. Each kind of load record has its own list; the game reads
// only the scene list (every island is a scene). A list's `data` is authored in
// one array; records marked "isRepeat" form the repeat list used for island
// indices past the regular ones.
//
//   { "type": "LevelsConfig",
//     "sceneLevelsConfig": { "data": [ { "sceneName": "island-0" },
//                                      { "sceneName": "island-1", "isRepeat": true } ] } }
#include <string>
#include <vector>

#include "game/common/BaseInjectableConfig.h"
#include "engine/content/FieldVisitor.h"
#include "game/economy/ILevelLoadData.h"

namespace game {

struct SceneLevelLoadData : ILevelLoadData {
    bool isRepeat = false;
    std::string sceneName;

    ELevelLoadType LevelLoadType() const override { return ELevelLoadType::Scene; }
    const std::string& LoadValue() const override { return sceneName; }
    bool IsRepeat() const override { return isRepeat; }
    void DescribeFields(engine::FieldVisitor& f) {
        f("isRepeat", isRepeat);
        f("sceneName", sceneName);
    }
};

struct TemplateLevelLevelLoadData : ILevelLoadData {
    bool isRepeat = false;
    std::string loadValue;

    ELevelLoadType LevelLoadType() const override { return ELevelLoadType::Template; }
    const std::string& LoadValue() const override { return loadValue; }
    bool IsRepeat() const override { return isRepeat; }
    void DescribeFields(engine::FieldVisitor& f) {
        f("isRepeat", isRepeat);
        f("loadValue", loadValue);
    }
};

struct ConfigLevelLevelLoadData : ILevelLoadData {
    bool isRepeat = false;
    std::string loadValue;

    ELevelLoadType LevelLoadType() const override { return ELevelLoadType::Config; }
    const std::string& LoadValue() const override { return loadValue; }
    bool IsRepeat() const override { return isRepeat; }
    void DescribeFields(engine::FieldVisitor& f) {
        f("isRepeat", isRepeat);
        f("loadValue", loadValue);
    }
};

class ILevelsConfig {
public:
    virtual ~ILevelsConfig() = default;
    virtual const std::vector<const ILevelLoadData*>& Levels() const = 0;
    virtual const std::vector<const ILevelLoadData*>& RepeatLevels() const = 0;
};

class BaseLevelsConfig : public ILevelsConfig {
public:
    const std::vector<const ILevelLoadData*>& Levels() const override { return levels; }
    const std::vector<const ILevelLoadData*>& RepeatLevels() const override { return repeatLevels; }
    virtual bool Validate() const = 0;

protected:
    std::vector<const ILevelLoadData*> levels;
    std::vector<const ILevelLoadData*> repeatLevels;
};

// One list of records of type R. Copies re-point their views at their own data.
template <class R> class TypedLevelsConfig : public BaseLevelsConfig {
public:
    TypedLevelsConfig() = default;
    TypedLevelsConfig(const TypedLevelsConfig& other) : data(other.data) { Prepare(); }
    TypedLevelsConfig& operator=(const TypedLevelsConfig& other) {
        data = other.data;
        Prepare();
        return *this;
    }

    std::vector<R> data;

    bool Validate() const override { return true; }
    // Splits `data` into the regular and the repeat list, keeping authored order.
    void Prepare() {
        levels.clear();
        repeatLevels.clear();
        for (const R& r : data) (r.IsRepeat() ? repeatLevels : levels).push_back(&r);
    }
    void DescribeFields(engine::FieldVisitor& f) {
        f("data", data);
        if (f.IsReading()) Prepare();
    }
};

class SceneLevelsConfig : public TypedLevelsConfig<SceneLevelLoadData> {};
class TemplateLevelsConfig : public TypedLevelsConfig<TemplateLevelLevelLoadData> {};
class ConfigLevelsConfig : public TypedLevelsConfig<ConfigLevelLevelLoadData> {};

class LevelsConfig : public BaseInjectableConfig {
public:
    const SceneLevelsConfig& sceneLevelsConfig() const { return _sceneLevelsConfig; }
    const ConfigLevelsConfig& configLevelsConfig() const { return _configLevelsConfig; }
    const TemplateLevelsConfig& templateLevelsConfig() const { return _templateLevelsConfig; }

    // For tools and tests that build the list in code.
    SceneLevelsConfig& MutableSceneLevels() { return _sceneLevelsConfig; }

    void DescribeFields(engine::FieldVisitor& f) override {
        f("sceneLevelsConfig", _sceneLevelsConfig);
        f("configLevelsConfig", _configLevelsConfig);
        f("templateLevelsConfig", _templateLevelsConfig);
    }

private:
    SceneLevelsConfig _sceneLevelsConfig;
    ConfigLevelsConfig _configLevelsConfig;
    TemplateLevelsConfig _templateLevelsConfig;
};

} // namespace game
