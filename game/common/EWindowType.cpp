#include "game/common/EWindowType.h"

#include <iterator>
#include <string>

namespace game {

std::string_view ToString(EWindowType type) {
    using Info = engine::EnumInfo<EWindowType>;
    for (size_t i = 0; i < std::size(Info::values); ++i)
        if (Info::values[i] == static_cast<int32_t>(type)) return Info::names[i];
    // Not a member: numbers are rare enough here to keep in a small table.
    thread_local std::string number;
    number = std::to_string(static_cast<int32_t>(type));
    return number;
}

} // namespace game
