// One life of the kill -9 trial (scripts/save-kill-trials.sh): opens the save
// folder as the game does, checks that it holds at least what the previous life
// acknowledged, then saves in a loop, printing "ack N" after each change is on
// disk, until it is killed.
//
//   drillisles-save-trial DIR ACKNOWLEDGED [--writes N]
//
// Each change adds one coin (user document) and sets island 0's layer to the
// same number (progression document), so both files must hold >= ACKNOWLEDGED.
// Prints "loaded N" when the check passed; "CORRUPT: ..." (exit 3) when the
// store found a damaged file (a restore from the previous copy after a kill
// between the two renames is expected and only counted by the script); "LOST: ..." (exit 4) when a change
// that was acknowledged is missing.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "game/save/ProgressionSaveModel.h"
#include "game/save/SaveDataModel.h"
#include "game/save/UserSaveModel.h"

namespace {

bool ParseInt(const char* text, long& out) {
    const char* end = text + std::strlen(text);
    auto [p, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && p == end && out >= 0;
}

} // namespace

int main(int argc, char** argv) {
    long acknowledged = 0, writes = -1;
    if (argc != 3 && !(argc == 5 && std::strcmp(argv[3], "--writes") == 0 && ParseInt(argv[4], writes))) {
        std::fprintf(stderr, "usage: drillisles-save-trial DIR ACKNOWLEDGED [--writes N]\n");
        return 2;
    }
    if (!ParseInt(argv[2], acknowledged)) {
        std::fprintf(stderr, "drillisles-save-trial: ACKNOWLEDGED: expected a whole number, got '%s'\n", argv[2]);
        return 2;
    }
    engine::Log::SetStderrEnabled(false);
    engine::LogCapture log;
    game::SaveDataModel store(argv[1]);
    store.RegisterSave(std::make_unique<game::UserSaveModel>())
        .RegisterSave(std::make_unique<game::ProgressionSaveModel>());
    auto& user = store.Get<game::UserSaveModel>();
    auto& progression = store.Get<game::ProgressionSaveModel>();

    for (const engine::LogEntry& e : log.Entries())
        if (e.level == engine::ELogLevel::Error) {
            std::printf("CORRUPT: %s\n", e.message.c_str());
            return 3;
        }
    const long coins = user.GetCurrencyAmount(game::ECurrencyType::Coin);
    const long layer = progression.Level(0)->LayerIdx();
    if (coins < acknowledged || layer < acknowledged) {
        std::printf("LOST: coins %ld, layer %ld, acknowledged %ld\n", coins, layer, acknowledged);
        return 4;
    }
    for (const engine::LogEntry& e : log.Entries())
        if (e.level == engine::ELogLevel::Warning && e.message.find("restored from its previous copy") != std::string::npos)
            std::printf("restored\n");
    std::printf("loaded %ld\n", coins);
    std::fflush(stdout);

    // The layer follows the coins; a life killed between the two writes leaves
    // the layer one behind, which the next change catches up.
    for (long n = coins + 1; writes < 0 || n <= coins + writes; ++n) {
        user.AddCurrency(game::ECurrencyType::Coin, 1, true);
        progression.UpdateLevelLayerIdx(0, static_cast<int32_t>(n));
        if (store.WriteStatus().failing) {
            std::printf("WRITE FAILED: %s\n", store.WriteStatus().reason.c_str());
            return 5;
        }
        std::printf("ack %ld\n", n);
        std::fflush(stdout);
    }
    return 0;
}
