// libFuzzer target: any bytes as Saves/UserSaveModel.dgs.
#include "SaveFuzzing.h"
#include "game/save/UserSaveModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::RoundTrip<game::UserSaveModel>(data, size, [] { return std::make_unique<game::UserSaveModel>(); });
}
