#pragma once
// What gameplay would hold of the example document: reading through
// IExampleSaveInfo, changing through IExampleProgressSaveData.
#include <cstdint>

namespace game {

class ExampleProgressData;

class IExampleSaveInfo {
public:
    virtual ~IExampleSaveInfo() = default;
    virtual int32_t ExampleIndex() const = 0;
};

class IExampleProgressSaveData {
public:
    virtual ~IExampleProgressSaveData() = default;
    virtual void UpdateIndex(int32_t newIndex) = 0;
};

class ExampleProgressDataDecorator : public IExampleSaveInfo, public IExampleProgressSaveData {
public:
    explicit ExampleProgressDataDecorator(ExampleProgressData& data) : _data(data) {}

    int32_t ExampleIndex() const override;
    void UpdateIndex(int32_t newIndex) override;

private:
    ExampleProgressData& _data;
};

} // namespace game
