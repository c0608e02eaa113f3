#pragma once
// The smallest save document, kept as the pattern for new ones: one saved
// number, a decorator that gameplay would hold, and an installer that
// registers it. Nothing in the game uses it.
//   Saves/ExampleProgressData.dgs: {"_exampleIndex":0}
#include <cstdint>

#include "game/save/BaseSave.h"

namespace game {

class ExampleProgressData : public BaseSave {
public:
    static constexpr const char* kTypeName = "ExampleProgressData";
    static constexpr const char* kFullTypeName = "game::ExampleProgressData";

    const char* TypeName() const override { return kTypeName; }
    // 0 on first start; -1 stays only as "never set" until then.
    void InitDefaultData() override;
    void ValidateDataAfterLoad() override {}

    int32_t ExampleIndex() const { return exampleIndex; }
    // Sets the index and writes the file.
    void UpdateIndex(int32_t newIndex);

protected:
    void SerializeInto(std::string& out) const override;
    void ReadData(SaveJsonReader& reader) override;
    void ResetToConstructed() override { exampleIndex = -1; }

private:
    int32_t exampleIndex = -1; // "_exampleIndex"
};

} // namespace game
