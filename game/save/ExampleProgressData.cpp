/*
 * Keeps one number in a save document. Each update goes straight to Save, which calls back into
 * SerializeInto for the text.
 */
#include "game/save/ExampleProgressData.h"

#include "game/save/SaveJson.h"

namespace game {

void ExampleProgressData::InitDefaultData() {
    // Only the unset marker is replaced, so an index already set survives this call.
    if (exampleIndex == -1) exampleIndex = 0;
}

void ExampleProgressData::UpdateIndex(int32_t newIndex) {
    exampleIndex = newIndex;
    Save();
}

void ExampleProgressData::SerializeInto(std::string& out) const {
    out.clear();
    SaveJsonWriter w(out);
    w.BeginObject();
    w.Key("_exampleIndex");
    w.Int(exampleIndex);
    w.EndObject();
}

void ExampleProgressData::ReadData(SaveJsonReader& r) {
    r.RequireObject(r.Root());
    r.Field(r.Root(), "_exampleIndex", [&](const SaveJsonReader::Json& v) { exampleIndex = r.Int(v); });
}

} // namespace game
