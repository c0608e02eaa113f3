// libFuzzer target: any bytes as Saves/ProgressionSaveModel.dgs, with the
// game's four islands bounding MALI.
#include "SaveFuzzing.h"
#include "game/save/ProgressionSaveModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::RoundTrip<game::ProgressionSaveModel>(data, size, [] {
        auto doc = std::make_unique<game::ProgressionSaveModel>();
        doc->SetIslandCount(4);
        return doc;
    });
}
