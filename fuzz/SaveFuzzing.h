#pragma once
// The save documents under the fuzzer: any bytes as the file must load without
// a crash (kept aside and replaced when unusable), and whatever loaded must
// survive save -> load -> save unchanged.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "MemoryFileSystem.h"
#include "engine/core/Log.h"
#include "game/save/SaveDataModel.h"

namespace fuzz {

inline const std::filesystem::path kFolder = "/fuzz";

// `Make` returns a fresh document (std::unique_ptr<T>).
template <class T, class Make> std::string LoadAndSave(const std::string& fileText, Make make, bool& loaded) {
    MemoryFileSystem files;
    game::SaveWriteOptions options;
    options.fileSystem = &files;
    game::SaveDataModel store(kFolder, options);
    const std::string path = (kFolder / "Saves" / (std::string(T::kTypeName) + ".dgs")).string();
    files.files[path] = fileText;
    store.RegisterSave(make());
    T& doc = store.template Get<T>();
    loaded = files.files.count(path) && files.files[path] == fileText; // read as it stood, not replaced
    doc.Save();
    return files.files[path];
}

template <class T, class Make> int RoundTrip(const uint8_t* data, size_t size, Make make) {
    static bool quiet = [] {
        engine::Log::SetStderrEnabled(false);
        return true;
    }();
    (void)quiet;
    bool loaded = false;
    const std::string first = LoadAndSave<T>(std::string(reinterpret_cast<const char*>(data), size), make, loaded);
    bool again = false;
    const std::string second = LoadAndSave<T>(first, make, again);
    if (second != first || !again) {
        std::fprintf(stderr, "save -> load -> save changed the document:\n  first:  %s\n  second: %s\n", first.c_str(),
                     second.c_str());
        std::abort();
    }
    return 0;
}

} // namespace fuzz
