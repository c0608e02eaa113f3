/*
 * Holds the string escaping of the writer and the checked conversions of the reader. Text passes
 * through as its own UTF-8 bytes except for the characters that are escaped. On the way in, a
 * value is either converted or rejected through Fail, which puts the path collected by Field,
 * Elements and Members in front of the problem.
 */
#include "game/save/SaveJson.h"

#include <limits>

namespace game {

void SaveJsonWriter::WriteString(std::string_view s) {
    static const char* hex = "0123456789abcdef";
    _out += '"';
    for (size_t i = 0; i < s.size(); ++i) {
        // Where char is signed, bytes from 0x80 up would be negative and pass the control
        // character test below, so they are compared as unsigned.
        auto c = static_cast<unsigned char>(s[i]);
        switch (c) {
        // Each continue moves on to the next byte of the loop, skipping the plain append at its
        // end.
        case '"': _out += "\\\""; continue;
        case '\\': _out += "\\\\"; continue;
        case '\b': _out += "\\b"; continue;
        case '\f': _out += "\\f"; continue;
        case '\n': _out += "\\n"; continue;
        case '\r': _out += "\\r"; continue;
        case '\t': _out += "\\t"; continue;
        default: break;
        }
        if (c < 0x20) {
            _out += "\\u00";
            _out += hex[c >> 4];
            _out += hex[c & 0xf];
            continue;
        }
        // U+0085, U+2028 and U+2029 break some line-oriented readers; the save
        // format has always escaped them.
        if (c == 0xc2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0x85) {
            _out += "\\u0085";
            ++i;
            continue;
        }
        // U+2028 is the bytes e2 80 a8 and U+2029 is e2 80 a9. Other sequences starting with e2 80
        // fall through and are copied byte by byte.
        if (c == 0xe2 && i + 2 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0x80) {
            auto c2 = static_cast<unsigned char>(s[i + 2]);
            if (c2 == 0xa8 || c2 == 0xa9) {
                _out += c2 == 0xa8 ? "\\u2028" : "\\u2029";
                i += 2;
                continue;
            }
        }
        _out += static_cast<char>(c);
    }
    _out += '"';
}

int32_t SaveJsonReader::Int(const Json& v) {
    if (v.is_number_integer()) {
        // The parser stores non-negative integers as unsigned. Checking them as such keeps huge
        // values from wrapping into range: 2147483647 passes, 2147483648 fails.
        if (v.is_number_unsigned()) {
            auto u = v.get<uint64_t>();
            if (u <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return static_cast<int32_t>(u);
        } else {
            auto i = v.get<int64_t>();
            if (i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max())
                return static_cast<int32_t>(i);
        }
        Fail("integer out of the 32-bit range");
    }
    Fail(std::string("expected an integer, found ") + v.type_name());
}

bool SaveJsonReader::Bool(const Json& v) {
    if (!v.is_boolean()) Fail(std::string("expected true or false, found ") + v.type_name());
    return v.get<bool>();
}

std::string SaveJsonReader::String(const Json& v) {
    // A null reads as an empty string rather than as a format error.
    if (v.is_null()) return {};
    if (!v.is_string()) Fail(std::string("expected a string, found ") + v.type_name());
    return v.get<std::string>();
}

// Index steps attach without a dot: the parts "a", "[2]", "b" give a[2].b.
std::string SaveJsonReader::Path() const {
    std::string p;
    for (auto& part : _path) {
        if (!p.empty() && part.front() != '[') p += '.';
        p += part;
    }
    return p.empty() ? "(document)" : p;
}

void SaveJsonReader::Fail(std::string_view problem) const {
    throw SaveFormatError(Path() + ": " + std::string(problem));
}

} // namespace game
