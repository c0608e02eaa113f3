#pragma once
#include <cstdint>

namespace engine {

enum class ELoopType : int32_t {
    Restart = 0,     // each loop starts again from the captured start
    Yoyo = 1,        // every other loop runs backwards
    Incremental = 2, // each loop continues from where the last ended (spins add a turn)
};

enum class EPathSpace : int32_t {
    World = 0, // path points are world positions
    Local = 1, // path points are local positions (the parent's space): the flight follows a moving parent
};

template <class T> struct EnumInfo;
template <> struct EnumInfo<ELoopType> {
    static constexpr const char* names[] = {"Restart", "Yoyo", "Incremental"};
    static constexpr int32_t values[] = {0, 1, 2};
};
template <> struct EnumInfo<EPathSpace> {
    static constexpr const char* names[] = {"World", "Local"};
    static constexpr int32_t values[] = {0, 1};
};

} // namespace engine
